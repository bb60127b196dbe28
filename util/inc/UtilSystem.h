#pragma once

// Operating-system services for the hosts: clipboard, shortcuts, version names, registry values
// with error texts, process conditions and the memory status.
#include "CString.h"
#include "MessageTarget.h"
#include "QorUtilExport.h"
#include "Registry.h"
#include "WinTypes.h"

namespace UTIL {

/// Puts the text on the clipboard (an empty text changes nothing); failures are shown in a
/// message box. Needs the program's QGuiApplication.
QOR_UTIL_API void CopyToClipboard(HWND owner, CString text);

/// Writes a desktop entry at `link` (a ".lnk" ending becomes ".desktop") that opens `target`.
QOR_UTIL_API int CreateShortcut(CString target, CString link, CString description, CString* error);

/// The product version "a.b.c.d" of a program or library of this system; empty for any other
/// file, since executables here carry no version resource.
QOR_UTIL_API CString GetAppVerInfo(const char* path);

/// Empty: no office suite is known here.
QOR_UTIL_API CString GetOfficeVersionName();

/// The operating system's name as /etc/os-release gives it; empty when it cannot be read.
QOR_UTIL_API CString GetWindowsVersionName();

/// Reads a value; `path` is the key and, after its last backslash, the value's name. `data`
/// (freed by the caller with delete[]) is null for an empty value.
QOR_UTIL_API int GetRegistryKeyValue(HKEY root, CString path, unsigned char*& data,
                                     unsigned long& size, unsigned long& type, CString* error);
/// Reads a REG_DWORD value.
QOR_UTIL_API int GetRegistryKeyValue(HKEY root, CString path, long& value, CString* error);
QOR_UTIL_API int GetRegistryKeyValue(HKEY root, CString path, int& value, CString* error);
/// Reads a REG_SZ value, up to its first zero byte.
QOR_UTIL_API int GetRegistryKeyValue(HKEY root, CString path, CString& value, CString* error);

/// Writes a value, creating its key when needed.
QOR_UTIL_API int SetRegistryKeyValue(HKEY root, CString path, unsigned char* data,
                                     unsigned long size, unsigned long type, CString* error);
/// Writes a REG_DWORD value.
QOR_UTIL_API int SetRegistryKeyValue(HKEY root, CString path, long value, CString* error);
QOR_UTIL_API int SetRegistryKeyValue(HKEY root, CString path, int value, CString* error);
/// Writes a REG_SZ value without a terminating zero.
QOR_UTIL_API int SetRegistryKeyValue(HKEY root, CString path, CString value, CString* error);

/// Would end the newest spreadsheet process this program started. No such process can be
/// started here, so it ends nothing and says so on the diagnostic output.
QOR_UTIL_API void KillLatestExcel();

/// The name of a processing condition code; the code itself ("%d") when it has none.
QOR_UTIL_API CString GetProcessConditionName(long code);

/// Fills `current` (may be null) with the memory status and writes a table of it to the program's
/// log at the debug level (a line of the log a line of the table), with the change since
/// `earlier` when given, under `title` when given.
QOR_UTIL_API void DumpMemoryStatus(MEMORYSTATUSEX* current, MEMORYSTATUSEX* earlier,
                                   const char* title);

}  // namespace UTIL
