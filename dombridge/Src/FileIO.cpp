// Reading a whole file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "DomInternal.h"

namespace DomBridge::Internal {

// Opens the file with close-on-exec and reads it in 64 KiB chunks until end of file, so input
// whose reported size is wrong is still read whole; the size only reserves space. Returns 0 or an
// errno value, such as EISDIR for a directory. When open fails, `bytes` is left untouched.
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
        // An EINTR just retries the read; any other failure stops the loop with its errno, and
        // `bytes` keeps what was read so far.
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
