#pragma once

// The automation date: days since 1899-12-30 as a double, the fraction being the time of day (for
// days before that date the fraction still counts forward from midnight: -1.25 is 1899-12-29
// 06:00), with a status telling valid, invalid and null apart. Dates run from 100-01-01 to
// 9999-12-31.
#include <ctime>

#include "CString.h"
#include "CTime.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

typedef double DATE;

#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#endif
#ifndef VAR_DATEVALUEONLY
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#endif

class QOR_PLATFORM_API COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    /// 0.0 (1899-12-30 00:00:00), valid.
    COleDateTime() = default;
    COleDateTime(DATE date) : m_dt(date), m_status(valid) {}
    /// The local time of `time`.
    COleDateTime(time_t time);
    COleDateTime(const CTime& time) : COleDateTime(time.GetTime()) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    static COleDateTime GetCurrentTime();

    COleDateTime& operator=(DATE date);
    COleDateTime& operator=(time_t time);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    /// Sets the date and time; a part out of range (or 30 February) makes the value invalid.
    /// Returns the new status (0 when valid).
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second) {
        return SetDateTime(1899, 12, 30, hour, minute, second);
    }

    /// Calendar parts rounded to the second; -1 when the value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 Sunday .. 7 Saturday
    int GetDayOfYear() const;  // 1 .. 366

    /// The local moment as a CTime; FALSE when the value is not valid or lies before 1900.
    BOOL GetAsTime(CTime& time) const;

    /// Reads "d.m.yyyy", "d/m/yyyy", "d-m-yyyy", "yyyy-mm-dd" or "yyyy.mm.dd" (a two-digit year
    /// 00..29 is 20xx, 30..99 is 19xx), "h:mm" or "h:mm:ss", or a date and a time separated by
    /// blanks. With VAR_DATEVALUEONLY the time is left out, with VAR_TIMEVALUEONLY the date.
    /// On failure the value becomes 0.0 and invalid, and the result is false.
    bool ParseDateTime(LPCTSTR text, DWORD flags = 0, DWORD locale = 0);

    /// The text a Russian-language system shows: "dd.mm.yyyy H:mm:ss", the date alone at midnight,
    /// the time alone on day 0. Null gives an empty text, invalid a message.
    CString Format(DWORD flags = 0, DWORD locale = 0) const;
    /// strftime codes as CTime::Format takes them.
    CString Format(LPCTSTR format) const;

    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const;
    bool operator<=(const COleDateTime& other) const;
    bool operator>=(const COleDateTime& other) const;

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;
};
