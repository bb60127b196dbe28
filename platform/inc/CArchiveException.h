#pragma once

// The framework's archive exception: raised when serialised data is short, malformed or read in
// the wrong direction.
#include "CException.h"
#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class QOR_PLATFORM_API CArchiveException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, LPCTSTR archiveName = nullptr);

    int m_cause;
    CString m_strFileName;

protected:
    CString MessageText() const override;
};

[[noreturn]] QOR_PLATFORM_API void AfxThrowArchiveException(int cause,
                                                            LPCTSTR archiveName = nullptr);
