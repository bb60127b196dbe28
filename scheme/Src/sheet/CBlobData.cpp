/*
 * Holds binary data in the global memory block and length inherited from CLongBinary, together
 * with a validity flag and an error message used by archive reading. Copies are deep: Exchange
 * allocates a new block and copies the bytes, and the copy constructor and assignment then carry
 * over the flag and message that Exchange's ClearData reset. LoadFile and the archive reader store
 * a block only once every byte has arrived. SaveFile and the archive writer send out the length
 * and bytes, and an empty blob goes out as length 0.
 */
#include "CBlobData.h"

#include <algorithm>
#include <cstring>

#include "CCommentCreater.h"
#include "CFile.h"
#include "CFileException.h"
#include "SafeSave.h"
#include "UtilErrors.h"
#include "element/ElementRecord.h"

namespace SCHEME {

namespace {

// Files are read in pieces of this size.
constexpr size_t kReadPiece = 64 * 1024;

// The scheme record and the database column carry lengths of 32 bits.
constexpr ULONGLONG kMaxLength = 0xFFFFFFFFull;

}  // namespace

CBlobData::CBlobData() {
    ClearData();
}

// CLongBinary's constructor starts the block at null, so the ClearData inside Exchange has nothing
// to free.
CBlobData::CBlobData(const CBlobData& other) : CLongBinary() {
    Exchange(other);
    m_IsValid = other.m_IsValid;
    m_ErrorMessage = other.m_ErrorMessage;
}

CBlobData& CBlobData::operator=(const CBlobData& other) {
    if (this != &other) {
        // Exchange clears the flag and message, so they are copied after it.
        Exchange(other);
        m_IsValid = other.m_IsValid;
        m_ErrorMessage = other.m_ErrorMessage;
    }
    return *this;
}

CBlobData::~CBlobData() {
    ClearData();
}

void CBlobData::ClearData() {
    FreeBlock(m_hData);
    m_hData = nullptr;
    m_dwDataLength = 0;
    // A cleared blob counts as valid with no message.
    m_IsValid = 1;
    m_ErrorMessage.Empty();
}

void CBlobData::Exchange(const CBlobData& source) {
    if (&source == this)
        return;
    ClearData();
    HGLOBAL block = AllocBlock(source.m_dwDataLength);
    if (!block)
        return;  // no memory (or nothing to copy): empty, never a length without its bytes
    if (source.m_hData)
        std::memcpy(block, source.m_hData, source.m_dwDataLength);
    m_hData = block;
    m_dwDataLength = source.m_dwDataLength;
}

int CBlobData::LoadFile(const CString& path, CString* error) {
    CCommentCreater comment(error, "CBlobData::LoadFile");
    ClearData();
    try {
        CFile file(path, CFile::modeRead | CFile::typeBinary);
        const ULONGLONG size = file.GetLength();
        if (size > kMaxLength) {
            CString text;
            text.Format("Файл '%s' слишком велик для изображения бланка.", path.GetString());
            comment.CreateComment(text, 0);
            return 0;
        }
        const size_t length = size_t(size);
        HGLOBAL block = AllocBlock(length);
        // A zero-length file allocates nothing and still succeeds with an empty blob.
        if (length && !block) {
            comment.CreateComment("Недостаточно памяти для чтения файла.", 0);
            return 0;
        }
        size_t done = 0;
        // Reads run in pieces of at most kReadPiece, e.g. a 150 KiB file takes 64, 64 and 22 KiB;
        // a Read that returns 0 ends the loop early, and the length check below reports the short
        // read.
        while (done < length) {
            const UINT piece = UINT(std::min(length - done, kReadPiece));
            const UINT got = file.Read(static_cast<char*>(block) + done, piece);
            if (got == 0)
                break;
            done += got;
        }
        file.Close();
        if (done != length) {
            FreeBlock(block);
            CString text;
            text.Format("Файл '%s' прочитан не полностью.", path.GetString());
            comment.CreateComment(text, 0);
            return 0;
        }
        // The block becomes the blob's only after the whole file was read, so a failure leaves the
        // blob empty from ClearData.
        m_hData = block;
        m_dwDataLength = length;
        return 1;
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        ClearData();
        return 0;
    }
}

int CBlobData::SaveFile(const CString& path, CString* error) const {
    CCommentCreater comment(error, "CBlobData::SaveFile");
    std::string_view bytes;
    // An empty blob is saved as an empty file.
    if (m_hData && m_dwDataLength)
        bytes = std::string_view(static_cast<const char*>(m_hData), m_dwDataLength);
    CString saveError;
    if (!Platform::SaveFileAtomically(path, bytes, &saveError)) {
        comment.CreateComment(saveError, 0);
        return 0;
    }
    return 1;
}

CArchive& operator>>(CArchive& archive, CBlobData& blob) {
    QorDat::Internal::ReadRecord(
        archive, blob.m_IsValid, blob.m_ErrorMessage,
        [&] {
            // Each record starts from an empty blob, so a failed read never leaves the previous
            // data in place.
            blob.ClearData();
            DWORD length = 0;
            archive >> length;
            // The length comes from the file: it must be there before it is allocated.
            if (length > QorDat::Internal::ArchiveBytesLeft(archive))
                AfxThrowArchiveException(CArchiveException::endOfFile, archive.m_strFileName);
            HGLOBAL block = CLongBinary::AllocBlock(length);
            if (length && !block)
                throw new CMemoryException;
            // A short read frees the block before throwing, so only a fully read block is ever
            // stored.
            if (length && archive.Read(block, length) != length) {
                CLongBinary::FreeBlock(block);
                AfxThrowArchiveException(CArchiveException::endOfFile, archive.m_strFileName);
            }
            blob.m_hData = block;
            blob.m_dwDataLength = length;
        },
        [](ULONGLONG position, const CString&) {
            // The context uses only the record's start position, printed as eight hex digits.
            CString context;
            context.Format("[%08X]: Ошибка при чтении изображения бланка:", unsigned(position));
            return context;
        });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CBlobData& blob) {
    // The writer stores a DWORD length and then the bytes, the layout the reader expects; a blob
    // without a block writes length 0 and nothing else.
    const DWORD length = blob.m_hData ? DWORD(blob.m_dwDataLength) : 0;
    archive << length;
    if (length)
        archive.Write(blob.m_hData, length);
    return archive;
}

}  // namespace SCHEME
