#pragma once

#include <string>

#include "CGuid.h"
#include "CString.h"
#include "QorUtilExport.h"

/// A UUID as 16 bytes in the order of its text (the first text pair is the first byte), not the
/// Windows GUID layout. Texts are parsed with braces and hyphens optional; an invalid text throws
/// std::runtime_error("invalid uuid string").
struct QOR_UTIL_API Guid {
    /// The nil UUID.
    Guid() = default;
    /// The empty text (or null) gives the nil UUID.
    Guid(const char* text);
    Guid(const CGuid& guid);
    Guid(const Guid&) = default;

    Guid& operator=(const Guid&) = default;
    Guid& operator=(const CGuid& guid);
    Guid& operator=(const char* text);

    bool operator==(const Guid& other) const;
    bool operator==(const char* text) const { return *this == Guid(text); }
    /// Unsigned byte order from the first byte: the order of the upper-case texts.
    bool operator<(const Guid& other) const;
    bool operator<=(const Guid& other) const { return !(other < *this); }
    bool operator>(const Guid& other) const { return other < *this; }
    bool operator>=(const Guid& other) const { return !(*this < other); }

    bool is_nil() const;

    /// The 36-character text with hyphens, no braces, upper case.
    operator std::string() const;
    operator CString() const;
    operator CGuid() const;

    unsigned char data[16] = {};
};

static_assert(sizeof(Guid) == 16, "Guid is the 16 bytes of a UUID and nothing else");
