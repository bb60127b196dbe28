#pragma once

#include "CString.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

/// Safe whole-file reading and the lengths and dates of the scheme file header.
class QOR_UTIL_API OUF {
public:
    /// Reads the whole file into a new[] block the caller delete[]s; 0 with nothing allocated on
    /// failure ("Невозможно открыть файл <path>", "Недостаточно памяти").
    static int LCF_SAFETY_FILE_READ(CString path, unsigned char*& data, ULONGLONG& length,
                                    CString* error);
    /// The bytes `text` takes in an archive (length prefix included), also added to `total`.
    static unsigned int StringLenInFlow(ULONGLONG& total, CString& text);
};
