/*
 * Wraps a POSIX file descriptor behind the CFile interface: open modes map to open flags, reads
 * and writes loop until done, and errno values become CFileException causes. m_nMoves counts the
 * Write and Seek calls, so a CArchive can tell whether the file was moved under it. Paths given by
 * callers go through Platform::ToDiskPath before reaching the system, while messages keep the
 * caller's form of the name.
 */
#include "CFile.h"
#include "PathOnDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CFileException.h"
#include "CodePage.h"

namespace {

// Linux says ENOENT both for a missing file and for a missing folder on its way; the framework
// told them apart (file not found / path not found), and so do its callers' messages.
int OpenErrorCause(int e, const std::string& diskPath) {
    // For ENOENT the parent folder is checked: if it is missing or not a folder the cause is
    // badPath, and otherwise the ENOENT mapping gives fileNotFound.
    if (e == ENOENT) {
        // Example: for "a/b/c.txt" the parent is "a/b/"; a name with no slash is checked against
        // ".".
        std::string::size_type slash = diskPath.find_last_of('/');
        std::string parent = slash == std::string::npos ? "." : diskPath.substr(0, slash + 1);
        struct stat st;
        if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return CFileException::badPath;
    }
    return CFileException::ErrnoToException(e);
}

// The cause is judged from the disk path, while the message uses the caller's name.
[[noreturn]] void ThrowForPath(int e, const std::string& diskPath, const CString& name) {
    throw new CFileException(OpenErrorCause(e, diskPath), e, name);
}

void FillStatus(const struct stat& st, const CString& name, CFileStatus& status) {
    status.m_ctime = CTime(st.st_ctime);
    status.m_mtime = CTime(st.st_mtime);
    status.m_atime = CTime(st.st_atime);
    status.m_size = static_cast<ULONGLONG>(st.st_size);
    // Every status carries normal, with directory and readOnly added as the mode bits show;
    // readOnly depends only on the owner's write bit.
    status.m_attribute = CFile::normal;
    if (S_ISDIR(st.st_mode))
        status.m_attribute |= CFile::directory;
    if (!(st.st_mode & S_IWUSR))
        status.m_attribute |= CFile::readOnly;
    // snprintf cuts off a name too long for m_szFullName and still terminates it.
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", name.GetString());
}

}  // namespace

// Starts closed, with nothing to close on destruction.
CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Open only fills the local exception, so a copy is thrown on the heap to follow the
// pointer-throwing convention.
CFile::CFile(LPCTSTR fileName, UINT openFlags) : CFile() {
    CFileException e;
    if (!Open(fileName, openFlags, &e))
        throw new CFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Only a descriptor opened by Open is closed; failures are ignored because a destructor must not
// throw.
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        CloseHandle(false);
}

std::string CFile::DiskPath(const CString& path) {
    return Platform::ToDiskPath(path.str());
}

// EBADF with a closed handle falls through to the usual mapping, invalidFile.
void CFile::ThrowErrno(int errnoValue) const {
    // An open descriptor refuses the direction it was not opened for with EBADF; the framework
    // called that access denied, not an invalid file.
    if (errnoValue == EBADF && m_hFile != hFileNull)
        throw new CFileException(CFileException::accessDenied, errnoValue, m_strFileName);
    CFileException::ThrowErrno(errnoValue, m_strFileName);
}

// Reopening closes the previous descriptor first, and any failure leaves the object closed with an
// empty name.
BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    if (m_hFile != hFileNull)
        CloseHandle(false);
    m_strFileName = fileName;
    if (error)
        error->ResetCause();

    // O_CLOEXEC keeps the descriptor out of any program started by exec.
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
        case modeRead:
            flags |= O_RDONLY;
            break;
        case modeWrite:
            flags |= O_WRONLY;
            break;
        case modeReadWrite:
            flags |= O_RDWR;
            break;
        // Both access bits set is not a mode, so it fails with genericException and EINVAL.
        default:
            if (error) {
                error->m_cause = CFileException::genericException;
                error->m_lOsError = EINVAL;
                error->m_strFileName = fileName;
            }
            m_strFileName.Empty();
            return FALSE;
    }
    // modeCreate truncates an existing file unless modeNoTruncate is also given.
    if (openFlags & modeCreate)
        flags |= O_CREAT | ((openFlags & modeNoTruncate) ? 0 : O_TRUNC);

    std::string disk = DiskPath(m_strFileName);
    int fd;
    // An open interrupted by a signal is retried; 0666 is reduced by the process umask.
    do
        fd = ::open(disk.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    int e = fd < 0 ? errno : 0;
    if (fd >= 0) {
        // A folder opens for reading here; the framework's files never were folders.
        struct stat st;
        // A folder opened for reading is closed again and reported as EISDIR, which maps to
        // accessDenied.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            fd = -1;
            e = EISDIR;
        }
    }
    if (fd < 0) {
        if (error) {
            error->m_cause = OpenErrorCause(e, disk);
            error->m_lOsError = e;
            error->m_strFileName = fileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

// Keeps reading until count bytes arrive or the file ends, so a short result always means end of
// file.
UINT CFile::Read(void* buffer, UINT count) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    char* p = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::read(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

// Every byte is written or an exception is thrown; partial writes continue from where they
// stopped.
void CFile::Write(const void* buffer, UINT count) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // Counted before writing, so even a failed write marks the file as moved for an archive
    // watching it.
    ++m_nMoves;
    const char* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::write(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        // Turns a write that makes no progress into a disk-full error instead of an endless loop.
        if (n == 0)  // nothing taken and no error: the device is full
            AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

// Seek counts as a move too, even when it fails.
ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    ++m_nMoves;
    // An unknown origin is rejected with badSeek before the system is called.
    int whence = from == begin     ? SEEK_SET
                 : from == current ? SEEK_CUR
                 : from == end     ? SEEK_END
                                   : -1;
    if (whence < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    off_t pos = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        int e = errno;
        AfxThrowFileException(
            e == EINVAL ? CFileException::badSeek : CFileException::ErrnoToException(e), e,
            m_strFileName);
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    struct stat st;
    if (::fstat(m_hFile, &st) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // On a pipe or socket lseek fails with ESPIPE, which maps to badSeek; CArchive relies on this
    // throw to treat the file as a stream.
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

void CFile::SetLength(ULONGLONG newLength) {
    // As the framework did: the position ends at the new end.
    Seek(static_cast<LONGLONG>(newLength), begin);
    // ftruncate is retried while a signal interrupts it, and any other failure throws.
    int rc;
    do
        rc = ::ftruncate(m_hFile, static_cast<off_t>(newLength));
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        ThrowErrno(errno);
}

void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    // EINVAL and EROFS come from descriptors that do not support syncing, so they are not reported
    // as errors.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

// The object is marked closed before close() runs, so it ends closed even when close reports an
// error.
void CFile::CloseHandle(bool throwOnError) {
    int fd = m_hFile;
    CString name = m_strFileName;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (fd == hFileNull)
        return;
    // close() must not be retried on EINTR: the descriptor is gone either way.
    if (::close(fd) != 0 && errno != EINTR && throwOnError)
        CFileException::ThrowErrno(errno, name);
}

void CFile::Close() {
    CloseHandle(true);
}

void CFile::Abort() {
    CloseHandle(false);
}

CString CFile::GetFileName() const {
    const std::string& s = m_strFileName.str();
    // Both separators are accepted, so a name in either style yields its last part.
    std::string::size_type slash = s.find_last_of("/\\");
    return slash == std::string::npos ? m_strFileName : CString(s.substr(slash + 1));
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot at position 0 is not taken as an extension, so ".profile" stays whole.
    return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const {
    return m_strFileName;
}

void CFile::SetFilePath(LPCTSTR newName) {
    m_strFileName = newName;
}

BOOL CFile::GetStatus(CFileStatus& status) const {
    // The status is reset first, so a failure leaves it at defaults.
    status = CFileStatus();
    struct stat st;
    if (m_hFile == hFileNull || ::fstat(m_hFile, &st) != 0)
        return FALSE;
    FillStatus(st, m_strFileName, status);
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
    status = CFileStatus();
    struct stat st;
    CString name(fileName);
    if (::stat(DiskPath(name).c_str(), &st) != 0)
        return FALSE;
    FillStatus(st, name, status);
    return TRUE;
}

// renameat2 with RENAME_NOREPLACE refuses to overwrite an existing target, and any error is
// reported against the source name.
void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
    CString oldText(oldName);
    std::string from = DiskPath(oldText);
    std::string to = DiskPath(CString(newName));
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    int e = errno;
    // EINVAL or ENOSYS means the flag is not supported, so the target is checked by hand before a
    // plain rename.
    if (e == EINVAL || e == ENOSYS) {
        // The file system cannot refuse to replace by itself.
        struct stat st;
        // lstat also finds a dangling symbolic link at the target and refuses to replace it.
        if (::lstat(to.c_str(), &st) == 0)
            ThrowForPath(EEXIST, from, oldText);
        if (::rename(from.c_str(), to.c_str()) == 0)
            return;
        e = errno;
    }
    ThrowForPath(e, from, oldText);
}

// Removes with unlink, so a folder cannot be removed this way and fails with an exception.
void CFile::Remove(LPCTSTR fileName) {
    CString name(fileName);
    std::string disk = DiskPath(name);
    if (::unlink(disk.c_str()) != 0)
        ThrowForPath(errno, disk, name);
}
