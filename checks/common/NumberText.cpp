#include "NumberText.h"

#include <clocale>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace Checks::Internal {
namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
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
    return strtod_l(text, nullptr, CLocale());
}

}  // namespace Checks::Internal
