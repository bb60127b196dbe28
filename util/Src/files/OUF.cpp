/*
 * File and text helpers: an open and a whole-file read that report failure as text instead of
 * throwing, a date parser, and the byte count a string takes in a stream.
 */
#include "OUF.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <regex>
#include <string>

#include "CException.h"
#include "CFile.h"
#include "CFileException.h"
#include "DiskPath.h"

// Exceptions from Open are swallowed; any failure returns 0 and, if error is given, a message
// naming the path.
int OUF::LCF_SAFETY_FILE_OPEN(CFile* file, unsigned int flags, CString path, CString* error) {
    bool opened = false;
    if (file) {
        try {
            CFileException e;
            opened = file->Open(path, flags, &e) != FALSE;
        } catch (CException* e) {
            e->Delete();
        }
    }
    if (!opened && error)
        *error = "Невозможно открыть файл " + path;
    return opened ? 1 : 0;
}

// Accepts "dd.mm.yyyy[ hh:mm[:ss]]" or "yyyy-mm-dd[ T]hh:mm[:ss]", with blanks allowed around the
// text. time is set to the fallback first, so it holds the fallback whenever 0 is returned.
int OUF::String2Time(CString text, CTime& time) {
    const CTime fallback(1999, 1, 1, 0, 0, 0);
    time = fallback;
    // The fixed forms our files and texts use; the machine's locale plays no part.
    static const std::regex dayFirst(
        R"(\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*)");
    static const std::regex yearFirst(
        R"(\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*)");
    std::smatch m;
    const std::string& s = text.str();
    int year, month, day;
    if (std::regex_match(s, m, dayFirst)) {
        day = std::stoi(m[1]);
        month = std::stoi(m[2]);
        year = std::stoi(m[3]);
    } else if (std::regex_match(s, m, yearFirst)) {
        year = std::stoi(m[1]);
        month = std::stoi(m[2]);
        day = std::stoi(m[3]);
    } else {
        return 0;
    }
    // Missing time parts mean midnight.
    const int hour = m[4].matched ? std::stoi(m[4]) : 0;
    const int minute = m[5].matched ? std::stoi(m[5]) : 0;
    const int second = m[6].matched ? std::stoi(m[6]) : 0;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: e.g. "29.02.2001" is refused because February 2001 has 28 days.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Years outside 1971 to 2037 are refused.
    if (year < 1971 || year > 2037 || month < 1 || month > 12 || day < 1 ||
        day > days[month - 1] + (month == 2 && leap ? 1 : 0) || hour > 23 || minute > 59 ||
        second > 59)
        return 0;
    time = CTime(year, month, day, hour, minute, second);
    // A text naming exactly the fallback moment also returns 0.
    return time != fallback ? 1 : 0;
}

// On 1 the caller owns data and frees it with delete[]; an empty file gives a 1-byte block with
// length 0.
int OUF::LCF_SAFETY_FILE_READ(CString path, unsigned char*& data, ULONGLONG& length,
                              CString* error) {
    data = nullptr;
    length = 0;
    // A folder opens as a stream here and claims an endless size; it is no file to read.
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(QorUtil::Internal::DiskPath(path), ec);
    std::ifstream file(QorUtil::Internal::DiskPath(path), std::ios::binary | std::ios::ate);
    if (folder || !file) {
        if (error)
            *error = "Невозможно открыть файл " + path;
        return 0;
    }
    const std::streamoff size = file.tellg();
    if (size < 0) {
        if (error)
            *error = "Невозможно открыть файл " + path;
        return 0;
    }
    // At least one byte, so an empty file still gets a block to hand back.
    unsigned char* block = new (std::nothrow) unsigned char[size > 0 ? size : 1];
    if (!block) {
        if (error)
            *error = "Недостаточно памяти";
        return 0;
    }
    file.seekg(0);
    if (size > 0 && !file.read(reinterpret_cast<char*>(block), size)) {
        delete[] block;
        if (error)
            *error = "Невозможно открыть файл " + path;
        return 0;
    }
    data = block;
    length = static_cast<ULONGLONG>(size);
    return 1;
}

// Adds to total and returns the text's length plus a prefix of 1, 3 or 7 bytes by size; e.g. 10
// characters give 11, 300 give 303 and 70000 give 70007.
unsigned int OUF::StringLenInFlow(ULONGLONG& total, CString& text) {
    const unsigned length = static_cast<unsigned>(text.GetLength());
    const unsigned bytes = length + (length < 255 ? 1 : length < 65534 ? 3 : 7);
    total += bytes;
    return bytes;
}
