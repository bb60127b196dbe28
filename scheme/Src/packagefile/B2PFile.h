#pragma once

// The B2P package file at the byte level: the header with its control field, then the form
// records with their attachment files embedded. Little-endian numbers and the archive's
// length-prefixed 1251 texts throughout. Every count and length read from a file is checked
// against the bytes left before anything is made of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CFile.h"
#include "CString.h"
#include "QorDatExport.h"
#include "SafeSave.h"

class CArchive;

namespace QorDat::Internal {

class AttachmentFolder;

/// The package header as a B2P file carries it.
struct B2PHeader {
    /// How the four bytes after the hash were laid out.
    enum Layout {
        Extended,      // 0xFD, header version 2: every field
        Old,           // the four bytes are the package kind; no type, version or condition data
        OtherVersion,  // 0xFD with another header version: the bytes carry nothing
    };

    CString typeName = "MQorPck.QorXml.QzPackage";
    CString version;  // the writing library's version, dotted
    CString hash;     // the package's control sum
    Layout layout = Extended;
    long packageKind = 6;
    long packageSubKind = 2;
    long projectType = 2;
    long libraryVersion = 202601;
    std::vector<CString> supportedVersions;  // "%d.%d.%d.%d" each
    long condition = 10;
    long reservedFlag = 1;
    long reservedCode = 0;
    long reservedNumber = 1;
    long regionCode = 0;
    CString packageName;
    CString departmentCode;
    long testTypeCode = 0;
    long subjectCode = 0;
    long stationCode = 0;
    CString auditoriumCode = "0000";
    CString examDate = "0000.00.00";
};

/// One embedded attachment file.
struct B2PAttachment {
    CString path;    // writing: the file to embed; reading: where its copy was made
    CString digest;  // SHA-1 of the content, 40 lower-case hex digits
};

/// The attachment files of one block of a form.
struct B2PBlock {
    CString name;
    std::vector<B2PAttachment> files;
};

/// One form record.
struct B2PForm {
    CString controlSum;
    CString blockName;
    long pageNumber = 0;
    std::vector<std::pair<CString, CString>> values;  // sheet field name, value
    std::vector<B2PBlock> blocks;                     // in block name order
};

/// Header items up to the exam date (the extended layout), as written.
QOR_DAT_API std::string B2PHeaderBytes(const B2PHeader& header);

/// The control field over a header: CRC-32 of its first 256 bytes, or of all of it when shorter.
QOR_DAT_API uint32_t B2PHeaderControl(std::string_view headerBytes);

/// Whether a control field follows a header that was read: the extended layout from a library of
/// version 2.0 or later.
QOR_DAT_API bool B2PHasControlField(const B2PHeader& header);

/// Streams a package into a save's sink: header, control field, form count and the forms that
/// `nextForm` hands out one at a time (false: no more). Attachment files are copied in pieces;
/// their size is taken as they are written, and one of 2 GiB or more, or one that changes
/// while it is copied, fails the save. Never throws; false with the reason in `error`.
QOR_DAT_API bool WriteB2P(Platform::SafeSaveSink& sink, const CString& name,
                          const B2PHeader& header, long formCount,
                          const std::function<bool(B2PForm&)>& nextForm, CString* error);

/// Writes one form record at the archive's position, its attachment files copied in pieces.
/// Never throws; false with the reason in `error`.
QOR_DAT_API bool WriteB2PForm(CArchive& ar, const B2PForm& form, CString* error);

/// Reads one form record at the archive's position, where `fileLength` bytes make up the whole
/// input; attachment files go into `attachments`. Never throws; false with the reason in `error`:
/// a short or malformed record, an attachment with a name that is not a bare file name or whose
/// content does not match its digest.
QOR_DAT_API bool ReadB2PForm(CArchive& ar, ULONGLONG fileLength, AttachmentFolder& attachments,
                             B2PForm& form, CString* error);

/// Reads a B2P file form by form. Attachment files go into the folder given to Open.
class QOR_DAT_API B2PReader {
public:
    B2PReader();
    ~B2PReader();

    /// Opens the file and reads its header and form count; the header's control field, when
    /// there is one, must match. False with the reason in `error`.
    bool Open(const CString& path, AttachmentFolder& attachments, CString* error);
    const B2PHeader& Header() const { return m_header; }
    long FormCount() const { return m_formCount; }
    /// Reads the next form record (see ReadB2PForm).
    bool ReadForm(B2PForm& form, CString* error);

private:
    CFile m_file;
    std::unique_ptr<CArchive> m_archive;
    ULONGLONG m_length = 0;
    AttachmentFolder* m_attachments = nullptr;
    B2PHeader m_header;
    long m_formCount = 0;
};

}  // namespace QorDat::Internal
