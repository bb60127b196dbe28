#pragma once

// Where the running program and its libraries lie, for the files the system keeps "beside the
// program" or beside a library. Results are code page 1251 with '/' separators; a folder has no
// trailing separator. An empty text means the place could not be found.
#include "CString.h"
#include "QorPlatformExport.h"

namespace Platform {

/// The full file name of the running program (from /proc/self/exe).
QOR_PLATFORM_API CString ProgramFilePath();
/// The folder of the running program.
QOR_PLATFORM_API CString ProgramFolder();
/// The full file name of the loaded library (or program) that holds `address`.
QOR_PLATFORM_API CString ModuleFilePath(const void* address);
/// The folder of the loaded library (or program) that holds `address`.
QOR_PLATFORM_API CString ModuleFolder(const void* address);
/// The full file name of an already loaded library, named as the system stores it ("QorDat",
/// "QorDat.dll" or "libQorDat.so"); empty when no such library is loaded in the process.
QOR_PLATFORM_API CString LoadedModuleFilePath(const CString& moduleName);
/// The folder part of a path: everything before its last '/' (or '\\'); empty when none.
QOR_PLATFORM_API CString FolderOf(const CString& path);

}  // namespace Platform
