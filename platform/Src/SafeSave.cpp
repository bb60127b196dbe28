/*
 * Saves a file by writing it to a temporary file beside the target, syncing it, setting its mode
 * and renaming it over the target, so the old contents stay until the new ones are complete on
 * disk. Every system call goes through the current SafeSaveFileLayer, which SetSafeSaveFileLayer
 * can replace. The caller's writer pushes bytes into a FileSink that buffers them and keeps the
 * first write error. A failure after the temporary file exists closes it where still open and
 * unlinks it before a Russian message and the errno are reported.
 */
#include "SafeSave.h"
#include "PathOnDisk.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CodePage.h"
#include "SafeSaveFileLayer.h"

namespace QorPlatform::Internal {

SafeSaveFileLayer::~SafeSaveFileLayer() = default;

// mkostemp replaces the trailing XXXXXX of the template in place, so the caller must read the
// generated name back from the buffer.
int SafeSaveFileLayer::MakeTemp(char* pathTemplate) {
    return ::mkostemp(pathTemplate, O_CLOEXEC);
}

int SafeSaveFileLayer::StatPath(const char* path, struct stat* info) {
    return ::stat(path, info);
}

ssize_t SafeSaveFileLayer::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int SafeSaveFileLayer::Sync(int fd) {
    return ::fsync(fd);
}

void SafeSaveFileLayer::StartWriteback(int fd, off_t offset, off_t size) {
    ::sync_file_range(fd, offset, size, SYNC_FILE_RANGE_WRITE);
}

int SafeSaveFileLayer::ChangeMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int SafeSaveFileLayer::Close(int fd) {
    return ::close(fd);
}

int SafeSaveFileLayer::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int SafeSaveFileLayer::Unlink(const char* path) {
    return ::unlink(path);
}

int SafeSaveFileLayer::OpenFolder(const char* path) {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

namespace {

SafeSaveFileLayer& RealLayer() {
    static SafeSaveFileLayer layer;
    return layer;
}

std::atomic<SafeSaveFileLayer*> g_layer{nullptr};

SafeSaveFileLayer& Layer() {
    SafeSaveFileLayer* layer = g_layer.load();
    return layer ? *layer : RealLayer();
}

// The process's umask without changing it (umask() would race with other threads).
mode_t CurrentUmask() {
    // Reads the "Umask:" line of /proc/self/status as octal; when the file cannot be opened or has
    // no such line, 022 is assumed.
    FILE* f = std::fopen("/proc/self/status", "re");
    mode_t mask = 022;
    if (!f)
        return mask;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        unsigned value = 0;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value & 0777);
            break;
        }
    }
    std::fclose(f);
    return mask;
}

CString Message(const char* format, const std::string& nativePath, int error) {
    CString text;
    text.Format(format, ShownPath(nativePath).GetString(), SystemErrorText(error).GetString());
    return text;
}

// Buffers the writer's output so that many small writes become few system calls.
class FileSink : public Platform::SafeSaveSink {
public:
    explicit FileSink(int fd) : m_fd(fd) { m_buffer.reserve(kBufferSize); }

    // Pieces gather up to 64 KiB. A piece that would overflow the buffer first flushes it, and a
    // piece of 64 KiB or more then goes straight to the file. Example: with 60 KiB buffered, a 10
    // KiB piece flushes the 60 KiB and keeps the 10 KiB; a 100 KiB piece flushes and is written
    // directly.
    bool Write(const void* data, size_t size) override {
        // The first error stays in m_error, and every later Write and Flush fails.
        if (m_error)
            return false;
        const char* bytes = static_cast<const char*>(data);
        if (m_buffer.size() + size > kBufferSize && !Flush())
            return false;
        if (size >= kBufferSize)
            return WriteAll(bytes, size);
        m_buffer.insert(m_buffer.end(), bytes, bytes + size);
        return true;
    }

    bool Flush() {
        if (m_error)
            return false;
        bool ok = WriteAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }

    int Error() const { return m_error; }

private:
    static constexpr size_t kBufferSize = 64 * 1024;
    static constexpr off_t kWritebackStep = 1024 * 1024;

    bool WriteAll(const char* data, size_t size) {
        while (size > 0) {
            // Loops over partial writes; EINTR retries, and a write returning 0 is recorded as
            // ENOSPC so m_error is never 0 after a failure.
            ssize_t n = Layer().Write(m_fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : ENOSPC;
                return false;
            }
            data += n;
            size -= static_cast<size_t>(n);
            m_written += n;
        }
        // A large file goes to disk while the rest is still being produced, so that the final
        // sync waits only for the tail.
        if (m_written - m_sent >= kWritebackStep) {
            // After at least 1 MiB has accumulated since the last hint, the range [m_sent,
            // m_written) is handed to writeback: with 64 KiB flushes, once every 16 flushes.
            Layer().StartWriteback(m_fd, m_sent, m_written - m_sent);
            m_sent = m_written;
        }
        return true;
    }

    int m_fd;
    int m_error = 0;
    off_t m_written = 0;
    off_t m_sent = 0;
    std::vector<char> m_buffer;
};

}  // namespace

CString ShownPath(const std::string& nativePath) {
    return CString(CodePage::Utf8ToCp1251(nativePath));
}

void SetSafeSaveFileLayer(SafeSaveFileLayer* layer) {
    g_layer.store(layer);
}

std::string NativePath(const CString& path) {
    return Platform::ToDiskPath(path.str());
}

CString SystemErrorText(int error) {
    switch (error) {
        case ENOSPC:
            return "на диске нет места";
        case EDQUOT:
            return "превышена дисковая квота";
        case EACCES:
        case EPERM:
            return "нет доступа";
        case EROFS:
            return "диск доступен только для чтения";
        case ENOENT:
        case ENOTDIR:
            return "путь не найден";
        case EISDIR:
            return "это папка";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case EIO:
            return "ошибка ввода-вывода";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        default: {
            CString text;
            text.Format("системная ошибка %d", error);
            return text;
        }
    }
}

bool SaveNativeFileAtomically(const std::string& nativePath, const Platform::SafeSaveWriter& writer,
                              CString* error, int* systemError, unsigned newFileMode,
                              unsigned keptModeMask) {
    auto fail = [&](CString text, int code) {
        if (error)
            *error = std::move(text);
        if (systemError)
            *systemError = code;
        return false;
    };
    if (nativePath.empty() || nativePath.back() == '/')
        return fail("Не задано имя сохраняемого файла.", EINVAL);

    // "/a/b.reg" gives folder "/a" and name "b.reg"; "b.reg" gives folder "."; "/b.reg" gives
    // folder "/".
    size_t slash = nativePath.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".")
                         : slash == 0               ? std::string("/")
                                                    : nativePath.substr(0, slash);
    std::string name = slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);

    // The new file takes the old one's permissions; a new file gets what creating it would give.
    mode_t mode = newFileMode ? static_cast<mode_t>(newFileMode) : 0666 & ~CurrentUmask();
    // With umask 022 a new file gets 0666 & ~022 = 0644. An existing file's mode replaces that:
    // with keptModeMask 0777, an old 04755 becomes 0755. Any stat error other than ENOENT ends the
    // save before a temporary file exists.
    struct stat old {};
    if (Layer().StatPath(nativePath.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return fail(Message("Не удалось сохранить файл '%s': %s.", nativePath, EISDIR), EISDIR);
        mode = old.st_mode & 07777 & keptModeMask;
    } else if (errno != ENOENT) {
        int code = errno;
        return fail(Message("Не удалось сохранить файл '%s': %s.", nativePath, code), code);
    }

    // Beside the target, so that the final rename stays on one file system.
    std::string tempPath =
        (slash == std::string::npos ? std::string() : folder + "/") + "." + name + ".XXXXXX";
    // mkostemp needs a writable, NUL-terminated template, so the path is copied; for "/a/b.reg"
    // the template is "/a/.b.reg.XXXXXX".
    std::vector<char> buffer(tempPath.begin(), tempPath.end());
    buffer.push_back('\0');
    int fd = Layer().MakeTemp(buffer.data());
    if (fd < 0) {
        int code = errno;
        return fail(Message("Не удалось создать временный файл для '%s': %s.", nativePath, code),
                    code);
    }
    tempPath.assign(buffer.data());

    // closeFile is false once Close has already been called on fd, whether or not it succeeded, so
    // the descriptor is not closed twice.
    auto abandon = [&](CString text, int code, bool closeFile) {
        if (closeFile)
            Layer().Close(fd);
        Layer().Unlink(tempPath.c_str());
        return fail(std::move(text), code);
    };

    FileSink sink(fd);
    CString writerError;
    bool produced = false;
    // A throwing writer still has its temporary file closed and removed before the exception goes
    // on to the caller.
    try {
        produced = writer(sink, &writerError);
    } catch (...) {
        Layer().Close(fd);
        Layer().Unlink(tempPath.c_str());
        throw;
    }
    // The flush runs even after the writer reported failure, so a system error from it or from
    // earlier writes wins and carries its errno. A writer failure alone is reported with code 0,
    // with the writer's text on a second line.
    bool flushed = sink.Flush();
    if (sink.Error())
        return abandon(Message("Ошибка записи файла '%s': %s.", nativePath, sink.Error()),
                       sink.Error(), true);
    if (!produced || !flushed) {
        CString text;
        text.Format("Не удалось подготовить данные файла '%s'.", ShownPath(nativePath).GetString());
        if (!writerError.IsEmpty())
            text += "\n" + writerError;
        return abandon(text, 0, true);
    }
    // The data are synced and the mode set before the rename, so the target name never points at
    // data not yet on disk or at a file with the temporary's 0600 mode.
    if (Layer().Sync(fd) != 0) {
        int code = errno;
        return abandon(Message("Ошибка записи файла '%s' на диск: %s.", nativePath, code), code,
                       true);
    }
    if (Layer().ChangeMode(fd, mode) != 0) {
        int code = errno;
        return abandon(
            Message("Не удалось установить права доступа файла '%s': %s.", nativePath, code), code,
            true);
    }
    // A failed close can mean lost data on network file systems, so it counts as a failed write.
    if (Layer().Close(fd) != 0) {
        int code = errno;
        return abandon(Message("Ошибка записи файла '%s': %s.", nativePath, code), code, false);
    }
    // On failure the old file is left as it was and only the temporary one is unlinked.
    if (Layer().Rename(tempPath.c_str(), nativePath.c_str()) != 0) {
        int code = errno;
        return abandon(Message("Не удалось заменить файл '%s': %s.", nativePath, code), code,
                       false);
    }

    // The rename is made durable by syncing the folder. The new contents are already in place
    // and the old ones gone, so a folder that cannot be synced (some file systems refuse) does
    // not turn the save into a failure.
    int folderFd = Layer().OpenFolder(folder.c_str());
    if (folderFd >= 0) {
        Layer().Sync(folderFd);
        Layer().Close(folderFd);
    }
    if (systemError)
        *systemError = 0;
    return true;
}

}  // namespace QorPlatform::Internal

namespace Platform {

SafeSaveSink::~SafeSaveSink() = default;

BOOL SaveFileAtomically(const CString& path, std::string_view bytes, CString* error) {
    return SaveFileAtomically(
        path, [bytes](SafeSaveSink& sink, CString*) { return sink.Write(bytes); }, error);
}

// Converts the 1251 path to its on-disk form and runs the save with the default modes and no errno
// out-parameter.
BOOL SaveFileAtomically(const CString& path, const SafeSaveWriter& writer, CString* error) {
    return QorPlatform::Internal::SaveNativeFileAtomically(QorPlatform::Internal::NativePath(path),
                                                           writer, error)
               ? TRUE
               : FALSE;
}

}  // namespace Platform
