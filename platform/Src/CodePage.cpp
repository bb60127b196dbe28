/*
 * Converts text between code page 1251 bytes, UTF-8, UTF-16 and wchar_t strings, and classifies or
 * case-maps single 1251 bytes through per-byte tables. Each conversion walks its input once: it
 * decodes one code point at a time with DecodeUtf8 or DecodeUtf16 and re-encodes it. 1251 bytes
 * reach Unicode through kCp1251ToUnicode and come back through a reverse table built on first use.
 * Malformed UTF-8 and unpaired surrogates become U+FFFD on Unicode targets or the caller's
 * replacement byte on 1251 targets, so no conversion fails.
 */
#include "CodePage.h"

#include <array>

#include "CodePageTables.h"

using namespace QorPlatform::Internal;

namespace {

// Widens to unsigned so that bytes 0x80..0xFF index 128..255 instead of going negative.
unsigned char U(char c) {
    return static_cast<unsigned char>(c);
}

// Reverse of the 1251 table for the characters above 0x7F, built once.
struct ReverseTable {
    // Pairs each upper-half byte with its code point; Find scans all 128 linearly and returns the
    // first byte whose code point matches, or -1.
    std::array<std::pair<char32_t, unsigned char>, 128> entries{};
    ReverseTable() {
        for (int i = 0; i < 128; ++i)
            entries[i] = {kCp1251ToUnicode[i + 128], (unsigned char)(i + 128)};
    }
    int Find(char32_t u) const {
        for (const auto& e : entries)
            if (e.first == u)
                return e.second;
        return -1;
    }
};

// A function-local static is built on the first call, and C++ makes that initialization
// thread-safe.
const ReverseTable& Reverse() {
    static const ReverseTable table;
    return table;
}

// Decodes one UTF-8 sequence at text[i]; returns false on a malformed one (i advances by one).
bool DecodeUtf8(std::string_view text, size_t& i, char32_t& out) {
    // Callers keep i below text.size() before calling.
    unsigned char c = U(text[i]);
    if (c < 0x80) {
        out = c;
        ++i;
        return true;
    }
    int len = 0;
    char32_t cp = 0, min = 0;
    // The lead byte picks the length and the smallest code point that length may encode; a stray
    // continuation byte or a 0xF8+ byte is rejected.
    if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        ++i;
        return false;
    }
    // A sequence cut short at the end is rejected, consuming only the lead byte so the caller
    // resumes at the next byte.
    if (i + len > text.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < len; ++k) {
        unsigned char cc = U(text[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms (C0 80 yields 0, below the minimum 0x80), values above U+10FFFF and
    // surrogate code points.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += len;
    out = cp;
    return true;
}

// Each caller here passes a value of at most U+10FFFF that is not a surrogate, which this encoder
// relies on.
void EncodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Splits a code point above U+FFFF into a surrogate pair: U+1F600 becomes 0xD83D followed by
// 0xDE00.
void EncodeUtf16(char32_t cp, std::u16string& out) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Decodes one UTF-16 unit or pair; an unpaired surrogate gives U+FFFD.
char32_t DecodeUtf16(std::u16string_view text, size_t& i) {
    // A high surrogate followed by a low one is combined; any other surrogate yields U+FFFD and
    // consumes one unit.
    char32_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0xFFFD;
    return c;
}

}  // namespace

namespace CodePage {

char ToUpper(char c) {
    return static_cast<char>(kCp1251Upper[U(c)]);
}
char ToLower(char c) {
    return static_cast<char>(kCp1251Lower[U(c)]);
}
bool IsAlpha(char c) {
    return kCp1251Class[U(c)] & kClassAlpha;
}
bool IsUpper(char c) {
    return kCp1251Class[U(c)] & kClassUpper;
}
bool IsLower(char c) {
    return kCp1251Class[U(c)] & kClassLower;
}
bool IsDigit(char c) {
    return kCp1251Class[U(c)] & kClassDigit;
}
bool IsSpace(char c) {
    return kCp1251Class[U(c)] & kClassSpace;
}

char32_t ToUnicode(char c) {
    return kCp1251ToUnicode[U(c)];
}

char FromUnicode(char32_t u, char replacement) {
    // ASCII passes through unchanged; any other code point the table lacks becomes the replacement
    // byte.
    if (u < 0x80)
        return static_cast<char>(u);
    int b = Reverse().Find(u);
    return b < 0 ? replacement : static_cast<char>(b);
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    // The reserve is only a hint, since one upper-half byte can need up to three UTF-8 bytes.
    out.reserve(text.size() * 2);
    for (char c : text)
        EncodeUtf8(ToUnicode(c), out);
    return out;
}

std::string Utf8ToCp1251(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        out += DecodeUtf8(text, i, cp) ? FromUnicode(cp, replacement) : replacement;
    }
    return out;
}

std::u16string Cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += static_cast<char16_t>(ToUnicode(c));
    return out;
}

std::string Utf16ToCp1251(std::u16string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        out += FromUnicode(DecodeUtf16(text, i), replacement);
    return out;
}

std::wstring Cp1251ToWide(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (char c : text)
        out += static_cast<wchar_t>(ToUnicode(c));
    return out;
}

std::string WideToCp1251(std::wstring_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    // Each wchar_t is taken as one code point, and surrogate pairs are not joined.
    for (wchar_t w : text)
        out += FromUnicode(static_cast<char32_t>(w), replacement);
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        EncodeUtf16(DecodeUtf8(text, i, cp) ? cp : 0xFFFD, out);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size();)
        EncodeUtf8(DecodeUtf16(text, i), out);
    return out;
}

std::wstring Utf8ToWide(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        // A code point above U+FFFF is stored in a single wchar_t, which holds it only where
        // wchar_t is 32 bits wide.
        out += static_cast<wchar_t>(DecodeUtf8(text, i, cp) ? cp : 0xFFFD);
    }
    return out;
}

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (wchar_t w : text) {
        char32_t cp = static_cast<char32_t>(w);
        // Out-of-range values and surrogates become U+FFFD before encoding.
        EncodeUtf8(cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp, out);
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    return ValidUtf8Length(text) == text.size();
}

// Returns the offset of the first malformed sequence, or the full size; IsValidUtf8 compares the
// two, so empty text counts as valid.
size_t ValidUtf8Length(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        char32_t cp;
        if (!DecodeUtf8(text, i, cp))
            return at;
    }
    return text.size();
}

}  // namespace CodePage
