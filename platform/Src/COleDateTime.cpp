/*
 * Holds a date as a day count from 1899-12-30, with the time as the fraction, plus a status of
 * valid, invalid or null. Conversions go through DateFromParts (fields to DATE) and PartsFromDate
 * (DATE to struct tm, rounded to a second), both using the civil-day helpers counted from 1970.
 * Parsing splits text on spaces into at most a date token and a time token, accepting d.m.y or
 * y-m-d forms and h:mm[:ss]. Formatting and every getter first require a valid status. Comparisons
 * order negative dates through Linear.
 */
#include "COleDateTime.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CTimeFormat.h"
#include "CodePage.h"

using namespace QorPlatform::Internal;

namespace {

const int64_t kEpochDay = DaysFromCivil(1899, 12, 30);  // day 0 counted from 1970-01-01
const double kMinDate = -657434.0;                      // 100-01-01
const double kMaxDate = 2958466.0;                      // the day after 9999-12-31
const char kInvalidText[] = "Недопустимая дата";

// Calendar checks use the real month length, so 2023-02-29 is rejected. Years must fall in 100 to
// 9999.
bool DateFromParts(int y, int mo, int d, int h, int mi, int s, DATE& out) {
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 ||
        h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    double days = static_cast<double>(DaysFromCivil(y, mo, d) - kEpochDay);
    double fraction = (h * 3600 + mi * 60 + s) / 86400.0;
    // For dates before day 0, the time fraction is subtracted so it grows away from zero. For
    // example, 1899-12-29 06:00 gives days -1 and fraction 0.25, so the result is -1.25.
    out = days >= 0 ? days + fraction : days - fraction;
    return true;
}

// Rounded to the nearest second, as the framework reads a date.
bool PartsFromDate(DATE dt, struct tm& t) {
    // Written as a negated range test so that NaN also fails.
    if (!(dt >= kMinDate && dt < kMaxDate))
        return false;
    double whole = std::trunc(dt);
    double linear = dt >= 0 ? dt : 2 * whole - dt;  // counting forward from day `whole`'s midnight
    // Example: -1.25 has whole -1 and linear -0.75, giving secs -64800. Integer division then
    // gives day 0 and sod -64800.
    long long secs = std::llround(linear * 86400.0);
    long long day = secs / 86400;
    long long sod = secs % 86400;
    // C++ division truncates toward zero, so a negative remainder is moved into the previous day.
    // -64800 becomes sod 21600 on day -1, which decodes to 1899-12-29 06:00.
    if (sod < 0) {
        sod += 86400;
        --day;
    }
    int y, mo, d;
    int64_t days1970 = day + kEpochDay;
    CivilFromDays(days1970, y, mo, d);
    t = {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = static_cast<int>(sod / 3600);
    t.tm_min = static_cast<int>(sod % 3600 / 60);
    t.tm_sec = static_cast<int>(sod % 60);
    t.tm_wday = static_cast<int>(((days1970 + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    t.tm_yday = static_cast<int>(days1970 - DaysFromCivil(y, 1, 1));
    t.tm_isdst = -1;
    return true;
}

// Linear day count for ordering: negative dates count their fraction backwards.
double Linear(DATE dt) {
    // Example: -1.25 (06:00 on day -1) maps to -0.75, and -1.0 (midnight of day -1) maps to -1.0.
    // The later moment therefore compares greater.
    double whole = std::trunc(dt);
    return dt >= 0 ? dt : 2 * whole - dt;
}

// At most four digits and no sign, so atoi cannot overflow and negative fields cannot appear. The
// digit count is reported so callers can tell a two-digit year.
bool ParseNumber(const std::string& s, int& value, size_t& digits) {
    if (s.empty() || s.size() > 4)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    value = std::atoi(s.c_str());
    digits = s.size();
    return true;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type at = s.find(sep, start);
        // Empty fields are kept, so "1..2" yields three parts and the empty one then fails
        // ParseNumber.
        parts.push_back(s.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

bool ParseDate(const std::string& token, int& y, int& mo, int& d) {
    char sep = 0;
    // The last separator in this list that occurs wins. A token that mixes separators then has a
    // leftover separator in some field, which ParseNumber rejects.
    for (char c : {'.', '/', '-'})
        if (token.find(c) != std::string::npos)
            sep = c;
    if (!sep)
        return false;
    std::vector<std::string> parts = Split(token, sep);
    if (parts.size() != 3)
        return false;
    int v[3];
    size_t n[3];
    for (int i = 0; i < 3; ++i)
        if (!ParseNumber(parts[i], v[i], n[i]))
            return false;
    size_t yearDigits;
    // A four-digit first field means year-month-day; anything else is read as day-month-year.
    if (n[0] == 4) {
        y = v[0], mo = v[1], d = v[2], yearDigits = 4;
    } else {
        d = v[0], mo = v[1], y = v[2], yearDigits = n[2];
    }
    // Years of one or two digits are windowed: 0 to 29 become 2000 to 2029 and 30 to 99 become
    // 1930 to 1999, so "5.3.24" is 2024-03-05. Three-digit years stay as written and are
    // range-checked later.
    if (yearDigits <= 2)
        y += y < 30 ? 2000 : 1900;
    return true;
}

bool ParseTime(const std::string& token, int& h, int& mi, int& s) {
    std::vector<std::string> parts = Split(token, ':');
    // Hours and minutes are required and seconds are optional, defaulting to 0. Each field is
    // limited to two digits here, and value ranges are checked in DateFromParts.
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int v[3] = {0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i) {
        size_t n;
        if (!ParseNumber(parts[i], v[i], n) || n > 2)
            return false;
    }
    h = v[0], mi = v[1], s = v[2];
    return true;
}

}  // namespace

COleDateTime::COleDateTime(time_t time) {
    *this = time;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime COleDateTime::GetCurrentTime() {
    return COleDateTime(::time(nullptr));
}

COleDateTime& COleDateTime::operator=(DATE date) {
    m_dt = date;
    m_status = valid;
    return *this;
}

COleDateTime& COleDateTime::operator=(time_t time) {
    struct tm t;
    // If the time cannot be converted to local fields, the result is invalid with a zero value
    // rather than an exception.
    if (!::localtime_r(&time, &t)) {
        m_dt = 0.0;
        m_status = invalid;
        return *this;
    }
    SetDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return *this;
}

// Any out-of-range field leaves the object invalid with m_dt 0. The status is returned so callers
// can test the result directly.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    DATE dt;
    if (DateFromParts(year, month, day, hour, minute, second, dt)) {
        m_dt = dt;
        m_status = valid;
    } else {
        m_dt = 0.0;
        m_status = invalid;
    }
    return m_status;
}

// Each generated getter returns -1 when the status is not valid or the value lies outside the
// supported range. Day of week is 1 for Sunday, and day of year starts at 1.
#define QOR_OLE_PART(name, expr)                          \
    int COleDateTime::name() const {                      \
        struct tm t;                                      \
        if (m_status != valid || !PartsFromDate(m_dt, t)) \
            return -1;                                    \
        return expr;                                      \
    }
QOR_OLE_PART(GetYear, t.tm_year + 1900)
QOR_OLE_PART(GetMonth, t.tm_mon + 1)
QOR_OLE_PART(GetDay, t.tm_mday)
QOR_OLE_PART(GetHour, t.tm_hour)
QOR_OLE_PART(GetMinute, t.tm_min)
QOR_OLE_PART(GetSecond, t.tm_sec)
QOR_OLE_PART(GetDayOfWeek, t.tm_wday + 1)
QOR_OLE_PART(GetDayOfYear, t.tm_yday + 1)
#undef QOR_OLE_PART

BOOL COleDateTime::GetAsTime(CTime& time) const {
    struct tm t;
    // Dates before 1900 are refused here, before reaching the CTime constructor.
    if (m_status != valid || !PartsFromDate(m_dt, t) || t.tm_year < 0)
        return FALSE;
    time = CTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return TRUE;
}

// The object is set invalid first, so every failed parse leaves it invalid with m_dt 0. A null
// text is treated as an empty string and fails.
bool COleDateTime::ParseDateTime(LPCTSTR text, DWORD flags, DWORD /*locale*/) {
    m_dt = 0.0;
    m_status = invalid;
    std::vector<std::string> tokens;
    std::string current;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (CodePage::IsSpace(*p)) {
            if (!current.empty())
                tokens.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty())
        tokens.push_back(current);
    if (tokens.empty() || tokens.size() > 2)
        return false;

    // Fields start at day 0, midnight, so text with only a time lands on 1899-12-30 and text with
    // only a date lands at 00:00.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    bool haveDate = false, haveTime = false;
    for (const std::string& token : tokens) {
        if (token.find(':') != std::string::npos) {
            if (haveTime || !ParseTime(token, h, mi, s))
                return false;
            haveTime = true;
        } else {
            // A date must come before a time and only one of each is allowed. "05.03.2024 7:30"
            // parses, while "7:30 05.03.2024" fails.
            if (haveDate || haveTime || !ParseDate(token, y, mo, d))
                return false;
            haveDate = true;
        }
    }
    // The flags discard the parsed part rather than reject it, so "05.03.2024 7:30" with
    // VAR_TIMEVALUEONLY yields 7:30 on day 0.
    if (flags & VAR_TIMEVALUEONLY)
        y = 1899, mo = 12, d = 30;
    if (flags & VAR_DATEVALUEONLY)
        h = mi = s = 0;
    return SetDateTime(y, mo, d, h, mi, s) == valid;
}

// A null status formats as empty text. Invalid or out-of-range values give kInvalidText.
CString COleDateTime::Format(DWORD flags, DWORD /*locale*/) const {
    if (m_status == null)
        return CString();
    struct tm t;
    if (m_status != valid || !PartsFromDate(m_dt, t))
        return CString(kInvalidText);
    bool dayZero = t.tm_year == -1 && t.tm_mon == 11 && t.tm_mday == 30;
    bool midnight = t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
    // Without flags, midnight values print only the date, and day 0 prints only the time. Day 0 at
    // midnight is not dateOnly because of !dayZero, so it prints "0:00:00".
    bool dateOnly = (flags & VAR_DATEVALUEONLY) || (midnight && !dayZero);
    // VAR_DATEVALUEONLY takes precedence when both flags are set.
    bool timeOnly = !dateOnly && ((flags & VAR_TIMEVALUEONLY) || dayZero);
    CString out;
    if (!timeOnly)
        out.Format("%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    if (!dateOnly) {
        if (!out.IsEmpty())
            out += ' ';
        out.AppendFormat("%d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    }
    return out;
}

CString COleDateTime::Format(LPCTSTR format) const {
    if (m_status == null)
        return CString();
    struct tm t;
    if (m_status != valid || !PartsFromDate(m_dt, t))
        return CString(kInvalidText);
    // The zone of that local moment, when the system can place it.
    struct tm probe = t;
    // mktime works on a copy, so its normalisation of the fields does not change the printed date
    // and time. Only the zone-related fields are taken from it.
    if (::mktime(&probe) != static_cast<time_t>(-1)) {
        t.tm_gmtoff = probe.tm_gmtoff;
        t.tm_zone = probe.tm_zone;
        t.tm_isdst = probe.tm_isdst;
    }
    return FormatTm(format, t);
}

bool COleDateTime::operator==(const COleDateTime& other) const {
    if (m_status == valid && other.m_status == valid)
        return m_dt == other.m_dt;
    // When either side is not valid, equality compares only the statuses, so two invalid values
    // are equal whatever their m_dt.
    return m_status == other.m_status;
}

// Each ordering operator returns false when either side is not valid.
bool COleDateTime::operator<(const COleDateTime& other) const {
    return m_status == valid && other.m_status == valid && Linear(m_dt) < Linear(other.m_dt);
}
bool COleDateTime::operator>(const COleDateTime& other) const {
    return m_status == valid && other.m_status == valid && Linear(m_dt) > Linear(other.m_dt);
}
bool COleDateTime::operator<=(const COleDateTime& other) const {
    return m_status == valid && other.m_status == valid && Linear(m_dt) <= Linear(other.m_dt);
}
bool COleDateTime::operator>=(const COleDateTime& other) const {
    return m_status == valid && other.m_status == valid && Linear(m_dt) >= Linear(other.m_dt);
}
