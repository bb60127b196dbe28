#pragma once

// Where the attachment files of a loaded package live: a private folder (mode 0700) made on first
// use and removed with everything in it when the last package sharing it goes. Files stored in
// a package carry a bare name; anything else is refused, so no package can write outside it.
#include "CString.h"
#include "OwnedFolder.h"
#include "QorDatExport.h"

class CFile;

namespace QorDat::Internal {

class QOR_DAT_API AttachmentFolder {
public:
    AttachmentFolder() = default;
    AttachmentFolder(const AttachmentFolder&) = delete;
    AttachmentFolder& operator=(const AttachmentFolder&) = delete;

    /// Creates a new file for an attachment called `name` and opens it for writing in `file`;
    /// `path` receives its full path. A second file of the same name goes into a sub-folder of
    /// its own, so no attachment replaces another. False, with the reason in `error`, for a
    /// name that is not a bare file name or when the file cannot be made.
    bool CreateAttachment(const CString& name, CFile& file, CString& path, CString* error);

    /// The folder's path; empty until the first attachment was made.
    const CString& Path() const { return m_folder.Path(); }

private:
    bool Make(CString* error);

    QorUtil::OwnedFolder m_folder;
    unsigned m_subFolders = 0;
};

/// A name that can stand for a file in the folder: not empty, not "." or "..", without '/', '\'
/// or a NUL character.
QOR_DAT_API bool IsBareFileName(const CString& name);

}  // namespace QorDat::Internal
