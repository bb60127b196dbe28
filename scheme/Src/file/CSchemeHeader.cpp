/*
 * Reads, writes and checks the header of a scheme file. A file whose first number equals the
 * signature is read in the newer layout: a version list, generation, project type, sizes and
 * checksum text. Any other first number is taken as the single supported version. Writing picks
 * the layout by generation code. Faults are recorded in m_valid and m_errorMessage instead of
 * being thrown. CheckAccessability compares the header with the library version and project type.
 */
#include "CSchemeHeader.h"

#include <exception>
#include <unordered_set>

#include "CArchiveException.h"
#include "CCommentCreater.h"
#include "ModelTables.h"
#include "OUF.h"
#include "QorDatConstants.h"
#include "UtilErrors.h"
#include "file/ArchivePosition.h"
#include "model/ModelTrace.h"

namespace SCHEME {

namespace {

// Used both to write the creation date and to show it. Reading parses it with OUF::String2Time.
constexpr char DateFormat[] = "%d.%m.%Y %H:%M:%S";
// No date form is longer; a longer text is not handed to the date parser at all.
constexpr int LongestDateText = 64;

/// The item of `code`, or the item of `fallback` when the table has none (and one more fault).
const CEnum::CItem* ItemOr(const CEnum* table, long code, long fallback, int& faults) {
    // ByCode is called only after Exists checks the code, and the fallback is assumed to be in the
    // table.
    if (table->Exists(code))
        return table->ByCode(code);
    ++faults;
    return table->ByCode(fallback);
}

}  // namespace

const CEnum* CSchemeHeader::GetProjectTypes() {
    return Tables::ProjectTypes();
}

const CEnum* CSchemeHeader::GetGenerations() {
    return Tables::Generations();
}

const CEnum* CSchemeHeader::GetSchemeTypes() {
    return Tables::SchemeTypes();
}

// A new header has the Empty scheme type, the Obsolete generation, the Unknown project type and
// the current time.
CSchemeHeader::CSchemeHeader()
    : m_schemeType(GetSchemeTypes()->ByCode(SchemeType::Empty)),
      m_creationDate(CTime::GetCurrentTime()),
      m_generation(GetGenerations()->ByCode(SchemeGeneration::Obsolete)),
      m_projectType(GetProjectTypes()->ByCode(ProjectType::Unknown)) {}

CSchemeHeader::~CSchemeHeader() = default;

CSchemeHeader& CSchemeHeader::operator=(const CSchemeHeader& source) {
    // An unknown code falls back and an empty supported list keeps the target's own list, each
    // adding one fault. Any fault leaves m_valid at 0. For example, a source project code missing
    // from the table gives Unknown, one fault, invalid.
    int faults = 0;
    m_signature = source.m_signature;
    m_v3 = source.m_v3;
    m_projectType =
        ItemOr(GetProjectTypes(), source.GetProjectTypeCode(), ProjectType::Unknown, faults);
    m_generation =
        ItemOr(GetGenerations(), source.GetGenerationCode(), SchemeGeneration::Unknown, faults);
    m_schemeType = ItemOr(GetSchemeTypes(), source.GetSchemeTypeCode(), SchemeType::Empty, faults);
    if (source.m_supported.empty())
        ++faults;
    else
        m_supported = source.m_supported;
    m_schemeVersion = source.m_schemeVersion;
    m_creationDate = source.m_creationDate;
    m_dataSize = source.m_dataSize;
    m_totalSize = source.m_totalSize;
    m_crc = source.m_crc;
    m_bytesRead = source.m_bytesRead;
    m_bytesWritten = source.m_bytesWritten;
    m_valid = faults == 0 ? 1 : 0;
    return *this;
}

// source must not be null.
void CSchemeHeader::Clone(CSchemeHeader* source) {
    *this = *source;
}

// Versions stay unique and in the order they were added. The first one matters for the old layout.
void CSchemeHeader::AddSupported(long version) {
    if (!HasSupportedVersion(version))
        m_supported.push_back(version);
}

int CSchemeHeader::HasSupportedVersion(long version) const {
    for (long held : m_supported)
        if (held == version)
            return 1;
    return 0;
}

int CSchemeHeader::IsVersionSupported(long version) const {
    return HasSupportedVersion(version);
}

int CSchemeHeader::RemoveSupportedVersion(long version) {
    for (auto it = m_supported.begin(); it != m_supported.end(); ++it) {
        if (*it == version) {
            m_supported.erase(it);
            return 1;
        }
    }
    return 0;
}

void CSchemeHeader::SetSchemeTypeCode(long code) {
    const CEnum* table = GetSchemeTypes();
    // An unknown code silently becomes Empty, whereas Read reports unknown generation and project
    // codes.
    m_schemeType = table->ByCode(table->Exists(code) ? code : long{SchemeType::Empty});
}

void CSchemeHeader::SetSchemeVersion(CString version) {
    m_schemeVersion = CVersion(version, 1);
}

const CString& CSchemeHeader::GetShortSchemeVersion() const {
    // Both getters return a reference into the shared m_text, so the next call to either one
    // overwrites an earlier result.
    m_text = m_schemeVersion.GetMajorWithMinor();
    return m_text;
}

const CString& CSchemeHeader::GetCreationDateString() const {
    m_text = m_creationDate.Format(DateFormat);
    return m_text;
}

void CSchemeHeader::SetGeneration(long code) {
    m_generation = GetGenerations()->ByCode(code);
}

void CSchemeHeader::SetProjectType(long code) {
    m_projectType = GetProjectTypes()->ByCode(code);
}

int CSchemeHeader::CheckAccessability(CString* error) {
    CCommentCreater comment(error, "CSchemeHeader::CheckAccessability");
    const long library = QorDat::SchemeLibraryVersion;
    QOR_DAT_TRACE(Debug, "Поколение схемы: %03d\r\n", GetGenerationCode());
    CString text;
    // Below Format2016 only the first listed version is compared. Newer generations first need the
    // library's project type, and then any listed version may match.
    if (GetGenerationCode() < SchemeGeneration::Format2016) {
        // The old layout carries one version, and only that one counts.
        if (m_supported.empty()) {
            comment.CreateComment("Поддерживаемые версии отсутствуют!", 0);
            return 0;
        }
        if (m_supported.front() == library)
            return 1;
        text.Format(
            "Несоответствие версий файла схемы тестирования и библиотеки. (Код: 01-%ld/%ld)",
            library, m_supported.front());
        comment.CreateComment(text, 0);
        return 0;
    }
    if (GetProjectTypeCode() != LibraryProjectType->code) {
        text.Format("Схема другого проекта (код: %03d-%03d)!\r\nПрочитано: '%s' ожидается: '%s'",
                    GetProjectTypeCode(), LibraryProjectType->code,
                    GetProjectType()->name.GetString(), LibraryProjectType->name.GetString());
        QOR_DAT_TRACE(Error, "%s\r\n", text.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    if (HasSupportedVersion(library))
        return 1;
    text.Format("Несоответствие версий файла схемы тестирования и библиотеки. (Код: 02-%ld/%ld)",
                library, m_supported.empty() ? 0L : m_supported.front());
    QOR_DAT_TRACE(Error, "Отсутствуют поддерживаемые версии (%08ld)\r\n", library);
    comment.CreateComment(text, 0);
    return 0;
}

int CSchemeHeader::ReadKnownCode(CArchive& ar, const CEnum* table, const char* unknown,
                                 const CEnum::CItem*& item) {
    // Four bytes are counted whatever the code. An unknown code sets the message and clears
    // m_valid, and item is left as it was.
    LONG code = 0;
    ar >> code;
    m_bytesRead += 4;
    if (!table->Exists(code)) {
        m_errorMessage.Format(unknown, code);
        m_valid = 0;
        return 0;
    }
    item = table->ByCode(code);
    return 1;
}

void CSchemeHeader::Read(CArchive& ar) {
    LONG first = 0;
    ar >> first;
    m_bytesRead += 4;
    // The newer layout is taken when the first number equals the signature. Otherwise that number
    // is the file's only version.
    m_v3 = first == m_signature ? 1 : 0;
    if (m_v3) {
        LONG count = 0;
        ar >> count;
        m_bytesRead += 4;
        if (count < 0)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        // The count is checked against the bytes left before the loop, so a count of 1000 needs at
        // least 4000 bytes or reading stops with endOfFile.
        if (static_cast<ULONGLONG>(count) * 4 > QorDat::Internal::ArchiveBytesLeft(ar))
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        // Versions already held are kept, and repeated ones from the file are skipped.
        std::unordered_set<long> held(m_supported.begin(), m_supported.end());
        for (LONG i = 0; i < count; ++i) {
            LONG version = 0;
            ar >> version;
            m_bytesRead += 4;
            if (held.insert(version).second)
                m_supported.push_back(version);
        }

        // A code from a newer release is reported, not thrown: a damaged or foreign file must
        // not end the program.
        if (!ReadKnownCode(ar, GetGenerations(), "Неизвестное поколение схемы (код: %d).",
                           m_generation) ||
            !ReadKnownCode(ar, GetProjectTypes(), "Неизвестный вид тестирования (код: %d).",
                           m_projectType))
            return;

        ULONGLONG dataSize = 0;
        ULONGLONG totalSize = 0;
        // Two 64-bit sizes, 16 bytes.
        ar >> dataSize >> totalSize;
        m_bytesRead += 16;
        m_dataSize = dataSize;
        m_totalSize = totalSize;
        CString crc;
        ar >> crc;
        OUF::StringLenInFlow(m_bytesRead, crc);
        m_crc = crc;
    } else {
        AddSupported(first);
    }

    LONG contents = 0;
    ar >> contents;
    m_bytesRead += 4;
    // Read in both layouts. An unknown code becomes Empty.
    SetSchemeTypeCode(contents);

    CString version;
    ar >> version;
    OUF::StringLenInFlow(m_bytesRead, version);
    m_schemeVersion = CVersion(version, 1);

    CString date;
    ar >> date;
    OUF::StringLenInFlow(m_bytesRead, date);
    CTime created;
    // A too-long or unparsable date is replaced by the current time rather than failing the
    // header.
    if (date.GetLength() <= LongestDateText && OUF::String2Time(date, created))
        m_creationDate = created;
    else
        m_creationDate = CTime::GetCurrentTime();
    // Reached only after every field is read. The early return after an unknown code leaves
    // m_valid at 0.
    m_valid = 1;
}

CArchive& operator>>(CArchive& ar, CSchemeHeader& header) {
    try {
        // Every exception is caught here. A CException is deleted after its message is kept, so
        // callers learn of failure only through the validity flag and message.
        header.Read(ar);
    } catch (CException* e) {
        header.m_errorMessage = UTIL::GetExceptionMessage(e);
        header.m_valid = 0;
        e->Delete();
    } catch (const std::exception& e) {
        header.m_errorMessage = e.what();
        header.m_valid = 0;
    }
    return ar;
}

CArchive& operator<<(CArchive& ar, CSchemeHeader& header) {
    header.m_bytesWritten = 0;
    ULONGLONG& written = header.m_bytesWritten;
    // The layout follows the generation code, not m_v3. The old layout writes the first version,
    // or the library version when the list is empty.
    if (header.GetGenerationCode() < SchemeGeneration::Format2016) {
        ar << (header.m_supported.empty() ? long{QorDat::SchemeLibraryVersion}
                                          : header.m_supported.front());
        written += 4;
    } else {
        ar << header.m_signature << static_cast<long>(header.m_supported.size());
        written += 8;
        for (long version : header.m_supported) {
            ar << version;
            written += 4;
        }
        ar << header.GetGenerationCode() << header.GetProjectTypeCode();
        ar << header.m_dataSize << header.m_totalSize;
        // 8 bytes for generation and project type, 16 for the two sizes.
        written += 8 + 16;
        CString crc = header.m_crc;
        ar << crc;
        OUF::StringLenInFlow(written, crc);
    }
    ar << header.GetSchemeTypeCode();
    written += 4;
    CString version = header.m_schemeVersion.GetMajorWithMinor();
    ar << version;
    OUF::StringLenInFlow(written, version);
    CString date = header.m_creationDate.Format(DateFormat);
    ar << date;
    OUF::StringLenInFlow(written, date);
    return ar;
}

}  // namespace SCHEME
