#pragma once

// The file chooser bound to Qt's own file dialog (not the desktop's), so that it looks and
// behaves the same everywhere and tests can drive it.
#include "IFileChooser.h"

namespace QorUtilLibrary {

/// Runs a modal QFileDialog over the active window. Without a QApplication (a program with no
/// windows) every call gives none.
class QOR_UTIL_API CQtFileChooser : public IFileChooser {
public:
    CString OpenFile(const FileChoice& choice) override;
    std::vector<CString> OpenFiles(const FileChoice& choice) override;
    CString SaveFile(const FileChoice& choice) override;
    CString Folder(const FileChoice& choice) override;
};

}  // namespace QorUtilLibrary
