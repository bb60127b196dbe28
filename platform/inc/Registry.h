#pragma once

// The registry the system is written against, kept in files: one REGEDIT4 text file per root
// (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER) in code page 1251, in the folder named by
// QOR_REGISTRY_DIR or else "Quillet" under the XDG config folder. Every change re-reads the
// file and saves it atomically under an exclusive lock, so processes never lose each other's
// writes; every read sees the current file. Names compare without case (1251 table) and keep the
// case they were created with. The calls and their return codes are those of Windows.
#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
typedef LONG LSTATUS;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
struct _FILETIME;  // last-write times are not kept; the argument is accepted and left untouched

#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)(intptr_t)(int32_t)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)(intptr_t)(int32_t)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)(intptr_t)(int32_t)0x80000002)
#define HKEY_USERS ((HKEY)(uintptr_t)(intptr_t)(int32_t)0x80000003)

// Value types.
#define REG_NONE (0ul)
#define REG_SZ (1ul)
#define REG_EXPAND_SZ (2ul)
#define REG_BINARY (3ul)
#define REG_DWORD (4ul)
#define REG_DWORD_BIG_ENDIAN (5ul)
#define REG_LINK (6ul)
#define REG_MULTI_SZ (7ul)
#define REG_QWORD (11ul)

// Access rights of an open key.
#define KEY_QUERY_VALUE (0x0001)
#define KEY_SET_VALUE (0x0002)
#define KEY_CREATE_SUB_KEY (0x0004)
#define KEY_ENUMERATE_SUB_KEYS (0x0008)
#define KEY_NOTIFY (0x0010)
#define KEY_CREATE_LINK (0x0020)
#define KEY_WOW64_64KEY (0x0100)
#define KEY_WOW64_32KEY (0x0200)
#define KEY_READ (0x20019)
#define KEY_WRITE (0x20006)
#define KEY_EXECUTE (0x20019)
#define KEY_ALL_ACCESS (0xF003F)

// Creation options and dispositions. A volatile key is kept like any other: settings must not
// vanish with a restart.
#define REG_OPTION_NON_VOLATILE (0x00000000L)
#define REG_OPTION_VOLATILE (0x00000001L)
#define REG_CREATED_NEW_KEY (0x00000001L)
#define REG_OPENED_EXISTING_KEY (0x00000002L)

// Return codes, with the values Windows gives them.
#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009L
#endif
#ifndef ERROR_REGISTRY_IO_FAILED
#define ERROR_REGISTRY_IO_FAILED 1016L
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif

/// Opens an existing key below `key` (a null or empty `subKey` opens `key` again).
QOR_PLATFORM_API LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access,
                                      PHKEY result);
/// Opens a key below `key`, creating every missing key on the way; `disposition` (may be null)
/// tells REG_CREATED_NEW_KEY from REG_OPENED_EXISTING_KEY.
QOR_PLATFORM_API LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                                        DWORD options, REGSAM access, void* securityAttributes,
                                        PHKEY result, LPDWORD disposition);
QOR_PLATFORM_API LSTATUS RegCloseKey(HKEY key);
/// Reads a value (null or empty name: the default value). With a null `data` only the type and
/// size are given; a buffer smaller than the data gives ERROR_MORE_DATA and the size needed.
/// Sizes are those stored: a REG_SZ written with its terminating NUL reports it.
QOR_PLATFORM_API LSTATUS RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                         LPBYTE data, LPDWORD size);
/// Stores `size` bytes exactly as given, under `type`.
QOR_PLATFORM_API LSTATUS RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type,
                                       const BYTE* data, DWORD size);
QOR_PLATFORM_API LSTATUS RegDeleteValue(HKEY key, LPCSTR name);
/// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise), with its values.
QOR_PLATFORM_API LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey);
/// The name of subkey `index` (subkeys come in alphabetical order without case). `nameSize`
/// holds the buffer size in characters and receives the length without the NUL.
QOR_PLATFORM_API LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize,
                                      LPDWORD reserved, LPSTR keyClass, LPDWORD classSize,
                                      _FILETIME* lastWriteTime);
/// Name, type and data of value `index` (values come in the order they were created).
QOR_PLATFORM_API LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize,
                                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
/// Counts and longest names and data of a key; every out argument may be null.
QOR_PLATFORM_API LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classSize,
                                         LPDWORD reserved, LPDWORD subKeys, LPDWORD maxSubKeyLen,
                                         LPDWORD maxClassLen, LPDWORD values,
                                         LPDWORD maxValueNameLen, LPDWORD maxValueLen,
                                         LPDWORD securityDescriptorSize, _FILETIME* lastWriteTime);

namespace Platform {

/// Why the calling thread's last registry call failed when the files were at fault (a malformed
/// file, with its name and line; a file that cannot be read or saved); empty otherwise. Closing a
/// key leaves it as it was, so it can be read after closing the key of the failed call.
QOR_PLATFORM_API CString GetRegistryErrorText();

/// The folder of the registry files (UTF-8, as on disk).
QOR_PLATFORM_API std::string GetRegistryFolder();

}  // namespace Platform
