// Whole files in and out; a save that fails at any point leaves the old file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "DomInternal.h"

namespace DomBridge::Internal {

int WriteFileAtomically(const std::string& diskPath, const std::string& bytes) {
    size_t slash = diskPath.rfind('/');
    std::string folder = slash == std::string::npos ? "." : diskPath.substr(0, slash ? slash : 1);
    std::string name = slash == std::string::npos ? diskPath : diskPath.substr(slash + 1);
    std::string temporary = folder + "/." + name + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    int error = 0;
    for (size_t done = 0; done < bytes.size() && !error;) {
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR)
            error = errno;
        else if (written > 0)
            done += static_cast<size_t>(written);
    }
    // A new file gets the mode a plain create would give it; a replaced one keeps its own.
    struct stat old;
    mode_t mode;
    if (stat(diskPath.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (!error && fchmod(fd, mode) != 0)
        error = errno;
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && rename(temporary.c_str(), diskPath.c_str()) != 0)
        error = errno;
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

int ReadWholeFile(const std::string& diskPath, std::string& bytes) {
    int fd = open(diskPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info;
    int error = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    bytes.clear();
    if (!error && S_ISREG(info.st_mode))
        bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    while (!error) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno != EINTR)
            error = errno;
        else if (got == 0)
            break;
        else if (got > 0)
            bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return error;
}

}  // namespace DomBridge::Internal
