#pragma once

// The file system calls of a safe save, behind one seam so that tests can fail any of them.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "CString.h"
#include "QorPlatformExport.h"
#include "SafeSave.h"

namespace QorPlatform::Internal {

/// POSIX calls as the safe save makes them; each returns what the call returns and sets errno.
class QOR_PLATFORM_API SafeSaveFileLayer {
public:
    virtual ~SafeSaveFileLayer();
    virtual int MakeTemp(char* pathTemplate);  // mkstemp with O_CLOEXEC, mode 0600
    virtual int StatPath(const char* path, struct stat* info);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Sync(int fd);
    /// Asks the kernel to start writing [offset, offset + size) to disk without waiting (a hint:
    /// the final Sync still decides whether the save succeeded).
    virtual void StartWriteback(int fd, off_t offset, off_t size);
    virtual int ChangeMode(int fd, mode_t mode);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int OpenFolder(const char* path);
};

/// Installs the layer the safe save uses (not owned); null restores the real one.
QOR_PLATFORM_API void SetSafeSaveFileLayer(SafeSaveFileLayer* layer);

/// A file name as the system passes it (1251, '\' or '/') made into an on-disk UTF-8 path.
QOR_PLATFORM_API std::string NativePath(const CString& path);

/// An on-disk UTF-8 path as messages show it (1251).
QOR_PLATFORM_API CString ShownPath(const std::string& nativePath);

/// Russian text of an errno value, for messages that name a file.
QOR_PLATFORM_API CString SystemErrorText(int error);

/// The safe save on an on-disk path; `systemError` receives the errno of the failing call (0 when
/// the writer gave up). A file that does not exist yet gets `newFileMode`, or what creating it
/// would give when that is 0; an existing file keeps its mode less what `keptModeMask` clears.
QOR_PLATFORM_API bool SaveNativeFileAtomically(const std::string& nativePath,
                                               const Platform::SafeSaveWriter& writer,
                                               CString* error, int* systemError = nullptr,
                                               unsigned newFileMode = 0,
                                               unsigned keptModeMask = 07777);

}  // namespace QorPlatform::Internal
