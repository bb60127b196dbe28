/*
 * Holds a moment as a time_t. It is built from local calendar fields through mktime and read back
 * through localtime_r or gmtime_r. Construction validates field ranges and throws on bad input.
 * Getters return 0 or -1 when conversion fails, and Format and FormatGmt throw instead.
 */
#include "CTime.h"

#include <cerrno>

#include "CException.h"
#include "CTimeFormat.h"

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
    // The day is checked only against 31; mktime normalises overflow, so 31 February becomes a
    // date in early March.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        AfxThrowInvalidArgException();
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // dst goes straight into tm_isdst; a negative value lets mktime decide whether daylight time
    // applies.
    t.tm_isdst = dst;
    errno = 0;
    time_t value = ::mktime(&t);
    // -1 is also one second before 1970; only errno tells a failure apart.
    if (value == static_cast<time_t>(-1) && errno != 0)
        AfxThrowInvalidArgException();
    m_time = value;
}

CTime CTime::GetCurrentTime() {
    return CTime(::time(nullptr));
}

// A null out pointer returns nullptr without converting.
struct tm* CTime::GetLocalTm(struct tm* out) const {
    return out ? ::localtime_r(&m_time, out) : nullptr;
}

struct tm* CTime::GetGmtTm(struct tm* out) const {
    return out ? ::gmtime_r(&m_time, out) : nullptr;
}

int CTime::GetYear() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_year + 1900 : 0;
}
int CTime::GetMonth() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_mon + 1 : 0;
}
int CTime::GetDay() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_mday : 0;
}
int CTime::GetHour() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_hour : -1;
}
int CTime::GetMinute() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_min : -1;
}
int CTime::GetSecond() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_sec : -1;
}
int CTime::GetDayOfWeek() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_wday + 1 : 0;
}

// Throws when the time cannot be converted to local fields, rather than printing partial data.
CString CTime::Format(LPCTSTR format) const {
    struct tm t;
    if (!GetLocalTm(&t))
        AfxThrowInvalidArgException();
    return QorPlatform::Internal::FormatTm(format, t);
}

CString CTime::FormatGmt(LPCTSTR format) const {
    struct tm t;
    if (!GetGmtTm(&t))
        AfxThrowInvalidArgException();
    return QorPlatform::Internal::FormatTm(format, t);
}
