#pragma once

// The application profile as the framework keeps it in the registry: entry `entry` of section
// `section` is the value HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.
// The program sets the registry key once at start-up (from its options file); the profile name is
// the program's name unless set. An empty key or name adds no level to the path.
#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

namespace Profile {

QOR_PLATFORM_API void SetRegistryKey(const CString& key);
QOR_PLATFORM_API CString GetRegistryKey();
QOR_PLATFORM_API void SetProfileName(const CString& name);
/// The profile name set, or the name the program was started by.
QOR_PLATFORM_API CString GetProfileName();
/// "Software\<key>\<profile>\<section>", the path of a section below HKEY_CURRENT_USER.
QOR_PLATFORM_API CString GetSectionPath(const char* section);

/// A text entry; `defaultValue` (null: empty) when it is missing or not text.
QOR_PLATFORM_API CString GetProfileString(const char* section, const char* entry,
                                          const char* defaultValue = nullptr);
/// A number entry; `defaultValue` when it is missing or not a 32-bit number.
QOR_PLATFORM_API UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
/// A binary entry in a new array that the caller frees with delete[]; FALSE, with a null array and
/// size 0, when it is missing or not binary.
QOR_PLATFORM_API BOOL GetProfileBinary(const char* section, const char* entry, BYTE** data,
                                       UINT* size);

/// Writes a text entry with its terminating NUL. A null `value` deletes the entry, a null `entry`
/// the whole section.
QOR_PLATFORM_API BOOL WriteProfileString(const char* section, const char* entry, const char* value);
QOR_PLATFORM_API BOOL WriteProfileInt(const char* section, const char* entry, int value);
QOR_PLATFORM_API BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data,
                                         UINT size);

}  // namespace Profile
