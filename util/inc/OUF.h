#pragma once

#include "CString.h"
#include "CTime.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

/// Safe whole-file reading and the lengths and dates of the scheme file header.
class CFile;

class QOR_UTIL_API OUF {
public:
    /// 1 when `file` opened `path` with the framework's open flags; otherwise 0 and `error`
    /// (replaced) "Невозможно открыть файл <path>".
    static int LCF_SAFETY_FILE_OPEN(CFile* file, unsigned int flags, CString path, CString* error);
    /// Reads the whole file into a new[] block the caller delete[]s; 0 with nothing allocated on
    /// failure ("Невозможно открыть файл <path>", "Недостаточно памяти").
    static int LCF_SAFETY_FILE_READ(CString path, unsigned char*& data, ULONGLONG& length,
                                    CString* error);
    /// Reads a date "dd.mm.yyyy[ hh:mm[:ss]]" or "yyyy-mm-dd[ hh:mm[:ss]]" (local time, years
    /// 1971 to 2037); anything else gives 1 January 1999 00:00:00. 1 unless that fallback.
    static int String2Time(CString text, CTime& time);
    /// The bytes `text` takes in an archive (length prefix included), also added to `total`.
    static unsigned int StringLenInFlow(ULONGLONG& total, CString& text);
};
