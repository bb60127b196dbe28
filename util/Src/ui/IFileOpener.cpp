/*
 * Holds one replaceable file opener, falling back to a built-in one while none is installed
 * (null), and opens files with their default program through it.
 */
#include "IFileOpener.h"

#include <atomic>

#include "CQtFileOpener.h"
#include "UtilErrors.h"

namespace QorUtilLibrary {

namespace {

std::atomic<IFileOpener*> g_opener{nullptr};

}  // namespace

IFileOpener::~IFileOpener() = default;

IFileOpener* SetFileOpener(IFileOpener* opener) {
    return g_opener.exchange(opener);
}

IFileOpener& GetFileOpener() {
    static CQtFileOpener desktopOpener;
    IFileOpener* installed = g_opener.load();
    return installed ? *installed : desktopOpener;
}

int OpenWithDefaultProgram(const CString& path, CString& error) {
    // The opener's ShellOpen result is turned into the function's result and error text.
    return UTIL::GetShellExecError(GetFileOpener().ShellOpen("open", path), error);
}

}  // namespace QorUtilLibrary
