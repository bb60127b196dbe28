/*
 * Folder and path helpers over std::filesystem for paths kept as code page 1251 text with '\'
 * separators. Each public call turns its CString into a disk path through DiskPath and reports
 * failures as Russian text, either through CCommentCreater or through an error string. Copy and
 * move both run CopyTree: it first refuses a target inside its source, then walks ListFolder's
 * name-sorted entries, recursing into real folders and copying files and links one by one, while a
 * process-wide ProgressState feeds a progress window. Delete, search and count walk the tree the
 * same way, and special folders come from QStandardPaths.
 */
#include "DIRFN.h"
#include "QtText.h"

#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <random>
#include <regex>
#include <system_error>

#include "CCommentCreater.h"
#include "DiskPath.h"
#include "Notifier.h"
#include "ProgressMessages.h"
#include "UtilText.h"

namespace fs = std::filesystem;
using QorUtil::Internal::DiskPath;
using QorUtil::Internal::FileNameOf;
using QorUtil::Internal::FromDisk;

namespace {

using QorUtil::Internal::FromQt;

// One progress state per process: the top-level copy or move sets it, its recursive calls
// report through it.
struct ProgressState {
    // Set only by a top-level copy or move that is given a window; null means no progress is sent.
    HWND window = nullptr;
    // Number of files matching "*.*" under the source, counted before the copy starts and sent as
    // the range.
    long total = 0;
    // Files copied so far, summed across all recursion levels.
    long done = 0;
};
ProgressState g_progress;

// Accepts either separator, since paths may mix '\' and '/'; an empty path has neither.
bool EndsWithSlash(const CString& path) {
    if (path.IsEmpty())
        return false;
    char last = path[path.GetLength() - 1];
    return last == '\\' || last == '/';
}

// A folder path as the file system wants it: no trailing separator (except the root).
fs::path DirPath(const CString& path) {
    // Goes through IOSlash with no slash, so "a\b\" and "a\b" name the same folder, and "/" stays
    // the root.
    return DiskPath(DIRFN::IOSlash(path, 0));
}

// One listed entry: the name as 1251 text, for building paths and sorting, and the disk path, for
// file calls.
struct Entry {
    CString name;
    fs::path path;
    bool folder;  // a real folder, not a link to one
};

// The entries of a folder, read before anything in it changes, in name order.
std::vector<Entry> ListFolder(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    // A read error ends the listing quietly, so the caller gets only the entries read until then;
    // an unreadable folder gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // symlink_status does not follow links, so a link to a folder counts as a file and no walk
        // ever passes through one.
        const bool isFolder = fs::is_directory(it->symlink_status(sec));
        entries.push_back({FileNameOf(it->path()), it->path(), isFolder});
    }
    // Sorted by CString comparison of the 1251 names, so walks, progress reports and the first
    // match found all run in a fixed order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

CString Lower(CString text) {
    text.MakeLower();
    return text;
}

// The listing masks of the system: '*' and '?', case ignored; "*.*" takes every name.
bool MatchMask(const char* mask, const char* name) {
    // At the end of the mask the match holds only if the name is used up too.
    if (!*mask)
        return !*name;
    // '*' tries every split of the rest of the name, from zero characters upward; e.g. "*.txt"
    // against "a.txt" fails when the rest is "a.txt" and matches when it is ".txt".
    if (*mask == '*') {
        for (const char* n = name;; ++n) {
            if (MatchMask(mask + 1, n))
                return true;
            if (!*n)
                return false;
        }
    }
    if (!*name)
        return false;
    // Letters are compared through CodePage::ToLower, so "A.TXT" matches "a.txt"; '?' takes any
    // one character but not the end of the name.
    if (*mask != '?' && CodePage::ToLower(*mask) != CodePage::ToLower(*name))
        return false;
    return MatchMask(mask + 1, name + 1);
}

bool MatchesMask(const CString& mask, const CString& name) {
    // These shortcuts also let a name without a dot pass, which MatchMask would refuse for "*.*".
    if (mask == "*.*" || mask == "*" || mask.IsEmpty())
        return true;
    return MatchMask(mask, name);
}

void AddOwnerRights(const fs::path& path, fs::perms rights) {
    std::error_code ec;
    // Errors are ignored: a file whose rights cannot change is left for the following remove or
    // copy to fail on.
    fs::permissions(path, rights, fs::perm_options::add, ec);
}

// The folders that creating `folder` would add, deepest first, so a refused copy can take them
// away again.
std::vector<fs::path> MissingFolders(fs::path folder) {
    std::vector<fs::path> missing;
    std::error_code ec;
    // Walks up until it reaches a path that exists, even as a broken link; e.g. creating a/b/c
    // with only a present gives {a/b/c, a/b}.
    while (!folder.empty() && !fs::exists(fs::symlink_status(folder, ec))) {
        missing.push_back(folder);
        fs::path parent = folder.parent_path();
        // parent_path of a root is the root itself, which would otherwise loop forever.
        if (parent == folder)
            break;
        folder = parent;
    }
    return missing;
}

void RemoveFolders(const std::vector<fs::path>& folders) {
    std::error_code ec;
    for (const auto& f : folders)
        fs::remove(f, ec);  // only empty ones go
}

// Copies the tree under source into target, or with move copies it and then deletes the source;
// returns 1, or 0 with the error added to error. Flag bit 1 overwrites existing files and replaces
// links, bit 2 first gives existing target files owner read and write, and bit 8 lets the source
// be deleted with rights added. Only the outermost call gets progress.
int CopyTree(CString source, CString target, long flags, HWND progress, CString* error, bool move) {
    CCommentCreater cc(error, move ? "::RenameDirectory" : "::CopyDirectory");
    // Both paths end in a separator, so entry names can be appended directly.
    source = DIRFN::IOSlash(source, 1);
    target = DIRFN::IOSlash(target, 1);
    if (!DIRFN::IsDirectoryExist(source)) {
        cc.AddError("Директория '" + source + "' не существует.");
        cc.AddError("Ошибка проверки существования исходной директории.");
        return 0;
    }
    // Taken before creating, to know what to take away if the copy is refused later.
    const std::vector<fs::path> created = MissingFolders(DirPath(target));
    if (!DIRFN::CreateDirectoryA(target, error)) {
        RemoveFolders(created);
        cc.AddError("Ошибка создания целевой директории.");
        return 0;
    }

    // Self-copy test: a fresh folder in the target that shows up below the source means the
    // target lies inside the source.
    const CString probeName = UTIL::GenerateRandomString(50);
    // The probe's random name makes a match in the source come from this probe rather than from a
    // folder already there.
    const CString probe = target + probeName;
    std::error_code ec;
    if (!fs::create_directory(DiskPath(probe), ec) || ec) {
        RemoveFolders(created);
        cc.AddError("Ошибка создания временой директории.");
        return 0;
    }
    int found = 0;
    // Searches every level of the source, ignoring case; found stays 0 when the target lies
    // elsewhere.
    const int searched = DIRFN::FindDirectory(source, probeName, found, 1, error);
    // The probe goes whether or not the search worked; error gets this call's messages only when
    // the search succeeded, so a search failure is what gets reported.
    const int removed = DIRFN::DeleteDirectory(probe, 1, searched ? error : nullptr);
    if (!searched) {
        RemoveFolders(created);
        cc.AddError("Ошибка поиска временной директории.");
        return 0;
    }
    if (!removed) {
        cc.AddError("Ошибка удаления временной директории.");
        return 0;
    }
    if (found) {
        RemoveFolders(created);
        cc.AddError(
            (move ? "Нельзя переименовать директорию '" : "Нельзя скопировать директорию '") +
            source + "' саму в себя.");
        return 0;
    }

    // Resets the shared state on every return of the outermost call, so a later copy without a
    // window sends nothing.
    struct ClearOnExit {
        bool owner;
        ~ClearOnExit() {
            if (owner)
                g_progress = ProgressState();
        }
    } clear{progress != nullptr};
    if (progress) {
        g_progress = ProgressState{progress, 0, 0};
        // Files in subfolders are counted too, which matches what done reaches once every
        // recursive call has reported.
        if (!DIRFN::GetFileAmountInDirectory(source, g_progress.total, "*.*", 1, error)) {
            cc.AddError("Ошибка подсчета количества файлов в директории.");
            return 0;
        }
    }

    // Folders recurse with null progress, so g_progress stays the one set above; a failure
    // anywhere stops the whole copy and leaves what was already copied.
    for (const Entry& entry : ListFolder(DirPath(source))) {
        if (entry.folder) {
            if (!CopyTree(source + entry.name, target + entry.name, flags, nullptr, error, move))
                return 0;
            continue;
        }
        const fs::path to = DiskPath(target + entry.name);
        const fs::file_status toStatus = fs::symlink_status(to, ec);
        const bool toExists = fs::exists(toStatus);
        // Bit 2: a read-only file in the target would refuse the overwrite; links are skipped,
        // since their rights would land on what they point to.
        if ((flags & 2) && toExists && !fs::is_symlink(toStatus))
            AddOwnerRights(to, fs::perms::owner_read | fs::perms::owner_write);
        bool copied = false;
        const fs::file_status fromStatus = fs::symlink_status(entry.path, ec);
        // Links are copied as links, and a link in the target is replaced, never written through.
        if (toExists && (flags & 1) && (fs::is_symlink(fromStatus) || fs::is_symlink(toStatus)))
            fs::remove(to, ec);
        // copy_symlink cannot overwrite, hence the remove above; without bit 1 an existing name
        // makes it fail.
        if (fs::is_symlink(fromStatus)) {
            ec.clear();
            fs::copy_symlink(entry.path, to, ec);
            copied = !ec;
        } else {
            ec.clear();
            // Without bit 1 an existing target makes copy_file fail with an error, which stops the
            // copy.
            copied = fs::copy_file(entry.path, to,
                                   (flags & 1) ? fs::copy_options::overwrite_existing
                                               : fs::copy_options::none,
                                   ec) &&
                     !ec;
        }
        if (!copied) {
            cc.AddError((move ? "Ошибка переименования файла '" : "Ошибка копирования файла '") +
                        source + entry.name + "'.");
            return 0;
        }
        if (g_progress.window) {
            ++g_progress.done;
            PROGRESS_DATA data;
            data.title = move ? "Перемещение файлов" : "Копирование файлов";
            data.range = static_cast<int32_t>(g_progress.total);
            data.position = static_cast<int32_t>(g_progress.done);
            data.text = source + entry.name;
            // SendMessage waits until the window has handled the message, so a pointer to the
            // local data is enough.
            SendMessage(g_progress.window, WM_PROGRESS_DATA, 0, reinterpret_cast<LPARAM>(&data));
        }
    }

    // A folder's rights are copied after its files, so a source without owner write does not stop
    // files from being written into the target.
    const fs::file_status sourceStatus = fs::status(DirPath(source), ec);
    if (!ec)
        fs::permissions(DirPath(target), sourceStatus.permissions(), ec);
    // Runs only after every file and subfolder has been copied; each recursive call has already
    // deleted its own subfolder.
    if (move && !DIRFN::DeleteDirectory(source, (flags & 8) ? 1 : 0, error)) {
        cc.AddError("Ошибка удаления исходной директории.");
        return 0;
    }
    return 1;
}

// Maps Windows CSIDL folder codes onto QStandardPaths, and any code not listed gives the home
// folder; Qt's path comes back as UTF-8 text.
fs::path SpecialLocation(long csidl) {
    QStandardPaths::StandardLocation location = QStandardPaths::HomeLocation;
    switch (csidl) {
        case CSIDL_PERSONAL:
            location = QStandardPaths::DocumentsLocation;
            break;
        case CSIDL_DESKTOP:
        case CSIDL_DESKTOPDIRECTORY:
            location = QStandardPaths::DesktopLocation;
            break;
        case CSIDL_MYMUSIC:
            location = QStandardPaths::MusicLocation;
            break;
        case CSIDL_MYVIDEO:
            location = QStandardPaths::MoviesLocation;
            break;
        case CSIDL_MYPICTURES:
            location = QStandardPaths::PicturesLocation;
            break;
        case CSIDL_APPDATA:  // where the logger puts its folders too
        case CSIDL_LOCAL_APPDATA:
        case CSIDL_COMMON_APPDATA:
            location = QStandardPaths::GenericDataLocation;
            break;
        case CSIDL_INTERNET_CACHE:
            location = QStandardPaths::GenericCacheLocation;
            break;
        default:
            break;
    }
    return fs::path(QStandardPaths::writableLocation(location).toStdString());
}

}  // namespace

// A nonzero with_slash makes the path always end in a separator, adding '\' only when neither kind
// is there; e.g. "data" gives "data\" and "" gives ".\". Zero drops one trailing separator, so
// "data\" gives "data".
CString DIRFN::IOSlash(CString path, int with_slash) {
    if (with_slash) {
        if (path.IsEmpty())
            return ".\\";
        if (!EndsWithSlash(path))
            path += '\\';
        return path;
    }
    if (path.IsEmpty())
        return ".";
    // The root keeps its slash: without it the path would name the working folder.
    if (EndsWithSlash(path) && path != "/")
        path.Truncate(path.GetLength() - 1);
    return path;
}

// Errors, such as missing rights, count as no folder.
int DIRFN::IsDirectoryExist(CString path) {
    std::error_code ec;
    return fs::is_directory(DirPath(path), ec) ? 1 : 0;
}

bool DIRFN::IsFileExists(const CString& path) {
    std::error_code ec;
    return fs::exists(DiskPath(path), ec);
}

CString DIRFN::GetCWD() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? CString() : FromDisk(cwd);
}

// Drive letters have no meaning here, so "D:\x" is refused with a message naming the drive instead
// of being tried as a relative path.
bool DIRFN::ChangeCWD(const char* path, CString& error) {
    CString p(path);
    if (p.GetLength() >= 2 && p[1] == ':' && CodePage::IsAlpha(p[0])) {
        error = CString("Не могу переключиться на диск ") + p[0];
        return false;
    }
    std::error_code ec;
    fs::current_path(DiskPath(p), ec);
    if (ec) {
        error = "Не могу сменить директорию на " + p;
        return false;
    }
    return true;
}

// Returns true when a file can be created in the working folder and false when it cannot; the file
// is removed again.
bool DIRFN::AdminRightsNeeded() {
    const fs::path check = fs::path("Check file to detect rights");
    {
        std::ofstream file(check, std::ios::binary);
        if (!file)
            return false;
    }
    std::error_code ec;
    fs::remove(check, ec);
    return true;
}

// The result of create_directories is ignored: success is judged by whether the folder exists
// afterwards, so an existing folder also returns 1.
int DIRFN::CreateDirectoryA(CString path, CString* error) {
    CCommentCreater cc(error, "::CreateDirectory");
    path = IOSlash(path, 1);
    std::error_code ec;
    fs::create_directories(DirPath(path), ec);
    if (!fs::is_directory(DirPath(path), ec)) {
        cc.AddError("Ошибка создания директории '" + path + "'.");
        return 0;
    }
    return 1;
}

bool DIRFN::CreateDirWithCheck(const CString& path) {
    return IsDirectoryExist(path) || CreateDirectoryA(path, nullptr);
}

// With create false, an absent folder returns false and leaves error untouched unless the check
// itself failed.
bool DIRFN::CheckDirAndCreate(CString path, CString& error, bool create) {
    std::error_code ec;
    if (fs::is_directory(DirPath(path), ec))
        return true;
    if (!create) {
        if (ec)
            error = CString(CodePage::Utf8ToCp1251(ec.message()));
        return false;
    }
    fs::create_directories(DirPath(path), ec);
    // A path that is still not a folder but has no error code gets a not-a-directory message.
    if (ec || !fs::is_directory(DirPath(path))) {
        error = CString(CodePage::Utf8ToCp1251(
            (ec ? ec : std::make_error_code(std::errc::not_a_directory)).message()));
        return false;
    }
    return true;
}

// Builds Documents\QRO\<year>\<name>, creating each level; a year of -1 takes the current local
// year, and a null name adds an empty last part.
bool DIRFN::CreateBaseDir(const char* name, int year, CString& path, CString& error) {
    path = GetMyDocumentPath();
    if (path.IsEmpty()) {
        error = "Нет Моих документов";
        return false;
    }
    if (year == -1) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        year = local.tm_year + 1900;
    }
    CString part;
    path += "\\QRO";
    if (!CheckDirAndCreate(path, error, true))
        return false;
    part.Format("\\%d", year);
    path += part;
    if (!CheckDirAndCreate(path, error, true))
        return false;
    part.Format("\\%s", name ? name : "");
    path += part;
    return CheckDirAndCreate(path, error, true);
}

// Removes the whole tree bottom-up; normal_attributes gives the owner rights first, so read-only
// items can go. The first failure stops the removal and leaves the rest in place.
int DIRFN::DeleteDirectory(CString path, int normal_attributes, CString* error) {
    CCommentCreater cc(error, "::DeleteDirectory");
    path = IOSlash(path, 1);
    const fs::path folder = DirPath(path);
    std::error_code ec;
    // is_directory follows links, so a link to a folder passes here and is handled below.
    if (!fs::is_directory(folder, ec)) {
        cc.AddError("Директория '" + path + "' не существует.");
        return 0;
    }
    // A link to a folder goes by itself: what it points to is not part of this tree.
    if (fs::is_symlink(fs::symlink_status(folder, ec))) {
        if (!fs::remove(folder, ec) || ec) {
            cc.AddError("Ошибка удаления директории '" + path + "'.");
            return 0;
        }
        return 1;
    }
    if (normal_attributes)
        AddOwnerRights(folder, fs::perms::owner_all);
    for (const Entry& entry : ListFolder(folder)) {
        if (entry.folder) {
            // entry.folder is true only for real folders, so links to folders are removed as links
            // below.
            if (!DeleteDirectory(path + entry.name, normal_attributes, error))
                return 0;
            continue;
        }
        // A link goes, its target stays.
        if (normal_attributes && !fs::is_symlink(fs::symlink_status(entry.path, ec)))
            AddOwnerRights(entry.path, fs::perms::owner_read | fs::perms::owner_write);
        if (!fs::remove(entry.path, ec) || ec) {
            cc.AddError("Ошибка удаления файла '" + path + entry.name + "'.");
            return 0;
        }
    }
    if (!fs::remove(folder, ec) || ec) {
        cc.AddError("Ошибка удаления директории '" + path + "'.");
        return 0;
    }
    return 1;
}

// Returns 0 only on errors; found tells whether a folder named name exists, case ignored. The
// search goes depth-first in name order and stops at the first match.
int DIRFN::FindDirectory(CString root, CString name, int& found, int recursive, CString* error) {
    CCommentCreater cc(error, "::FindDirectory");
    found = 0;
    if (!IsDirectoryExist(root)) {
        cc.AddError("Директория '" + root + "' не существует.");
        return 0;
    }
    root = IOSlash(root, 1);
    // MakeLower on both sides makes the comparison ignore case.
    const CString wanted = Lower(name);
    for (const Entry& entry : ListFolder(DirPath(root))) {
        if (!entry.folder)
            continue;
        if (Lower(entry.name) == wanted) {
            found = 1;
            return 1;
        }
        if (recursive) {
            if (!FindDirectory(root + entry.name, name, found, recursive, error))
                return 0;
            if (found)
                return 1;
        }
    }
    return 1;
}

// Counts files matching mask. Folders are checked against the mask too, so with "*.txt" a
// subfolder is searched only if its own name matches.
int DIRFN::GetFileAmountInDirectory(CString folder, long& count, CString mask, int recursive,
                                    CString* error) {
    CCommentCreater cc(error, "::GetFileAmountInDirectory");
    count = 0;
    if (!IsDirectoryExist(folder)) {
        cc.AddError("Директория '" + folder + "' не существует.");
        return 0;
    }
    folder = IOSlash(folder, 1);
    for (const Entry& entry : ListFolder(DirPath(folder))) {
        if (!MatchesMask(mask, entry.name))
            continue;
        if (!entry.folder) {
            ++count;
        } else if (recursive) {
            long below = 0;
            if (!GetFileAmountInDirectory(folder + entry.name, below, mask, recursive, error))
                return 0;
            count += below;
        }
    }
    return 1;
}

int DIRFN::CopyDirectory(CString source, CString target, long flags, HWND progress,
                         CString* error) {
    return CopyTree(source, target, flags, progress, error, false);
}

int DIRFN::RenameDirectory(CString source, CString target, long flags, HWND progress,
                           CString* error) {
    return CopyTree(source, target, flags, progress, error, true);
}

// Creates the documents folder when it is missing; an empty result means there is no location or
// no folder.
CString DIRFN::GetMyDocumentPath() {
    const fs::path documents = SpecialLocation(CSIDL_PERSONAL);
    std::error_code ec;
    if (documents.empty() ||
        (!fs::is_directory(documents, ec) && !fs::create_directories(documents, ec)))
        return CString();
    // Qt's UTF-8 path is converted to 1251 for the callers.
    return CString(CodePage::Utf8ToCp1251(documents.string()));
}

CString DIRFN::GetTemporaryPath() {
    CString path = FromQt(QDir::tempPath());
    if (!EndsWithSlash(path))
        path += '/';
    return path;
}

// -1 selects the temporary folder. The result is always 1, so a failed create or an empty location
// shows only in path.
int DIRFN::GetSpecialFolder(CString& path, long csidl) {
    if (csidl == -1) {
        path = GetTemporaryPath();
        return 1;
    }
    const fs::path folder = SpecialLocation(csidl);
    std::error_code ec;
    if (!folder.empty())
        fs::create_directories(folder, ec);
    path = CString(CodePage::Utf8ToCp1251(folder.string()));
    return 1;
}

// Builds <special folder>\<sub_path>\<length random characters> without creating or checking it.
int DIRFN::GetRandomDirectory(CString& path, CString sub_path, unsigned int length, long csidl) {
    static const char kChars[] =
        "0123456789_~!@#$%^()[]ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetSpecialFolder(path, csidl);
    if (!EndsWithSlash(path))
        path += '\\';
    path += sub_path;
    if (!EndsWithSlash(path))
        path += '\\';
    // Seeded from the clock at each call, finely enough that two calls in a row differ.
    std::mt19937 generator(static_cast<unsigned>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    // The upper bound leaves out the string's closing null.
    std::uniform_int_distribution<size_t> pick(0, sizeof(kChars) - 2);
    for (unsigned i = 0; i < length; ++i)
        path += kChars[pick(generator)];
    return 1;
}

int DIRFN::GetRandomFileName(CString&, CString, unsigned int, long) {
    return 0;
}

// is_regular_file follows links, so links to files are listed and folders are not.
std::vector<CString> DIRFN::FileList(const CString& folder, bool names_only) {
    std::vector<CString> files;
    const CString base = IOSlash(folder, 1);
    std::error_code ec;
    for (const Entry& entry : ListFolder(DirPath(folder)))
        if (fs::is_regular_file(entry.path, ec))
            files.push_back(names_only ? entry.name : base + entry.name);
    return files;
}

std::vector<CString> DIRFN::FileListSelect(const CString& folder, const CString& pattern,
                                           bool names_only) {
    std::vector<CString> files;
    try {
        // The pattern must match the whole path base + name, not the name alone; a bad pattern
        // gives an empty list.
        const std::regex expression(pattern.str(), std::regex::ECMAScript);
        const CString base = IOSlash(folder, 1);
        std::error_code ec;
        for (const Entry& entry : ListFolder(DirPath(folder)))
            if (fs::is_regular_file(entry.path, ec) &&
                std::regex_match((base + entry.name).str(), expression))
                files.push_back(names_only ? entry.name : base + entry.name);
    } catch (const std::regex_error&) {
        files.clear();
    }
    return files;
}
