#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "CString.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

/// Date and time as ODBC carries it (the layout of its timestamp record).
struct DBTimeStamp {
    short year = 0;
    unsigned short month = 0;
    unsigned short day = 0;
    unsigned short hour = 0;
    unsigned short minute = 0;
    unsigned short second = 0;
    unsigned int fraction = 0;  // nanoseconds
};

/// One value bound to a `?` marker of a statement. Values never go into SQL text.
class QOR_UTIL_API CDatabaseParam {
public:
    enum Kind { kNull, kInteger, kDouble, kText, kBinary, kTimeStamp };

    CDatabaseParam() : m_null(true) {}  // NULL text
    CDatabaseParam(int value) : m_kind(kInteger), m_integer(value) {}
    CDatabaseParam(long value) : m_kind(kInteger), m_integer(value) {}
    CDatabaseParam(long long value) : m_kind(kInteger), m_integer(value) {}
    CDatabaseParam(double value) : m_kind(kDouble), m_double(value) {}
    CDatabaseParam(const CString& value) : m_kind(kText), m_text(value) {}
    CDatabaseParam(const char* value) : m_kind(kText), m_text(value) {}
    CDatabaseParam(const DBTimeStamp& value) : m_kind(kTimeStamp), m_time(value) {}

    /// Bytes bound as a binary value.
    static CDatabaseParam Binary(const void* data, size_t length);
    /// A NULL of the given kind, so the server knows the column type to expect.
    static CDatabaseParam Null(Kind kind = kText);

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_null; }
    long long GetInteger() const { return m_integer; }
    double GetDouble() const { return m_double; }
    const CString& GetText() const { return m_text; }
    const std::vector<unsigned char>& GetBinary() const { return m_binary; }
    const DBTimeStamp& GetTimeStamp() const { return m_time; }

private:
    Kind m_kind = kText;
    bool m_null = false;
    long long m_integer = 0;
    double m_double = 0;
    CString m_text;
    std::vector<unsigned char> m_binary;
    DBTimeStamp m_time;
};
