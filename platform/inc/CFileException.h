#pragma once

// The framework's file exception: a cause code, the system's error number and the file's name.
#include "CException.h"
#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class QOR_PLATFORM_API CFileException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

    /// Clears the exception so that it can be filled again by an Open.
    void ResetCause();

    /// The cause code for a system error number (errno).
    static int ErrnoToException(int errnoValue);
    /// Same as ErrnoToException: on this system the OS error is errno.
    static int OsErrorToException(LONG osError) { return ErrnoToException(osError); }
    [[noreturn]] static void ThrowErrno(int errnoValue, LPCTSTR fileName = nullptr);
    [[noreturn]] static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

protected:
    CString MessageText() const override;
};

[[noreturn]] QOR_PLATFORM_API void AfxThrowFileException(int cause, LONG osError = -1,
                                                         LPCTSTR fileName = nullptr);
