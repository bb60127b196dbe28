#pragma once

// A moment as seconds since 1970-01-01 UTC, read and built in local time, as the framework's CTime.
#include <ctime>

#include "CString.h"
#include "CTimeSpan.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class QOR_PLATFORM_API CTime {
public:
    CTime() = default;
    CTime(time_t time) : m_time(time) {}
    /// A local time; `dst` -1 lets the system decide on daylight saving. A part out of range
    /// (year before 1900, month 1..12, day 1..31, hour 0..23, minute and second 0..59) throws
    /// CInvalidArgException; a day past the month's end rolls over into the next month.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    static CTime GetCurrentTime();

    time_t GetTime() const { return m_time; }
    /// The local calendar parts; when the time cannot be expressed the date parts give 0 and the
    /// clock parts -1.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    /// 1 for Sunday to 7 for Saturday.
    int GetDayOfWeek() const;
    struct tm* GetLocalTm(struct tm* out) const;
    struct tm* GetGmtTm(struct tm* out) const;

    /// strftime codes in the C locale (so the text never depends on the machine's language), plus
    /// the '#' flag that drops leading zeros; everything else is copied as 1251 bytes.
    CString Format(LPCTSTR format) const;
    CString FormatGmt(LPCTSTR format) const;

    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
    CTime& operator+=(CTimeSpan span) {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span) {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    bool operator==(CTime time) const { return m_time == time.m_time; }
    bool operator!=(CTime time) const { return m_time != time.m_time; }
    bool operator<(CTime time) const { return m_time < time.m_time; }
    bool operator>(CTime time) const { return m_time > time.m_time; }
    bool operator<=(CTime time) const { return m_time <= time.m_time; }
    bool operator>=(CTime time) const { return m_time >= time.m_time; }

private:
    time_t m_time = 0;
};
