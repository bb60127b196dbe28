/*
 * A process-wide folder setting is kept behind a mutex. DefaultFolder copies the setting under the
 * lock; if it is empty, it uses the internet cache folder plus base's last name. It then writes
 * the path with '/' and one trailing '/' and creates the folder for its owner only, returning
 * empty on failure.
 */
#include "CObjectAppendix.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>

#include "CodePage.h"
#include "DIRFN.h"

namespace fs = std::filesystem;

namespace {

std::mutex& FolderLock() {
    static std::mutex lock;
    return lock;
}

CString& SetFolder() {
    static CString folder;
    return folder;
}

/// The last name of a folder path written with either separator.
CString LastName(CString path) {
    path.Replace('\\', '/');
    // For example, "C:\data\run\" gives "run", and a path with no separator comes back whole.
    while (!path.IsEmpty() && path[path.GetLength() - 1] == '/')
        path.Truncate(path.GetLength() - 1);
    return path.Mid(path.ReverseFind('/') + 1);
}

/// Creates the missing parents as usual and the folder itself for its owner only: what is shown
/// from it is personal data.
bool CreatePrivateFolder(const CString& folder) {
    CString native = folder;
    native.Replace('\\', '/');
    const fs::path path(CodePage::Cp1251ToUtf8(native.str()));
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return true;
    // A trailing '/' leaves no filename, so the parent is taken: "/c/run/" becomes "/c/run".
    const fs::path leaf = path.has_filename() ? path : path.parent_path();
    if (leaf.has_parent_path())
        fs::create_directories(leaf.parent_path(), ec);
    // EEXIST is accepted because another caller may create the folder first; the check below still
    // requires a directory.
    if (::mkdir(leaf.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return fs::is_directory(leaf, ec);
}

}  // namespace

CString CObjectAppendix::DefaultFolder(CString base) {
    CString folder;
    {
        std::lock_guard<std::mutex> hold(FolderLock());
        folder = SetFolder();
    }
    if (folder.IsEmpty()) {
        DIRFN::GetSpecialFolder(folder, CSIDL_INTERNET_CACHE);
        const CString name = LastName(base);
        if (!name.IsEmpty() && name != "." && name != "..")
            folder += "/" + name;
    }
    folder.Replace('\\', '/');
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/')
        folder += '/';
    return CreatePrivateFolder(folder) ? folder : CString();
}

void CObjectAppendix::SetDefaultFolder(const CString& folder) {
    std::lock_guard<std::mutex> hold(FolderLock());
    SetFolder() = folder;
}
