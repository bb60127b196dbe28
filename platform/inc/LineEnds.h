#pragma once

// Line ends of text files written on either system.
#include <string>
#include <string_view>

namespace Platform {

/// The text with every CR-LF pair turned into LF; a CR on its own stays.
inline std::string WithLfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

}  // namespace Platform
