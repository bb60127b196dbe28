#pragma once

// Hexadecimal digits as the file formats, digests and GUID texts spell them.
#include <cstddef>
#include <string>

namespace Platform {

/// The value of one hexadecimal digit (either case); -1 for anything else.
inline int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// The digit of a value 0..15.
inline char HexDigitChar(unsigned value, bool upper = true) {
    return (upper ? "0123456789ABCDEF" : "0123456789abcdef")[value & 0x0F];
}

/// Two digits per byte, high half first, no separators.
inline std::string HexText(const unsigned char* bytes, size_t count, bool upper = true) {
    std::string text(count * 2, '\0');
    for (size_t i = 0; i < count; ++i) {
        text[2 * i] = HexDigitChar(bytes[i] >> 4, upper);
        text[2 * i + 1] = HexDigitChar(bytes[i], upper);
    }
    return text;
}

}  // namespace Platform
