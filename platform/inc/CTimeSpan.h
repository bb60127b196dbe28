/*
 * Keeps one signed count of seconds; each accessor derives its part from it on every call, and the
 * arithmetic and comparison operators work on that count directly, so a span never needs
 * normalising and any sum of spans is exact.
 */
#pragma once

// A signed span of whole seconds, as the framework's CTimeSpan.
#include <ctime>

#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class QOR_PLATFORM_API CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(time_t seconds) : m_timeSpan(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds);

    // Each part comes from integer division, which truncates toward zero. For example, 90061
    // seconds gives 1 day, 25 total hours, 1 hour, 1501 total minutes, 1 minute and 1 second. A
    // negative span gives negative parts: -90061 yields -1 day, -1 hour, -1 minute and -1 second.
    LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const {
        return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60);
    }
    time_t GetTimeSpan() const { return m_timeSpan; }

    /// %D total days, %H hours, %M minutes, %S seconds (two digits each), %% a percent sign;
    /// other codes are dropped.
    CString Format(LPCTSTR format) const;

    CTimeSpan operator+(CTimeSpan span) const { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan operator-() const { return CTimeSpan(-m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span) {
        m_timeSpan += span.m_timeSpan;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan span) {
        m_timeSpan -= span.m_timeSpan;
        return *this;
    }
    bool operator==(CTimeSpan span) const { return m_timeSpan == span.m_timeSpan; }
    bool operator!=(CTimeSpan span) const { return m_timeSpan != span.m_timeSpan; }
    bool operator<(CTimeSpan span) const { return m_timeSpan < span.m_timeSpan; }
    bool operator>(CTimeSpan span) const { return m_timeSpan > span.m_timeSpan; }
    bool operator<=(CTimeSpan span) const { return m_timeSpan <= span.m_timeSpan; }
    bool operator>=(CTimeSpan span) const { return m_timeSpan >= span.m_timeSpan; }

private:
    time_t m_timeSpan = 0;
};
