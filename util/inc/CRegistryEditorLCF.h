#pragma once

#include <memory>

#include "CString.h"
#include "QorUtilExport.h"
#include "Registry.h"

/// Reads and writes the values of one open registry key. Copies share the key, which closes when
/// the last of them lets it go.
class QOR_UTIL_API CRegistryEditorLCF {
public:
    CRegistryEditorLCF();
    CRegistryEditorLCF(const CRegistryEditorLCF& other);
    CRegistryEditorLCF& operator=(const CRegistryEditorLCF& other);
    virtual ~CRegistryEditorLCF();

    /// Opens `path` below `root` for writing (non-zero flag) or reading; 1 on success.
    int OpenRegistryPath(HKEY root, CString path, int forWriting);
    /// Lets the key go; always 1.
    int CloseRegistryPath();
    int CloseRegistryPathIfNeed();

    /// 1 when the value was read and is exactly 4 bytes; with no key open 1, value untouched.
    int ReadProfileInt(CString name, DWORD& value);
    /// The value's bytes as a text (up to a terminating NUL); with no key open 1 and empty.
    int ReadProfileString(CString name, CString& text);
    /// The value in a new[] block the caller delete[]s; 0 with nothing allocated on failure.
    int ReadProfileBinary(CString name, BYTE*& data, DWORD& size);

    /// Writes a number; 1 when a key is open.
    int WriteProfileInt(CString name, DWORD value);
    /// Writes a text without its terminating NUL; always 1.
    int WriteProfileString(CString name, CString text);
    int WriteProfileBinary(CString name, BYTE* data, int size);

private:
    HKEY Key() const { return m_key ? *m_key : nullptr; }

    std::shared_ptr<HKEY> m_key;
};

/// The first line of "Registry.str" beside the utility library; on failure an error box and the
/// empty text.
QOR_UTIL_API CString GetRegistrySection();
