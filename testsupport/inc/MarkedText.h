#pragma once

// Files as Windows tools save "Unicode text": UTF-16 led by its byte-order mark.
#include <string>
#include <string_view>

namespace QorTest {

/// `text` as UTF-16 bytes in the given order, led by its byte-order mark.
inline std::string MarkedUtf16(std::u16string_view text, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace QorTest
