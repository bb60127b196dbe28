/*
 * Reads and writes one registry root as a text file in a per-user folder, coordinating access
 * through a separate .lock file with flock. Read takes a shared lock when the lock file exists and
 * then parses the file. Change creates the folder and lock file, takes an exclusive lock, parses
 * the file, runs the caller's edit, and saves through an atomic replace only when the edit reports
 * a change. A missing registry file reads as an empty tree. Permission and read-only errno values
 * become ERROR_ACCESS_DENIED, and all other failures become ERROR_REGISTRY_IO_FAILED.
 */
#include "RegistryFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "CodePage.h"
#include "Registry.h"
#include "RegistryFormat.h"
#include "SafeSaveFileLayer.h"

namespace QorPlatform::Internal {

namespace {

LONG IoFailure(int code) {
    return code == EACCES || code == EPERM || code == EROFS ? ERROR_ACCESS_DENIED
                                                            : ERROR_REGISTRY_IO_FAILED;
}

LONG Failure(CString* error, const char* format, const std::string& path, int code) {
    if (error)
        error->Format(format, ShownPath(path).GetString(), SystemErrorText(code).GetString());
    return IoFailure(code);
}

// Holds a flock on the lock file for the lifetime of the object.
class FileLock {
public:
    FileLock(const std::string& path, bool exclusive, bool create) {
        // The lock file is opened read-only because flock needs only a descriptor; the file's
        // contents are never used.
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        // The wait is retried when a signal interrupts it. Any other failure leaves Held false and
        // the errno in Error.
        while (::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR) {
                m_error = errno;
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~FileLock() {
        if (m_fd >= 0)
            ::close(m_fd);  // closing drops the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

// Creates the folder and its missing parents, private to the user.
int MakeFolders(const std::string& folder) {
    // Calls mkdir on each prefix that ends before a slash and then on the whole path, so "/a/b"
    // tries "/a" and then "/a/b"; folders that already exist are accepted.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/')
            continue;
        std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

}  // namespace

RegistryFile::RegistryFile(RegistryRoot root)
    : m_rootName(root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"),
      m_folder(Folder()),
      m_path(m_folder + "/" + m_rootName + ".reg") {}

std::string RegistryFile::Folder() {
    const char* dir = std::getenv("QOR_REGISTRY_DIR");
    // A set, non-empty override takes precedence over every other source.
    if (dir && *dir)
        return dir;
    std::string config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') {  // a relative value is to be ignored
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string homeDir = home && *home ? home : "";
        if (homeDir.empty()) {
            struct passwd pw {};
            struct passwd* found = nullptr;
            char buffer[4096];
            // Without HOME, the account database supplies the home folder; if that lookup also
            // fails, config becomes "/.config".
            if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found)
                homeDir = found->pw_dir;
        }
        config = homeDir + "/.config";
    }
    return config + "/Quillet";
}

LONG RegistryFile::Load(RegistryKeyNode& root, CString* error) const {
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file that does not exist yet reads as an empty registry, and root is left as the
        // caller passed it.
        if (errno == ENOENT)
            return ERROR_SUCCESS;
        return Failure(error, "Не удалось прочитать файл реестра '%s': %s.", m_path, errno);
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried, and the whole file is read before parsing.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int code = errno;
            ::close(fd);
            return Failure(error, "Не удалось прочитать файл реестра '%s': %s.", m_path, code);
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // A parse failure gives ERROR_BADDB, so Change returns before its edit runs and a damaged file
    // is never overwritten.
    if (!RegistryFormat::Parse(text, m_rootName, ShownPath(m_path), root, error))
        return ERROR_BADDB;
    return ERROR_SUCCESS;
}

LONG RegistryFile::Read(RegistryKeyNode& root, CString* error) const {
    // Without a lock file no writer has been here; the file is then absent or whole anyway,
    // since every save replaces it in one rename.
    FileLock lock(m_path + ".lock", false, false);
    if (!lock.Held() && lock.Error() != ENOENT)
        return Failure(error, "Не удалось заблокировать файл реестра '%s': %s.", m_path,
                       lock.Error());
    return Load(root, error);
}

LONG RegistryFile::Change(const std::function<LONG(RegistryKeyNode& root, bool& changed)>& edit,
                          CString* error) {
    // The folder must exist before the lock file inside it can be created.
    if (int code = MakeFolders(m_folder))
        return Failure(error, "Не удалось создать папку реестра для '%s': %s.", m_path, code);
    FileLock lock(m_path + ".lock", true, true);
    if (!lock.Held())
        return Failure(error, "Не удалось заблокировать файл реестра '%s': %s.", m_path,
                       lock.Error());
    RegistryKeyNode root;
    if (LONG code = Load(root, error))
        return code;
    bool changed = false;
    if (LONG code = edit(root, changed))
        return code;
    // An edit that changed nothing writes nothing, so the file's time and layout stay as they
    // were.
    if (!changed)
        return ERROR_SUCCESS;
    std::string text = RegistryFormat::Write(root, m_rootName);
    int systemError = 0;
    auto writer = [&text](Platform::SafeSaveSink& sink, CString*) { return sink.Write(text); };
    // Root files hold scrambled passwords: only their owner reads them, a file dropped in by hand
    // with wider rights included.
    if (!SaveNativeFileAtomically(m_path, writer, error, &systemError, 0600, 0600))
        return IoFailure(systemError);
    return ERROR_SUCCESS;
}

}  // namespace QorPlatform::Internal
