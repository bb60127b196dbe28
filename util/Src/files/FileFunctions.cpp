/*
 * Small file helpers: an open that retries and reports its last failure, a wipe that zeroes a file
 * before unlinking it, and a lookup of which subject codes have audio files.
 */
#include "FileFunctions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "CCommentCreater.h"
#include "CException.h"
#include "CFile.h"
#include "CFileException.h"
#include "DiskPath.h"
#include "Notifier.h"
#include "UtilErrors.h"

namespace UTIL {

// Makes up to ten attempts, and the cause and OS error of the last failure, thrown or returned, go
// into the message; a null file goes straight to reporting.
int OpenFile(CFile* file, CString path, unsigned int flags, CString* error) {
    CCommentCreater cc(error, "::OpenFile");
    CFileException last;
    if (file) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            last.ResetCause();
            try {
                if (file->Open(path, flags, &last))
                    return 1;
            } catch (CFileException* e) {
                last.m_cause = e->m_cause;
                last.m_lOsError = e->m_lOsError;
                e->Delete();
            } catch (CException* e) {
                e->Delete();
            }
        }
    }
    CString text;
    // Flag bit 1 picks the write-open form of the message.
    text.Format("%s\nПричина: cause - %d, OsError - %d.",
                GetOpenFileErrorMessage(path, (flags & 1) ? 1 : 0).GetString(), last.m_cause,
                static_cast<int>(last.m_lOsError));
    cc.AddError(text);
    return 0;
}

// Returns false if any step fails; the file then stays, possibly partly zeroed.
bool EraseFile(const CString& path) {
    const std::string disk = QorUtil::Internal::DiskPath(path).string();
    int fd = ::open(disk.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        ok = false;
    const std::vector<char> zeros(64 * 1024, 0);
    // Writes in 64 KiB chunks; e.g. 150000 bytes go as 65536, 65536 and 18928, and a short write
    // leaves more for the next pass.
    for (off_t left = ok ? size : 0; left > 0 && ok;) {
        const size_t chunk = static_cast<size_t>(std::min<off_t>(left, zeros.size()));
        ssize_t written = ::write(fd, zeros.data(), chunk);
        // A write cut off by a signal is repeated.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ok = false;
        else
            left -= written;
    }
    // The zeros must reach the disk before the name goes, or the wipe is only in the cache.
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    return ok && ::unlink(disk.c_str()) == 0;
}

// Codes 9, 10, 11 and 13 give 1, and the other listed codes give 0; any other code shows a message
// box and gives 0.
int HasAudioFile(long& subject_code) {
    switch (subject_code) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 12:
        case 18:
            return 0;
        case 9:
        case 10:
        case 11:
        case 13:
            return 1;
        default:
            AfxMessageBox("Неизвестный код предмета!\nHasAudioFile");
            return 0;
    }
}

}  // namespace UTIL
