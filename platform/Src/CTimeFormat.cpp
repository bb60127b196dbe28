/*
 * Converts between proleptic Gregorian dates and day counts from 1970-01-01, and renders a struct
 * tm through a strftime-like format interpreter. DaysFromCivil and CivilFromDays are inverses.
 * Both work on a year shifted to start in March and split into 400-year eras of 146097 days, so
 * each leap day falls at the end of a shifted year. FormatTm guards against a null format and
 * hands off to the recursive Append. Append copies literal text, expands each % code from the tm
 * fields and the name tables, and calls itself for composite codes such as %c, %D and %F.
 */
#include "CTimeFormat.h"

#include <cstdio>

namespace QorPlatform::Internal {

int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Moves January and February into the previous year so the leap day ends the shifted year; the
    // era uses floor division so negative years still land in the right era. Example: 2000-03-01
    // gives era 5, yoe 0, doy 0, doe 0 and a result of 730485 - 719468 = 11017.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The month is counted from March as 0, and (153*index+2)/5 gives the days before that month
    // in the shifted year: 0, 31, 61 and so on.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Adds one leap day every fourth year and removes one every hundredth; the 400-year correction
    // comes from the era.
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    // The offset 719468 moves day 0 to 0000-03-01. Example: z=0 gives doe 135080, yoe 369, doy
    // 306, mp 10, so the result is day 1, month 1, year 369+1600+1=1970.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Removing the leap days counted so far before dividing by 365 yields a year of era from 0 to
    // 399; the doe/146096 term covers the era's last day.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Adding one for January and February undoes the March-based shift.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Returns 0 for a month outside 1..12. Uses the Gregorian leap rule, so February has 28 days in
// 1900 and 29 in 2000.
int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

namespace {

// Indexed by tm_wday with Sunday as 0, and the month tables by tm_mon with January as 0.
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// noPad prints plain decimal, which is the '#' flag path; otherwise the value is zero-padded to
// width, so 7 with width 2 gives "07", and wider values are never cut.
void AppendNumber(CString& out, long long value, int width, bool noPad) {
    char buf[32];
    if (noPad)
        std::snprintf(buf, sizeof buf, "%lld", value);
    else
        std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    out += buf;
}

// Yields "?" for an out-of-range index, so a bad tm field never reads past a table.
const char* Name(const char* const* names, int count, int index) {
    return index >= 0 && index < count ? names[index] : "?";
}

// start keeps the position of the '%' so an unknown code, including any '#', can be copied back
// verbatim.
void Append(CString& out, const char* format, const struct tm& t) {
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char* start = p;
        // A lone '%' at the end is written as is, and the loop stops because p already sits on the
        // terminator.
        if (!*++p) {
            out += '%';
            break;
        }
        bool alt = false;
        if (*p == '#') {
            alt = true;
            if (!*++p) {
                out += "%#";
                break;
            }
        }
        // Maps hours 0 and 12 to 12 and 13 to 1.
        const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
        switch (*p) {
            case 'a':
                out += Name(kShortDays, 7, t.tm_wday);
                break;
            case 'A':
                out += Name(kLongDays, 7, t.tm_wday);
                break;
            case 'b':
            case 'h':
                out += Name(kShortMonths, 12, t.tm_mon);
                break;
            case 'B':
                out += Name(kLongMonths, 12, t.tm_mon);
                break;
            case 'c':
                // The alternate form uses %#d, so day 5 prints as "5" instead of "05".
                Append(out, alt ? "%A, %B %#d, %Y %H:%M:%S" : "%m/%d/%y %H:%M:%S", t);
                break;
            case 'C':
                // tm_year counts from 1900, so the full year is rebuilt before dividing.
                AppendNumber(out, (t.tm_year + 1900) / 100, 2, alt);
                break;
            case 'd':
                AppendNumber(out, t.tm_mday, 2, alt);
                break;
            case 'D':
                Append(out, "%m/%d/%y", t);
                break;
            case 'e':
                // Without '#' the day is space-padded to two characters; with '#' it is not
                // padded.
                if (alt)
                    AppendNumber(out, t.tm_mday, 1, true);
                else {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "%2d", t.tm_mday);
                    out += buf;
                }
                break;
            case 'F':
                Append(out, "%Y-%m-%d", t);
                break;
            case 'H':
                AppendNumber(out, t.tm_hour, 2, alt);
                break;
            case 'I':
                AppendNumber(out, hour12, 2, alt);
                break;
            case 'j':
                // tm_yday starts at 0 while %j starts at 1, so yday 0 prints "001".
                AppendNumber(out, t.tm_yday + 1, 3, alt);
                break;
            case 'm':
                AppendNumber(out, t.tm_mon + 1, 2, alt);
                break;
            case 'M':
                AppendNumber(out, t.tm_min, 2, alt);
                break;
            case 'n':
                out += '\n';
                break;
            case 'p':
                out += t.tm_hour < 12 ? "AM" : "PM";
                break;
            case 'R':
                Append(out, "%H:%M", t);
                break;
            case 'S':
                AppendNumber(out, t.tm_sec, 2, alt);
                break;
            case 't':
                out += '\t';
                break;
            case 'T':
            case 'X':
                Append(out, "%H:%M:%S", t);
                break;
            case 'u':
                // ISO weekday from 1 to 7, with Sunday as 7, always unpadded.
                AppendNumber(out, t.tm_wday == 0 ? 7 : t.tm_wday, 1, true);
                break;
            case 'U':
                // Weeks start on Sunday, and the days before the first Sunday form week 0: yday 0
                // on a Wednesday (wday 3) gives (0+7-3)/7=0, and yday 4 on the Sunday gives
                // (4+7)/7=1.
                AppendNumber(out, (t.tm_yday + 7 - t.tm_wday) / 7, 2, alt);
                break;
            case 'w':
                AppendNumber(out, t.tm_wday, 1, true);
                break;
            case 'W':
                // (tm_wday+6)%7 counts days since Monday, so weeks start on Monday: yday 0 on a
                // Monday gives (0+7-0)/7=1.
                AppendNumber(out, (t.tm_yday + 7 - (t.tm_wday + 6) % 7) / 7, 2, alt);
                break;
            case 'x':
                Append(out, alt ? "%A, %B %#d, %Y" : "%m/%d/%y", t);
                break;
            case 'y':
                AppendNumber(out, (t.tm_year + 1900) % 100, 2, alt);
                break;
            case 'Y':
                AppendNumber(out, t.tm_year + 1900, 1, true);
                break;
            case 'z': {
                // tm_gmtoff is seconds east of UTC, turned into hhmm: -19800 writes '-' and then
                // 5*100+30 as "0530".
                long off = t.tm_gmtoff;
                out += off < 0 ? '-' : '+';
                if (off < 0)
                    off = -off;
                AppendNumber(out, off / 3600 * 100 + off % 3600 / 60, 4, false);
                break;
            }
            case 'Z':
                // When tm_zone is null, %Z writes nothing.
                if (t.tm_zone)
                    out += t.tm_zone;
                break;
            case '%':
                out += '%';
                break;
            default:
                // Not a code we know: keep the text as written rather than lose it.
                out.Append(start, static_cast<int>(p - start + 1));
                break;
        }
    }
}

}  // namespace

CString FormatTm(const char* format, const struct tm& t) {
    // A null format yields an empty string.
    CString out;
    if (format)
        Append(out, format, t);
    return out;
}

}  // namespace QorPlatform::Internal
