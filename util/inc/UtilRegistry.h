#pragma once

// Small registry helpers of the connection settings. A path is a key path and a value name
// joined by a backslash, relative to the root, split at its last backslash; a path without one
// names a value of the root key itself. Reads open keys for reading only; keys are created
// persistent.
#include "CString.h"
#include "QorUtilExport.h"
#include "Registry.h"
#include "WinTypes.h"

namespace Registry {

/// Data and type of a value in a new array (none for 0 bytes); 0 with null, 0, 0 on failure.
QOR_UTIL_API int GetValue(HKEY root, CString path, unsigned char*& buffer, DWORD& length,
                          DWORD& type);
/// A REG_BINARY value in a new array (the caller frees it with delete[]); other types give no
/// data. 1 whenever the value exists.
QOR_UTIL_API int GetValue(HKEY root, CString path, unsigned char*& buffer, DWORD& length);
/// A REG_DWORD value; other types read as 0. 1 whenever the value exists.
QOR_UTIL_API int GetValue(HKEY root, CString path, int& value);
QOR_UTIL_API int GetValue(HKEY root, CString path, long& value);
/// A REG_SZ value up to its first zero byte; other types read as empty. 1 whenever the value
/// exists.
QOR_UTIL_API int GetValue(HKEY root, CString path, CString& value);

/// Creates the missing keys of the path and writes the value; 1 when written.
QOR_UTIL_API int SetValue(HKEY root, CString path, const void* data, DWORD length, DWORD type);
QOR_UTIL_API int SetValue(HKEY root, CString path, int value);
QOR_UTIL_API int SetValue(HKEY root, CString path, long value);
QOR_UTIL_API int SetValue(HKEY root, CString path, const unsigned char* data, DWORD length);
/// REG_SZ holding the text's bytes without a terminating zero.
QOR_UTIL_API int SetValue(HKEY root, CString path, CString value);

}  // namespace Registry

/// The stored password's scrambling: each byte combined by exclusive or with the key's bytes in
/// turn. The key is the "password_key" option of the options file (11 printable characters by
/// default), the same for reading and writing.
namespace Crypter {

/// Scrambles `length` bytes into a new array (null for 0 bytes); always 1.
QOR_UTIL_API int Crypt(CString key, const unsigned char* data, DWORD length, unsigned char*& out,
                       DWORD& outLength);
/// The same as Crypt: scrambling twice gives the input back.
QOR_UTIL_API int Encrypt(CString key, const unsigned char* data, DWORD length, unsigned char*& out,
                         DWORD& outLength);
/// The scrambling key in use.
QOR_UTIL_API CString GetKey();

/// The unscrambled binary value; empty when missing or unreadable. Always 1.
QOR_UTIL_API int GetRegValue(HKEY root, CString path, CString& value);
/// The same from a binary entry of the application profile.
QOR_UTIL_API int GetRegValue(CString section, CString entry, CString& value);
/// Writes the value scrambled as REG_BINARY, readable by the owner only; 1 when written.
QOR_UTIL_API int SetRegValue(HKEY root, CString path, CString value);
/// The same into a binary entry of the application profile.
QOR_UTIL_API int SetRegValue(CString section, CString entry, CString value);

}  // namespace Crypter
