#include "NumberText.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <string>

#include <locale.h>

namespace Checks::Internal {
namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

template <typename T>
T ReadInteger(const char* text) {
    while (IsBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    // Accumulated as a negative number, whose range is the larger one.
    T value = 0;
    const T lowest = std::numeric_limits<T>::min();
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = *text - '0';
        if (value < (lowest + digit) / 10)
            return negative ? lowest : std::numeric_limits<T>::max();
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    return value == lowest ? std::numeric_limits<T>::max() : static_cast<T>(-value);
}

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

int32_t ReadLong(const char* text) {
    return ReadInteger<int32_t>(text);
}

int64_t ReadInt64(const char* text) {
    return ReadInteger<int64_t>(text);
}

double ReadDouble(const char* text) {
    // Only the decimal form counts: strtod on its own also reads "inf", "nan" and hexadecimal
    // forms, while an answer "0x10" is the number 0 and "nan" is no number at all.
    const char* end = text;
    while (IsBlank(*end))
        ++end;
    if (*end == '-' || *end == '+')
        ++end;
    bool digits = false;
    for (; IsDigit(*end); ++end)
        digits = true;
    if (*end == '.')
        for (++end; IsDigit(*end); ++end)
            digits = true;
    if (!digits)
        return 0.0;
    if (*end == 'e' || *end == 'E') {
        const char* exponent = end + 1;
        if (*exponent == '-' || *exponent == '+')
            ++exponent;
        if (IsDigit(*exponent)) {
            while (IsDigit(*exponent))
                ++exponent;
            end = exponent;
        }
    }
    return strtod_l(std::string(text, end).c_str(), nullptr, CLocale());
}

}  // namespace Checks::Internal
