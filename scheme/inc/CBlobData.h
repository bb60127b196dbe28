#pragma once

#include "CArchive.h"
#include "CData.h"
#include "CString.h"
#include "QorDatExport.h"

namespace SCHEME {

/// A block of bytes of any length (the picture file of a blank) that travels through the scheme
/// file, a disk file and a binary database column. Copies get their own block.
class QOR_DAT_API CBlobData : public CLongBinary {
public:
    CBlobData();
    CBlobData(const CBlobData& other);
    CBlobData& operator=(const CBlobData& other);
    ~CBlobData() override;

    /// Frees the bytes; the blob is empty and valid again.
    void ClearData();
    /// Makes this blob a copy of the source's bytes (the source stays as it is).
    void Exchange(const CBlobData& source);
    /// The whole file becomes the blob's data.
    int LoadFile(const CString& path, CString* error);
    /// The blob's data becomes the whole file, which is replaced only once it is written whole.
    int SaveFile(const CString& path, CString* error) const;

    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CBlobData& blob);

private:
    int m_IsValid = 1;
    CString m_ErrorMessage;
};

/// The record: the length as 32 bits, then the bytes. A record cut short is a read error.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CBlobData& blob);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CBlobData& blob);

}  // namespace SCHEME
