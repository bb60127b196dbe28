#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "QorUtilExport.h"

/// The four-number version of a database patch ("1.2.3.4"), compared number by number.
struct QOR_UTIL_API DBVersion {
    DBVersion() = default;
    /// Parses a dotted text; missing numbers are 0, a null or empty text gives 0.0.0.0.
    DBVersion(const char* text);
    DBVersion(const DBVersion&) = default;
    DBVersion& operator=(const DBVersion&) = default;

    /// Replaces all four numbers with those of the text.
    void operator()(const char* text);

    bool operator==(const DBVersion& other) const { return number == other.number; }
    bool operator!=(const DBVersion& other) const { return number != other.number; }
    bool operator<(const DBVersion& other) const { return number < other.number; }
    bool operator<=(const DBVersion& other) const { return number <= other.number; }
    bool operator>(const DBVersion& other) const { return number > other.number; }
    bool operator>=(const DBVersion& other) const { return number >= other.number; }

    /// True for 0.0.0.0.
    bool empty() const;
    /// "a.b.c.d" in decimal.
    operator std::string() const;

    std::array<int32_t, 4> number{};
};
