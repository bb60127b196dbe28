/*
 * Keeps a time span as a total number of seconds and renders it with a small set of % codes.
 */
#include "CTimeSpan.h"

// Each part is widened to time_t before multiplying, so large day counts don't overflow int.
// Example: (1,2,3,4) gives 4+60*(3+60*(2+24)) = 93784.
CTimeSpan::CTimeSpan(LONG days, int hours, int minutes, int seconds)
    : m_timeSpan(static_cast<time_t>(seconds) +
                 60 * (static_cast<time_t>(minutes) +
                       60 * (static_cast<time_t>(hours) + 24 * static_cast<time_t>(days)))) {}

CString CTimeSpan::Format(LPCTSTR format) const {
    CString out;
    if (!format)
        return out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // A trailing '%' is dropped, and so is an unknown code together with its '%'.
        if (!*++p)
            break;
        switch (*p) {
            case '%':
                out += '%';
                break;
            case 'D':
                // Days print unpadded as a 64-bit value, while hours, minutes and seconds print as
                // two digits.
                out.AppendFormat("%lld", static_cast<long long>(GetDays()));
                break;
            case 'H':
                out.AppendFormat("%02d", static_cast<int>(GetHours()));
                break;
            case 'M':
                out.AppendFormat("%02d", static_cast<int>(GetMinutes()));
                break;
            case 'S':
                out.AppendFormat("%02d", static_cast<int>(GetSeconds()));
                break;
            default:  // the framework drops codes it does not know
                break;
        }
    }
    return out;
}
