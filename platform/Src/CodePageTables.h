#pragma once

namespace QorPlatform::Internal {

// Per-byte tables of code page 1251: the Unicode character, the case pair and the class bits.
extern const char16_t kCp1251ToUnicode[256];
extern const unsigned char kCp1251Upper[256];
extern const unsigned char kCp1251Lower[256];
enum : unsigned char {
    kClassAlpha = 1,
    kClassUpper = 2,
    kClassLower = 4,
    kClassDigit = 8,
    kClassSpace = 16
};
extern const unsigned char kCp1251Class[256];

}  // namespace QorPlatform::Internal
