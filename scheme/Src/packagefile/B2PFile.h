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
class CEnum;
struct package_header_t;

namespace QorDat::Internal {

class AttachmentFolder;

/// How the four bytes after a header's control sum text were laid out.
enum class B2PLayout {
    Extended,      // 0xFD, header version 2: every field
    Old,           // the four bytes are the package kind; no versions, condition or reserved data
    OtherVersion,  // 0xFD with another header version: the bytes carry nothing
};

/// The code tables a header read from a file is checked against; a table left null takes every
/// code.
struct B2PCodeTables {
    const CEnum* packageKinds = nullptr;
    const CEnum* packageSubKinds = nullptr;
    const CEnum* projectTypes = nullptr;
    const CEnum* conditions = nullptr;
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

/// The header of a package as this library writes it, up to the exam date (the extended layout):
/// the package's computed control sum goes in as its hash.
QOR_DAT_API std::string B2PHeaderBytes(const package_header_t& header);

/// The control field over a header: CRC-32 of its first 256 bytes, or of all of it when shorter.
QOR_DAT_API uint32_t B2PHeaderControl(std::string_view headerBytes);

/// Whether a control field follows a header that was read: the extended layout from a library of
/// version 2.0 or later.
QOR_DAT_API bool B2PHasControlField(B2PLayout layout, const CString& libraryVersion);

/// Streams a package into a save's sink: header, control field, form count and the forms that
/// `nextForm` hands out one at a time (false: no more). Attachment files are copied in pieces;
/// their size is taken as they are written, and one of 2 GiB or more, or one that changes
/// while it is copied, fails the save. Never throws; false with the reason in `error`.
QOR_DAT_API bool WriteB2P(Platform::SafeSaveSink& sink, const CString& name,
                          const package_header_t& header, long formCount,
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

    /// Opens the file and reads its header into `header` and its form count; the header's
    /// control field, when there is one, must match. What the file carries replaces the header's
    /// values, but for codes outside `tables`, which leave them as they were. False with the
    /// reason in `error`.
    bool Open(const CString& path, AttachmentFolder& attachments, package_header_t& header,
              const B2PCodeTables& tables, CString* error);
    B2PLayout Layout() const { return m_layout; }
    long FormCount() const { return m_formCount; }
    /// Reads the next form record (see ReadB2PForm).
    bool ReadForm(B2PForm& form, CString* error);

private:
    CFile m_file;
    std::unique_ptr<CArchive> m_archive;
    ULONGLONG m_length = 0;
    AttachmentFolder* m_attachments = nullptr;
    B2PLayout m_layout = B2PLayout::Extended;
    long m_formCount = 0;
};

}  // namespace QorDat::Internal
