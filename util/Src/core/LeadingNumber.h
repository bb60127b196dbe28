#pragma once

#include <climits>
#include <cstdint>

namespace QorUtil::Internal {

/// The leading decimal number of a text as the C library's atol reads it (blanks, a sign,
/// digits; 0 when there is none), but clamped to 32 bits instead of overflowing.
inline int32_t LeadingNumber(const char* text) {
    if (!text)
        return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace QorUtil::Internal
