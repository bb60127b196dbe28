/*
 * Reads and writes B2P package files: a header, a CRC32 control value over the header's first
 * bytes, a form count, then form records whose attachment blocks embed whole files. WriteB2P
 * serialises the header to memory first, so the same bytes are written and checksummed, then
 * streams forms pulled from a callback. B2PReader::Open parses the header and checks the control
 * value where the layout has one, as well as the count. ReadForm then reads one form per call,
 * extracting attachments into the AttachmentFolder and checking their digests. Counts and sizes
 * are checked against the bytes left before use, and Caught turns thrown errors into false plus
 * text.
 */
#include "B2PFile.h"

#include <algorithm>
#include <climits>

#include "AttachmentFolder.h"
#include "CArchive.h"
#include "CArchiveException.h"
#include "CFileException.h"
#include "CSimpleCRC.h"
#include "CEnum.h"
#include "CVersion.h"
#include "QorDatConstants.h"
#include "package_header_t.h"
#include "PackageFileName.h"
#include "SinkFile.h"
#include "UtilErrors.h"

namespace QorDat::Internal {

namespace {

// Attachment contents move in pieces of this size, never as a whole file.
const UINT kPiece = 10000;
// The control field covers at most this many bytes from the start of the file.
const size_t kControlSpan = 256;
// Files this large do not fit the 32-bit size field.
const ULONGLONG kLargestAttachment = 0x7FFFFFFF;

// Written first in every header; ReadHeader reads it back without comparing it.
const char kTypeName[] = "MQorPck.QorXml.QzPackage";
// A header whose first two marker bytes are this value and kHeaderVersion has the extended fields.
// One whose first byte differs is read as the old layout, where the four marker bytes are the
// package kind.
const BYTE kExtendedMarker = 0xFD;
const BYTE kHeaderVersion = 2;

// The fewest bytes a record can take, to check a count against the bytes left: a text takes at
// least its one-byte length.
const ULONGLONG kMinForm = 1 + 1 + 4 + 4 + 4;
// The name and value texts.
const ULONGLONG kMinPair = 1 + 1;
// The block name text and the file count.
const ULONGLONG kMinBlock = 1 + 4;
// The name and digest texts and the size.
const ULONGLONG kMinFile = 1 + 1 + 4;
const ULONGLONG kMinVersion = 1;

// Collects archive output in memory; Write never fails.
class StringSink : public Platform::SafeSaveSink {
public:
    bool Write(const void* data, size_t size) override {
        m_bytes.append(static_cast<const char*>(data), size);
        return true;
    }
    std::string m_bytes;
};

// These exceptions are thrown by pointer, so the catcher deletes them after taking the text.
CString ExceptionText(CException* e) {
    CString text = UTIL::GetExceptionMessage(e);
    e->Delete();
    return text;
}

void SetError(CString* error, const CString& text) {
    if (error)
        *error = text;
}

// Runs `step`; whatever it throws becomes the reason in `error` and the result false.
template <class Step>
bool Caught(CString* error, Step step) {
    // A step that returns false keeps whatever error it set; only thrown errors are translated
    // here.
    try {
        return step();
    } catch (CException* e) {
        SetError(error, ExceptionText(e));
    } catch (const std::exception& e) {
        SetError(error, e.what());
    }
    return false;
}

long ReadLong(CArchive& ar) {
    long value;
    ar >> value;
    return value;
}

CString ReadText(CArchive& ar) {
    CString value;
    ar >> value;
    return value;
}

// A null table accepts any code. Otherwise a code missing from the table, e.g. 99, leaves member
// unchanged.
void TakeKnown(LONG& member, long code, const CEnum* table) {
    if (!table || table->Exists(code))
        member = code;
}

// Field order must mirror ReadHeader. RealCRC goes where the reader fills CRC; of the four marker
// bytes the reader looks only at the first two. The reserved flag is stored as 0 or 1.
void WriteHeader(CArchive& ar, const package_header_t& h) {
    ar << CString(kTypeName) << CString(QorDat::LibraryVersion) << h.RealCRC;
    ar << kExtendedMarker << kHeaderVersion << BYTE(1) << BYTE(0);
    ar << int(h.PackageKind) << int(h.PackageSubKind) << int(h.ProjectType)
       << int(h.LibraryVersion);
    ar << int(h.SupportedVersions.size());
    for (const CVersion& version : h.SupportedVersions)
        ar << version.ToShortString();
    ar << int(h.Condition) << BYTE(h.ReservedFlag == 1 ? 1 : 0) << int(h.ReservedCode)
       << int(h.ReservedNumber);
    ar << int(h.RegionCode) << h.PackageName << h.DepartmentCode << int(h.TestTypeCode)
       << int(h.SubjectCode) << int(h.StationCode) << h.AuditoriumCode << h.ExamDate;
}

// Reads items 1 to 25 into the header; a code outside its table leaves the header's value.
B2PLayout ReadHeader(CArchive& ar, package_header_t& h, const B2PCodeTables& tables,
                     ULONGLONG length, CString& libraryVersion) {
    ReadText(ar);  // the type name, always the same
    libraryVersion = ReadText(ar);
    h.Version = libraryVersion;
    h.CRC = ReadText(ar);
    BYTE marker[4];
    ar >> marker[0] >> marker[1] >> marker[2] >> marker[3];
    B2PLayout layout = B2PLayout::OtherVersion;
    // The extended marker followed by any other header version fits neither branch: no extended
    // fields and no kind are read before the common fields.
    if (marker[0] == kExtendedMarker && marker[1] == kHeaderVersion) {
        layout = B2PLayout::Extended;
        TakeKnown(h.PackageKind, ReadLong(ar), tables.packageKinds);
        TakeKnown(h.PackageSubKind, ReadLong(ar), tables.packageSubKinds);
        TakeKnown(h.ProjectType, ReadLong(ar), tables.projectTypes);
        h.LibraryVersion = ReadLong(ar);
        const long count = ReadLong(ar);
        // Each version text takes at least one byte, so a count above the bytes left, e.g. 5000
        // with 300 left, throws before any text is read.
        if (count < 0 || ULONGLONG(count) * kMinVersion > length - ar.GetPosition())
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        h.SupportedVersions.clear();
        for (long i = 0; i < count; ++i)
            h.SupportedVersions.push_back(CVersion(ReadText(ar), 0));
        TakeKnown(h.Condition, ReadLong(ar), tables.conditions);
        BYTE flag;
        ar >> flag;  // the reserved flag is not taken
        h.ReservedCode = ReadLong(ar);
        ReadLong(ar);  // nor the reserved number
    } else if (marker[0] != kExtendedMarker) {
        layout = B2PLayout::Old;
        // In the old layout the four marker bytes are the package kind, little-endian; bytes 03 00
        // 00 00 give 3.
        const long kind = long(int32_t(uint32_t(marker[0]) | uint32_t(marker[1]) << 8 |
                                       uint32_t(marker[2]) << 16 | uint32_t(marker[3]) << 24));
        TakeKnown(h.PackageKind, kind, tables.packageKinds);
    }
    h.RegionCode = ReadLong(ar);
    h.PackageName = ReadText(ar);
    h.DepartmentCode = ReadText(ar);
    h.TestTypeCode = ReadLong(ar);
    h.SubjectCode = ReadLong(ar);
    h.StationCode = ReadLong(ar);
    h.AuditoriumCode = ReadText(ar);
    h.ExamDate = ReadText(ar);
    return layout;
}

// Embeds one attachment file: name, digest, size, then exactly that many bytes.
bool WriteAttachment(CArchive& ar, const B2PAttachment& attachment, CString* error) {
    CFile source;
    CFileException failure;
    if (!source.Open(attachment.path, CFile::modeRead | CFile::typeBinary, &failure)) {
        SetError(error, UTIL::GetExceptionMessage(&failure));
        return false;
    }
    // The size is fixed here, and the digest is computed by a separate read of the file before the
    // copy.
    const ULONGLONG size = source.GetLength();
    if (size > kLargestAttachment) {
        CString text;
        text.Format("Файл '%s' слишком велик для пакета (2 ГБ и больше).",
                    attachment.path.GetString());
        SetError(error, text);
        return false;
    }
    CSimpleCRC crc;
    const CString digest = crc.CountFileCRC(attachment.path, CALG_SHA1);
    if (digest.IsEmpty()) {
        CString text;
        text.Format("Не удалось прочитать файл '%s'.", attachment.path.GetString());
        SetError(error, text);
        return false;
    }
    // The stored name is what PathBaseName gives; reading refuses any name that is not a bare file
    // name.
    ar << PathBaseName(attachment.path) << digest << int(size);
    std::vector<char> piece(kPiece);
    ULONGLONG copied = 0;
    // Copied in pieces, e.g. 25000 bytes as 10000, 10000 and 5000. A read of 0 ends the loop
    // early, and the size check below reports it.
    while (copied < size) {
        const UINT want = UINT(std::min<ULONGLONG>(kPiece, size - copied));
        const UINT got = source.Read(piece.data(), want);
        if (got == 0)
            break;
        ar.Write(piece.data(), got);
        copied += got;
    }
    if (copied != size) {
        CString text;
        text.Format("Файл '%s' изменился во время сохранения пакета.", attachment.path.GetString());
        SetError(error, text);
        return false;
    }
    return true;
}

// Order mirrors ReadFormRecord. A failing attachment returns false at once, leaving the record
// partly written.
bool WriteFormRecord(CArchive& ar, const B2PForm& form, CString* error) {
    ar << form.controlSum << form.blockName << int(form.pageNumber);
    ar << int(form.values.size());
    for (const auto& [name, value] : form.values)
        ar << name << value;
    ar << int(form.blocks.size());
    for (const B2PBlock& block : form.blocks) {
        ar << block.name << int(block.files.size());
        for (const B2PAttachment& file : block.files)
            if (!WriteAttachment(ar, file, error))
                return false;
    }
    return true;
}

}  // namespace

// Close flushes the archive's buffer into the sink; the bytes are complete only after it.
std::string B2PHeaderBytes(const package_header_t& header) {
    StringSink bytes;
    SinkFile file(bytes, CString());
    CArchive ar(&file, CArchive::store);
    WriteHeader(ar, header);
    ar.Close();
    return std::move(bytes.m_bytes);
}

// E.g. a 300-byte header is covered for its first 256 bytes, a 100-byte one whole.
uint32_t B2PHeaderControl(std::string_view headerBytes) {
    const size_t span = std::min(headerBytes.size(), kControlSpan);
    return CSimpleCRC::GetCrc32(headerBytes.data(), unsigned(span));
}

// Only the extended layout with a library version whose CVersion value is at least 2.0 carries the
// control field.
bool B2PHasControlField(B2PLayout layout, const CString& libraryVersion) {
    return layout == B2PLayout::Extended && double(CVersion(libraryVersion, 0)) >= 2.0;
}

// formCount is written before any form, so exactly that many must follow. The loop stops at
// formCount even if nextForm has more, and fewer is an error. The same form object is handed to
// nextForm each time, and the archive is closed only on success.
bool WriteB2P(Platform::SafeSaveSink& sink, const CString& name, const package_header_t& header,
              long formCount, const std::function<bool(B2PForm&)>& nextForm, CString* error) {
    return Caught(error, [&] {
        const std::string headerBytes = B2PHeaderBytes(header);
        SinkFile file(sink, name);
        CArchive ar(&file, CArchive::store);
        ar.Write(headerBytes.data(), UINT(headerBytes.size()));
        ar << unsigned(B2PHeaderControl(headerBytes)) << int(formCount);
        B2PForm form;
        long written = 0;
        while (written < formCount && nextForm(form)) {
            if (!WriteFormRecord(ar, form, error))
                return false;
            ++written;
        }
        if (written != formCount) {
            SetError(error, "Число бланков пакета изменилось во время сохранения.");
            return false;
        }
        ar.Close();
        return true;
    });
}

namespace {

// Clamped at 0 when the position is past length, so the count checks never wrap.
ULONGLONG BytesLeft(CArchive& ar, ULONGLONG length) {
    const ULONGLONG at = ar.GetPosition();
    return at < length ? length - at : 0;
}

// The file is created before its bytes are read. A short read throws endOfFile, and a size of 0
// gives an empty file.
bool ReadAttachment(CArchive& ar, AttachmentFolder& attachments, const CString& name, long size,
                    CString& path, CString* error) {
    CFile target;
    if (!attachments.CreateAttachment(name, target, path, error))
        return false;
    std::vector<char> piece(kPiece);
    long left = size;
    while (left > 0) {
        const UINT want = UINT(std::min<long>(kPiece, left));
        const UINT got = ar.Read(piece.data(), want);
        if (got != want)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        target.Write(piece.data(), got);
        left -= long(got);
    }
    target.Close();
    return true;
}

bool ReadFormRecord(CArchive& ar, ULONGLONG length, AttachmentFolder& attachments, B2PForm& form,
                    CString* error) {
    // Reads a count and refuses it when negative or when its smallest records need more than the
    // bytes left, e.g. 1000 pairs at 2 bytes with 500 left.
    auto count = [&](ULONGLONG minSize) {
        const long n = ReadLong(ar);
        if (n < 0 || ULONGLONG(n) * minSize > BytesLeft(ar, length))
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        return n;
    };
    form.blocks.clear();
    ar >> form.controlSum >> form.blockName;
    form.pageNumber = ReadLong(ar);
    const long pairs = count(kMinPair);
    // A record read form after form keeps its texts: each is read over in place.
    form.values.resize(size_t(pairs));
    for (auto& [name, value] : form.values)
        ar >> name >> value;
    const long blocks = count(kMinBlock);
    for (long b = 0; b < blocks; ++b) {
        B2PBlock block;
        block.name = ReadText(ar);
        const long files = count(kMinFile);
        for (long f = 0; f < files; ++f) {
            B2PAttachment file;
            const CString name = ReadText(ar);
            file.digest = ReadText(ar);
            const long size = ReadLong(ar);
            // Checked before the file is created, so a size beyond the remaining bytes never
            // starts a file.
            if (size < 0 || ULONGLONG(size) > BytesLeft(ar, length))
                AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            if (!ReadAttachment(ar, attachments, name, size, file.path, error))
                return false;
            // An empty digest skips the check. Otherwise the extracted file is hashed with SHA-1
            // and compared without regard to case.
            if (!file.digest.IsEmpty()) {
                CSimpleCRC crc;
                if (crc.CountFileCRC(file.path, CALG_SHA1).CompareNoCase(file.digest) != 0) {
                    CString text;
                    text.Format(
                        "Содержимое вложенного файла '%s' не совпадает с его "
                        "контрольной суммой.",
                        name.GetString());
                    SetError(error, text);
                    return false;
                }
            }
            block.files.push_back(std::move(file));
        }
        form.blocks.push_back(std::move(block));
    }
    return true;
}

}  // namespace

bool WriteB2PForm(CArchive& ar, const B2PForm& form, CString* error) {
    return Caught(error, [&] { return WriteFormRecord(ar, form, error); });
}

bool ReadB2PForm(CArchive& ar, ULONGLONG fileLength, AttachmentFolder& attachments, B2PForm& form,
                 CString* error) {
    return Caught(error, [&] { return ReadFormRecord(ar, fileLength, attachments, form, error); });
}

B2PReader::B2PReader() = default;

// Abort closes the archive without the exceptions Close can throw, which must not leave a
// destructor.
B2PReader::~B2PReader() {
    if (m_archive)
        m_archive->Abort();
}

bool B2PReader::Open(const CString& path, AttachmentFolder& attachments, package_header_t& header,
                     const B2PCodeTables& tables, CString* error) {
    // Set before anything can fail, so ReadForm has it.
    m_attachments = &attachments;
    return Caught(error, [&] {
        CFileException failure;
        if (!m_file.Open(path, CFile::modeRead | CFile::typeBinary, &failure)) {
            SetError(error, UTIL::GetExceptionMessage(&failure));
            return false;
        }
        m_length = m_file.GetLength();
        // Up to the first 256 raw bytes are kept for the control check, then the file is rewound
        // for the archive.
        char start[kControlSpan];
        const UINT startSize = m_file.Read(start, sizeof start);
        m_file.SeekToBegin();
        m_archive = std::make_unique<CArchive>(&m_file, CArchive::load);
        CString libraryVersion;
        m_layout = ReadHeader(*m_archive, header, tables, m_length, libraryVersion);
        if (B2PHasControlField(m_layout, libraryVersion)) {
            // The archive started at offset 0, so its position after the header is the header's
            // length. The check covers the smaller of that length and the bytes read, as
            // B2PHeaderControl does with at most 256 bytes.
            const ULONGLONG headerSize = m_archive->GetPosition();
            const unsigned expected =
                CSimpleCRC::GetCrc32(start, unsigned(std::min<ULONGLONG>(headerSize, startSize)));
            unsigned stored;
            *m_archive >> stored;
            if (stored != expected) {
                SetError(error, "Контрольная сумма заголовка пакета не совпадает.");
                return false;
            }
        }
        m_formCount = ReadLong(*m_archive);
        // Each form takes at least 14 bytes, e.g. 100 forms need 1400 bytes left.
        if (m_formCount < 0 || ULONGLONG(m_formCount) * kMinForm > BytesLeft(*m_archive, m_length))
            AfxThrowArchiveException(CArchiveException::badIndex, path);
        return true;
    });
}

// Needs a successful Open. It does not count forms against m_formCount, so the caller stops after
// that many.
bool B2PReader::ReadForm(B2PForm& form, CString* error) {
    if (!m_archive) {
        SetError(error, "Файл пакета не открыт.");
        return false;
    }
    return ReadB2PForm(*m_archive, m_length, *m_attachments, form, error);
}

}  // namespace QorDat::Internal
