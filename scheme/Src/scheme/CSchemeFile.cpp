// The scheme file: reading whole or precached, writing whole or a selection, the digest.
#include <exception>
#include <map>
#include <string>

#include "CArchiveException.h"
#include "CCommentCreater.h"
#include "CException.h"
#include "CMemFile.h"
#include "CScheme.h"
#include "CSchemeException.h"
#include "CurrentSchemeHeader.h"
#include "ModelTables.h"
#include "QorDatConstants.h"
#include "SafeSave.h"
#include "SchemeGlobal.h"
#include "UtilErrors.h"
#include "UtilSystem.h"
#include "config/BlockCount.h"
#include "exam/ExamCodeBudget.h"
#include "marks/MarkRecords.h"
#include "model/ModelTrace.h"
#include "sha1.h"

namespace SCHEME {

namespace {

// Every element record begins with at least one int32.
constexpr ULONGLONG SmallestRecord = 4;
// Archive buffers of the scheme file.
constexpr int ArchiveBuffer = 4096;

// LoadFile reports this as a comment only; a size mismatch alone does not stop the load.
constexpr char SizeMismatch[] = "Ошибка определения размера данных схемы тестирования!";
constexpr char NoSchemeFileName[] = "Ошибка получения имени файла схемы тестирования.";

/// Reads an int32 count and that many records, appending them (8 bytes counted per element);
/// `check` sees each record once read and may throw to refuse it.
template <class Element, class Array, class Check = QorDat::Internal::AnyRecord>
void ReadArray(CArchive& archive, Array& array, Check check = Check()) {
    // The data size restarts at 0 and grows by 8 for each appended element, so 3 records leave 24.
    // It counts elements, not bytes read.
    array.SetDataSize(0);
    LONG count = 0;
    archive >> count;
    // The count goes to CheckBlockCount, with 4 bytes as the smallest record, before anything is
    // allocated for it.
    QorDat::Internal::CheckBlockCount(archive, count, SmallestRecord);
    ULONGLONG size = 0;
    for (LONG i = 0; i < count; ++i) {
        _smart_ptr_t<Element> element(new Element);
        archive >> *element;
        // check runs before Add, so a refused record never enters the array. An exception from the
        // check or the read leaves the earlier records in place.
        check(*element);
        array.Add(element);
        size += 8;
        array.SetDataSize(size);
    }
}

// Writes the count, then each element; every element is dereferenced, so the array must hold no
// null slots when it is written.
template <class Array>
void WriteArray(CArchive& archive, const Array& array) {
    archive << LONG(array.Size());
    for (const auto& element : array)
        archive << *element;
}

// Six dictionary arrays in a fixed order, which WriteDictionaries must repeat exactly.
void ReadDictionaries(CArchive& archive, const CScheme& scheme) {
    ReadArray<CField>(archive, *scheme.GetFields());
    ReadArray<CRule>(archive, *scheme.GetRules());
    ReadArray<CSheet>(archive, *scheme.GetSheets());
    ReadArray<CRegion>(archive, *scheme.GetRegions());
    ReadArray<CCurator>(archive, *scheme.GetCurators());
    ReadArray<CDepartment>(archive, *scheme.GetDepartments());
}

void WriteDictionaries(CArchive& archive, const CScheme& scheme) {
    WriteArray(archive, *scheme.GetFields());
    WriteArray(archive, *scheme.GetRules());
    WriteArray(archive, *scheme.GetSheets());
    WriteArray(archive, *scheme.GetRegions());
    WriteArray(archive, *scheme.GetCurators());
    WriteArray(archive, *scheme.GetDepartments());
}

/// From generation 6 on the dictionaries follow the check types, before that the exams.
bool DictionariesFirst(const CSchemeHeader& header) {
    // Generation 6 and above: check types, dictionaries, test types, exams. Below 6: check types,
    // test types, exams, dictionaries.
    return header.GetGenerationCode() >= 6;
}

/// The bytes a memory file holds.
std::string TakeBytes(CMemFile& file) {
    // The length is taken before Detach, which leaves the memory file empty; the detached block is
    // owned here and freed after it is copied.
    const ULONGLONG length = file.GetLength();
    BYTE* block = file.Detach();
    std::string bytes(reinterpret_cast<const char*>(block), size_t(length));
    free(block);
    return bytes;
}

CString Sha1Text(const std::string& bytes) {
    sha1_context context;
    sha1_starts(&context);
    // sha1_update counts in int; the body is fed in pieces that fit.
    constexpr size_t Piece = size_t(1) << 30;
    // The body is fed in pieces of 2^30 bytes, so 2.5 GiB goes in as two full pieces and one half
    // piece. An empty body is never fed and gives the digest of no bytes.
    for (size_t at = 0; at < bytes.size(); at += Piece) {
        const size_t length = std::min(Piece, bytes.size() - at);
        sha1_update(&context, reinterpret_cast<const unsigned char*>(bytes.data() + at),
                    int(length));
    }
    unsigned char digest[20];
    sha1_finish(&context, digest);
    CString text;
    sha2str(digest, &text);
    return text;
}

/// The SHA-1 of up to `length` bytes of the file from `start`, as 40 upper-case digits.
CString FileSha1Text(CFile& file, ULONGLONG start, ULONGLONG length) {
    file.Seek(LONGLONG(start), CFile::begin);
    sha1_context context;
    sha1_starts(&context);
    std::string buffer(size_t(1) << 16, '\0');
    // Reads in 64 KiB blocks, so 100000 bytes take one block of 65536 and one of 34464. A file
    // that ends early stops the loop, and the digest then covers fewer bytes than the header
    // names.
    while (length > 0) {
        const UINT want = UINT(std::min<ULONGLONG>(length, buffer.size()));
        const UINT got = file.Read(buffer.data(), want);
        if (got == 0)
            break;
        sha1_update(&context, reinterpret_cast<const unsigned char*>(buffer.data()), int(got));
        length -= got;
    }
    unsigned char digest[20];
    sha1_finish(&context, digest);
    CString text;
    sha2str(digest, &text);
    return text;
}

/// Header bytes as the header's writer produces them (its byte count is updated).
std::string WrittenHeaderBytes(CSchemeHeader& header) {
    // Written to memory only; CalculateCRC and FileBytes use the byte count the header keeps after
    // this write.
    CMemFile file(1024);
    {
        CArchive archive(&file, CArchive::store, ArchiveBuffer);
        archive << header;
        archive.Close();
    }
    return TakeBytes(file);
}

/// Runs `body`; a framework or standard exception from it replaces the error text with its
/// message and gives 0.
template <class Body>
int GuardedFile(CCommentCreater& comment, Body body) {
    // MFC exceptions arrive as pointers and are deleted once their text is taken; exceptions of
    // any other type pass through.
    try {
        return body();
    } catch (CSchemeException* e) {
        comment.CreateComment(e->GetFullMessage(), 0);
        e->Delete();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
    } catch (const std::exception& e) {
        comment.CreateComment(e.what(), 0);
    }
    return 0;
}

/// The registry's scheme file when `path` is empty.
int ResolvePath(const CString& path, CString& resolved, CCommentCreater& comment, CString* error) {
    // A non-empty path is used as given.
    resolved = path;
    if (!resolved.IsEmpty())
        return 1;
    if (!GLOBAL::GetSchemeFileName(resolved, error)) {
        comment.AddError(NoSchemeFileName);
        return 0;
    }
    return 1;
}

}  // namespace

void SerializeData(CArchive& archive, const CScheme& scheme) {
    const _smart_ptr_t<CSchemeHeader> header = scheme.GetHeader();
    // The global header is created on first use and set to a copy of this scheme's header before
    // any array is written.
    if (!CurrentSchemeHeader)
        CurrentSchemeHeader = std::make_shared<CSchemeHeader>();
    CurrentSchemeHeader->Clone(header.get());
    // Only the body is written here; operator<< puts the header in front of it.
    WriteArray(archive, *scheme.GetCheckTypes());
    if (DictionariesFirst(*header))
        WriteDictionaries(archive, scheme);
    WriteArray(archive, *scheme.GetTestTypes());
    WriteArray(archive, *scheme.GetExams());
    if (!DictionariesFirst(*header))
        WriteDictionaries(archive, scheme);
}

CArchive& operator<<(CArchive& archive, const CScheme& scheme) {
    archive << *scheme.GetHeader();
    SerializeData(archive, scheme);
    return archive;
}

CArchive& operator>>(CArchive& archive, CScheme& scheme) {
    // Reading always restarts from the file's beginning, so the header is read again even when
    // LoadFile has already read it.
    archive.GetFile()->Seek(0, CFile::begin);
    CSchemeHeader& header = *scheme.m_Header;
    archive >> header;
    if (!CurrentSchemeHeader)
        CurrentSchemeHeader = std::make_shared<CSchemeHeader>();
    CurrentSchemeHeader->Clone(&header);
    // An invalid header ends the read with m_IsValid untouched; the caller learns of it through
    // the header.
    if (!header.IsValid())
        return archive;
    QOR_DAT_TRACE(Debug, "Загрузка из потока...\r\n");
    ReadArray<CCheckType>(archive, *scheme.m_CheckTypes);
    if (DictionariesFirst(header))
        ReadDictionaries(archive, scheme);
    ReadArray<CTestType>(archive, *scheme.m_TestTypes);
    QorDat::Internal::SchemeCodeCount codes;
    // Every exam passes through codes.Add, which may throw to refuse it.
    ReadArray<CExam>(archive, *scheme.m_Exams, [&](const CExam& exam) { codes.Add(exam); });
    if (!DictionariesFirst(header))
        ReadDictionaries(archive, scheme);
    QOR_DAT_TRACE(Debug, "Загрузка схемы завершена.\r\n");
    // Set only after every array has been read; an exception on the way leaves the flag as it was.
    scheme.m_IsValid = 1;
    return archive;
}

int CScheme::Precache(CArchive& archive, CString* error) {
    CCommentCreater comment(error, "CScheme::Precache");
    // LoadWhole wins when both flags are set: the whole scheme is read, and the header's validity
    // is the result.
    if (m_Config.LoadFlags & configuration_t::LoadWhole) {
        archive >> *this;
        return m_Header->IsValid();
    }
    if (!(m_Config.LoadFlags & configuration_t::LoadPrecache)) {
        comment.CreateComment("Конфигурация не указывает способ загрузки схемы тестирования.", 0);
        return 0;
    }
    // Precaching needs at least one criterion: a caching text, a subject set, or a first caching
    // code other than -1.
    if (m_Config.CachingText.IsEmpty() && m_Config.SubjectSet.empty() &&
        m_Config.FirstCachingCode == -1) {
        comment.CreateComment(
            "Выбрано предварительное кеширование схемы, но конфигурация не "
            "указывает ни на один из критериев кеширования!",
            0);
        return 0;
    }
    if (!CurrentSchemeHeader)
        CurrentSchemeHeader = std::make_shared<CSchemeHeader>();
    archive.GetFile()->Seek(0, CFile::begin);
    // Here the global header is read first and copied into the scheme's header, the reverse of
    // what operator>> does.
    archive >> *CurrentSchemeHeader;
    m_Header->Clone(CurrentSchemeHeader.get());
    if (!CurrentSchemeHeader->IsValid()) {
        comment.CreateComment(
            "Ошибка чтения заголовка схемы тестирования!" + CurrentSchemeHeader->GetErrorMessage(),
            0);
        return 0;
    }
    const bool dictionariesFirst = DictionariesFirst(*CurrentSchemeHeader);
    // The body is being read from here on; the scheme counts as read even when nothing is kept.
    m_IsValid = 1;
    ReadArray<CCheckType>(archive, *m_CheckTypes);
    if (dictionariesFirst)
        ReadDictionaries(archive, *this);

    // Test types are read one at a time so that each can be skipped; only the kept ones add 8 to
    // the data size.
    m_TestTypes->SetDataSize(0);
    LONG count = 0;
    archive >> count;
    QorDat::Internal::CheckBlockCount(archive, count, SmallestRecord);
    ULONGLONG size = 0;
    for (LONG i = 0; i < count; ++i) {
        _smart_ptr_t<CTestType> testType(new CTestType);
        int skip = 0;
        // A test type that cannot be read leaves the archive somewhere inside it: nothing after
        // it can be trusted.
        if (!testType->Precache(archive, skip, m_Config, error)) {
            comment.AddError("Ошибка кеширования вида тестирования");
            return 0;
        }
        // A skipped test type has still been read, and the next pass reads on from where its
        // Precache stopped.
        if (skip)
            continue;
        m_TestTypes->Add(testType);
        size += 8;
        m_TestTypes->SetDataSize(size);
    }
    // Nothing matched the configuration, so the load fails even though the archive was read.
    if (m_TestTypes->Size() == 0) {
        comment.CreateComment("Схема не содержит выбранного вида тестирования.", 0);
        return 0;
    }

    m_Exams->SetDataSize(0);
    archive >> count;
    QorDat::Internal::CheckBlockCount(archive, count, SmallestRecord);
    size = 0;
    // Exams of other test types are counted too: reading them costs as much as keeping them.
    QorDat::Internal::SchemeCodeCount codes;
    for (LONG i = 0; i < count; ++i) {
        _smart_ptr_t<CExam> exam(new CExam);
        archive >> *exam;
        codes.Add(*exam);
        // Only exams of the test type named by SecondCachingCode are kept.
        if (exam->GetTestTypeFK() != m_Config.SecondCachingCode)
            continue;
        // Without a subject selection every subject of the test type was kept, and so are its
        // exams.
        bool kept = m_Config.SubjectSet.empty();
        // An exam is kept when its subject equals the id of any pair in SubjectSet. With pair ids
        // 7 and 9, an exam of subject 9 is kept and one of subject 8 is dropped.
        for (const auto& [code, id] : m_Config.SubjectSet)
            kept = kept || id == exam->GetSubjectFK();
        if (!kept)
            continue;
        m_Exams->Add(exam);
        size += 8;
        m_Exams->SetDataSize(size);
    }
    // Dictionaries are read whole, whatever the selection.
    if (!dictionariesFirst)
        ReadDictionaries(archive, *this);
    return 1;
}

int CScheme::LoadFile(CFile& file, const int& initPointers, CString* error) {
    CCommentCreater comment(error, "CScheme::LoadFile");
    // An empty file is refused before ClearData, so a scheme already loaded stays as it was.
    if (file.GetLength() == 0) {
        comment.AddError("Ошибка загрузки схемы тестирования: схема пуста.");
        return 0;
    }
    ClearData();
    return GuardedFile(comment, [&]() -> int {
        char start[4];
        file.Seek(0, CFile::begin);
        // The file must hold at least four bytes before the header is read.
        if (file.Read(start, sizeof start) < sizeof start) {
            comment.CreateComment("Ошибка определения версии файла схемы тестирования.", 0);
            file.Close();
            return 0;
        }
        file.Seek(0, CFile::begin);
        {
            // This first archive reads only the header, to learn where the body starts and to
            // check the body before the full read.
            CArchive archive(&file, CArchive::load, ArchiveBuffer);
            archive >> *m_Header;
        }
        if (!m_Header->IsValid()) {
            comment.CreateComment(
                "Ошибка чтения заголовка схемы тестирования!" + m_Header->GetErrorMessage(), 0);
            return 0;
        }
        // With m_SpecialCase set, a header that refuses access does not stop the load.
        if (!m_Header->CheckAccessability(error) && !m_SpecialCase) {
            comment.AddError("Ошибка загрузки данных");
            return 0;
        }
        // From generation 4 on, the header carries a body size and a digest that are checked here.
        if (m_Header->GetGenerationCode() >= 4) {
            const ULONGLONG length = file.GetLength();
            const ULONGLONG bodyStart = m_Header->GetBytesRead();
            // A file shorter than the header gives 0 bytes left instead of wrapping around.
            const ULONGLONG left = length > bodyStart ? length - bodyStart : 0;
            if (left != m_Header->GetDataSize())
                comment.CreateComment(SizeMismatch, 0);
            // A damaged or edited body is refused rather than loaded as if it were sound.
            const CString digest = FileSha1Text(file, bodyStart, m_Header->GetDataSize());
            if (digest.CompareNoCase(m_Header->GetCRC()) != 0) {
                CString text;
                text.Format(
                    "Контрольная сумма данных схемы тестирования не совпадает с "
                    "записанной в заголовке (%s/%s)!",
                    digest.GetString(), m_Header->GetCRC().GetString());
                comment.AddError(text);
                return 0;
            }
        }
        // Back to the start, because both operator>> and Precache read the header again from
        // offset 0.
        file.Seek(0, CFile::begin);
        MEMORYSTATUSEX before{};
        CString title;
        title.Format("Scheme >> loading... [0x%08X]", unsigned(reinterpret_cast<uintptr_t>(this)));
        UTIL::DumpMemoryStatus(&before, nullptr, title.GetString());
        int read = 1;
        {
            CArchive archive(&file, CArchive::load, ArchiveBuffer);
            // LoadWhole reads everything and has no result of its own; its header was already
            // checked above. Otherwise Precache runs, and its failure comes back through read.
            if (m_Config.LoadFlags & configuration_t::LoadWhole)
                archive >> *this;
            else
                read = Precache(archive, error);
            archive.Close();
        }
        UTIL::DumpMemoryStatus(nullptr, &before, "Scheme >> loaded...");
        if (!read) {
            comment.AddError("Ошибка загрузки данных");
            return 0;
        }
        // The scheme type is checked after the body is read, against the code the header holds.
        if (!GLOBAL::IsCorrectSchemeType(m_Header->GetSchemeTypeCode())) {
            comment.CreateComment("Некорректный тип схемы тестирования.", 0);
            return 0;
        }
        // Linking runs only when asked for; a scheme loaded without it is still marked as not
        // empty.
        if (initPointers && !InitPointers(error)) {
            comment.AddError("Ошибка инициализации схемы тестирования.");
            return 0;
        }
        m_IsEmpty = 0;
        return 1;
    });
}

// Clears before anything else, so a load that fails on the path still leaves an empty scheme.
int CScheme::LoadFile(const CString& path, const int& initPointers, CString* error) {
    CCommentCreater comment(error, "CScheme::LoadFile");
    ClearData();
    CString resolved;
    if (!ResolvePath(path, resolved, comment, error))
        return 0;
    return GuardedFile(comment, [&]() -> int {
        // The CFile constructor throws when the file cannot be opened, and GuardedFile turns that
        // into the error text and 0.
        CFile file(resolved.GetString(), CFile::modeRead | CFile::typeBinary);
        const int loaded = LoadFile(file, initPointers, error);
        if (loaded)
            file.Close();
        return loaded;
    });
}

// Body only, without the header: either the whole scheme or the configured selection.
std::string CScheme::BodyBytes(bool selection) const {
    CMemFile file(4096);
    {
        CArchive archive(&file, CArchive::store, ArchiveBuffer);
        if (selection)
            WriteSelection(archive);
        else
            SerializeData(archive, *this);
        archive.Close();
    }
    return TakeBytes(file);
}

void CScheme::WriteSelection(CArchive& archive) const {
    if (!CurrentSchemeHeader)
        CurrentSchemeHeader = std::make_shared<CSchemeHeader>();
    CurrentSchemeHeader->Clone(m_Header.get());
    std::map<long, _smart_ptr_t<CTestType>> testTypes;
    std::map<long, _smart_ptr_t<CExam>> exams;
    // The maps are keyed by ID, so a test type named twice is written once, and test types and
    // exams come out in ascending ID order. IDs not found in the scheme are skipped.
    for (const auto& [key, id] : m_Config.TestTypeSet) {
        const _smart_ptr_t<CTestType> testType = m_TestTypes->GetByID(id);
        if (!testType)
            continue;
        testTypes[testType->GetTestTypeID()] = testType;
        // Every exam is scanned for each selected test type, so 3 test types and 500 exams make
        // 1500 checks.
        for (const _smart_ptr_t<CExam>& exam : *m_Exams)
            if (exam && exam->GetTestTypeFK() == testType->GetTestTypeID())
                exams[exam->GetExamID()] = exam;
    }
    // Check types and dictionaries are written in full; only test types and exams are narrowed.
    WriteArray(archive, *m_CheckTypes);
    // The dictionaries keep the place their generation gives them, or the file would not read.
    if (DictionariesFirst(*m_Header))
        WriteDictionaries(archive, *this);
    // Every count is followed by its records, whatever subjects are selected.
    archive << LONG(testTypes.size());
    for (const auto& [id, testType] : testTypes)
        archive << *testType;
    archive << LONG(exams.size());
    for (const auto& [id, exam] : exams)
        archive << *exam;
    if (!DictionariesFirst(*m_Header))
        WriteDictionaries(archive, *this);
}

CString CScheme::CalculateCRC() {
    QOR_DAT_TRACE(Tracing, "Вычисление контрольной суммы схемы...\r\n");
    // Written only to refresh the header's written byte count, and the bytes are discarded. The
    // count is taken before the new digest is set.
    WrittenHeaderBytes(*m_Header);
    const ULONGLONG headerBytes = m_Header->GetBytesWritten();
    const std::string body = BodyBytes(false);
    // The digest always covers the full body, never a selection.
    const CString digest = Sha1Text(body);
    QOR_DAT_TRACE(Tracing, "Контрольная сумма вычислена: '%s'...\r\n", digest.GetString());
    m_Header->SetCRC(digest);
    m_Header->SetDataSize(ULONGLONG(uint32_t(body.size())));
    m_Header->SetTotalSize(ULONGLONG(uint32_t(body.size() + headerBytes)));
    return digest;
}

std::string CScheme::FileBytes(CString*) {
    // An unset generation or project type (-1) gets a default before anything is written, so such
    // a header's body follows the generation-4 order.
    if (m_Header->GetGenerationCode() == -1)
        m_Header->SetGeneration(4);
    m_Header->AddSupported(QorDat::SchemeLibraryVersion);
    if (m_Header->GetProjectTypeCode() == -1)
        m_Header->SetProjectType(LibraryProjectType->code);
    // A selection needs both the SaveSelection flag and at least one test type; with an empty
    // TestTypeSet the whole body is written.
    const bool selection =
        (m_Config.LoadFlags & configuration_t::SaveSelection) && !m_Config.TestTypeSet.empty();
    const std::string body = BodyBytes(selection);
    // The digest and sizes describe the body as written, selection or not; the header's own size
    // is counted with its final digest text in it.
    m_Header->SetCRC(Sha1Text(body));
    m_Header->SetDataSize(body.size());
    // The first header write only measures the header with its new digest and data size; the
    // second produces the bytes with the total size in them. A 1000-byte body and a 200-byte
    // header give a total of 1200.
    WrittenHeaderBytes(*m_Header);
    m_Header->SetTotalSize(body.size() + m_Header->GetBytesWritten());
    return WrittenHeaderBytes(*m_Header) + body;
}

int CScheme::SaveFile(CFile& file, CString* error) {
    CCommentCreater comment(error, "CScheme::SaveFile");
    const int saved = GuardedFile(comment, [&]() -> int {
        const std::string bytes = FileBytes(error);
        CArchive archive(&file, CArchive::store, ArchiveBuffer);
        archive.Write(bytes.data(), UINT(bytes.size()));
        archive.Close();
        return 1;
    });
    // After a saved selection the configuration is cleared.
    if (saved && (m_Config.LoadFlags & configuration_t::SaveSelection))
        m_Config.clear();
    return saved;
}

int CScheme::SaveFile(const CString& path, CString* error) {
    CCommentCreater comment(error, "CScheme::SaveFile");
    CString resolved;
    if (!ResolvePath(path, resolved, comment, error))
        return 0;
    const int saved = GuardedFile(comment, [&]() -> int {
        const std::string bytes = FileBytes(error);
        // The bytes are built before the file is touched, so a failure while building them leaves
        // the target file as it was.
        return Platform::SaveFileAtomically(resolved, bytes, error) ? 1 : 0;
    });
    if (saved && (m_Config.LoadFlags & configuration_t::SaveSelection))
        m_Config.clear();
    return saved;
}

}  // namespace SCHEME
