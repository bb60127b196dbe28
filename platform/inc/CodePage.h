#pragma once

// Code page 1251 is the system's text; everything else (UTF-8 file names and JSON, UTF-16 for Qt
// and wide files) is converted at the edges through these functions.
#include <string>
#include <string_view>

#include "QorPlatformExport.h"

namespace CodePage {

/// Case pair and character classes of one 1251 byte, independent of the machine's locale.
QOR_PLATFORM_API char ToUpper(char c);
QOR_PLATFORM_API char ToLower(char c);
QOR_PLATFORM_API bool IsAlpha(char c);  // Latin and Cyrillic letters
QOR_PLATFORM_API bool IsUpper(char c);
QOR_PLATFORM_API bool IsLower(char c);
QOR_PLATFORM_API bool IsDigit(char c);  // '0'..'9'
QOR_PLATFORM_API bool IsSpace(char c);  // blank, \t, \n, \v, \f, \r

/// The Unicode character of a 1251 byte (0x98, unassigned, maps to U+0098 so nothing is lost).
QOR_PLATFORM_API char32_t ToUnicode(char c);
/// The 1251 byte of a Unicode character, or `replacement` when the code page lacks it.
QOR_PLATFORM_API char FromUnicode(char32_t u, char replacement = '?');

QOR_PLATFORM_API std::string Cp1251ToUtf8(std::string_view text);
/// Malformed UTF-8 and characters outside 1251 become `replacement`.
QOR_PLATFORM_API std::string Utf8ToCp1251(std::string_view text, char replacement = '?');
QOR_PLATFORM_API std::u16string Cp1251ToUtf16(std::string_view text);
QOR_PLATFORM_API std::string Utf16ToCp1251(std::u16string_view text, char replacement = '?');
QOR_PLATFORM_API std::wstring Cp1251ToWide(std::string_view text);
QOR_PLATFORM_API std::string WideToCp1251(std::wstring_view text, char replacement = '?');
QOR_PLATFORM_API std::u16string Utf8ToUtf16(std::string_view text);
QOR_PLATFORM_API std::string Utf16ToUtf8(std::u16string_view text);
QOR_PLATFORM_API std::wstring Utf8ToWide(std::string_view text);
QOR_PLATFORM_API std::string WideToUtf8(std::wstring_view text);

/// True when the bytes form valid UTF-8 (no overlongs, no surrogates).
QOR_PLATFORM_API bool IsValidUtf8(std::string_view text);
/// The length of the longest start of `text` that is valid UTF-8: where it stops being so.
QOR_PLATFORM_API size_t ValidUtf8Length(std::string_view text);

}  // namespace CodePage
