#pragma once

// The opener bound to the desktop: QDesktopServices, which hands the file to xdg-open.
#include "IFileOpener.h"

namespace QorUtilLibrary {

/// Hands an existing, readable, non-executable file to the desktop's program for its type.
/// Only "open" is known; an executable file is refused (a stored file must not become a
/// program the operator starts with a double click). Without a QGuiApplication nothing can be
/// opened.
class QOR_UTIL_API CQtFileOpener : public IFileOpener {
public:
    int ShellOpen(const CString& verb, const CString& path) override;
};

}  // namespace QorUtilLibrary
