#pragma once

// Where the program asks the operator for files and folders. Code that needs a path asks the
// chooser installed for the process (the Qt dialogs unless a test installed its own double), so
// the document and dialog logic runs without a window in tests.
#include <vector>

#include "CString.h"
#include "QorUtilExport.h"

namespace QorUtilLibrary {

/// What a file dialog is opened with. `filter` is written as pairs of a description and its
/// patterns ("B2P файлы (*.b2p)|*.b2p||"); `defaultExtension` (without the point) is added to
/// a name typed without one when saving.
struct FileChoice {
    CString title;
    CString folder;
    CString fileName;
    CString filter;
    CString defaultExtension;
};

/// Asks for paths; every call gives none when the operator cancels.
class QOR_UTIL_API IFileChooser {
public:
    virtual ~IFileChooser();
    /// An existing file.
    virtual CString OpenFile(const FileChoice& choice) = 0;
    /// Several existing files.
    virtual std::vector<CString> OpenFiles(const FileChoice& choice) = 0;
    /// A file to write; an existing one only after the operator agreed to replace it.
    virtual CString SaveFile(const FileChoice& choice) = 0;
    /// An existing folder.
    virtual CString Folder(const FileChoice& choice) = 0;
};

/// Installs the process's chooser (not owned) and returns the one installed before; null
/// restores the Qt dialogs.
QOR_UTIL_API IFileChooser* SetFileChooser(IFileChooser* chooser);
/// The installed chooser, else the Qt dialogs.
QOR_UTIL_API IFileChooser& GetFileChooser();

}  // namespace QorUtilLibrary
