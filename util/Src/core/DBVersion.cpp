#include "DBVersion.h"

#include <cstring>

#include "LeadingNumber.h"

DBVersion::DBVersion(const char* text) {
    (*this)(text);
}

void DBVersion::operator()(const char* text) {
    number = {};
    if (!text)
        return;
    // There is room for four numbers: a longer text stops after the fourth.
    for (size_t i = 0; i < number.size() && *text; ++i) {
        number[i] = QorUtil::Internal::LeadingNumber(text);
        const char* dot = std::strchr(text, '.');
        if (!dot)
            break;
        text = dot + 1;
    }
}

bool DBVersion::empty() const {
    return number == std::array<int32_t, 4>{};
}

DBVersion::operator std::string() const {
    return std::to_string(number[0]) + "." + std::to_string(number[1]) + "." +
           std::to_string(number[2]) + "." + std::to_string(number[3]);
}
