#pragma once

// Where the program hands a file to the program the desktop opens its type with (the shell's
// "open"). Code asks the opener installed for the process (the desktop's unless a test installed
// its own double), so no test ever starts a program.
#include "CString.h"
#include "QorUtilExport.h"

namespace QorUtilLibrary {

/// Opens files with their default programs.
class QOR_UTIL_API IFileOpener {
public:
    virtual ~IFileOpener();
    /// Asks the desktop to `verb` ("open") the file at `path`; the file itself is never run.
    /// The launch result code: above 32 when the program was asked, else a code that
    /// UTIL::GetShellExecError explains.
    virtual int ShellOpen(const CString& verb, const CString& path) = 0;
};

/// Installs the process's opener (not owned) and returns the one installed before; null
/// restores the desktop's.
QOR_UTIL_API IFileOpener* SetFileOpener(IFileOpener* opener);
/// The installed opener, else the desktop's.
QOR_UTIL_API IFileOpener& GetFileOpener();

/// Opens the file with its default program through the installed opener: 1 when it was handed
/// over, else 0 and the failure's text in `error`.
QOR_UTIL_API int OpenWithDefaultProgram(const CString& path, CString& error);

}  // namespace QorUtilLibrary
