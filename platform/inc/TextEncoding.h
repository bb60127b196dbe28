#pragma once

// Telling the encoding of text files that come from outside: files re-saved by Windows editors
// carry a byte-order mark, XML files a declaration.
#include <string>
#include <string_view>

#include "QorPlatformExport.h"

namespace Platform {

enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE };

/// The byte-order mark `bytes` start with; `length` (may be null) receives its size in bytes.
QOR_PLATFORM_API ByteOrderMark FindByteOrderMark(std::string_view bytes, size_t* length = nullptr);

/// What MarkedTextAsUtf8 made of a text.
enum class MarkedText { Unmarked, Converted, Broken };

/// The text after a byte-order mark as UTF-8 in `utf8`: the mark decides over any encoding the
/// text declares (Notepad keeps a windows-1251 declaration when it re-saves a file as UTF-8).
/// UTF-16 in either order is converted, Broken when a byte is left over; after a UTF-8 mark,
/// bytes that are not valid UTF-8 are taken as code page 1251, as the stations write. Unmarked
/// text leaves `utf8` empty.
QOR_PLATFORM_API MarkedText MarkedTextAsUtf8(std::string_view bytes, std::string& utf8);

/// UTF-16 bytes in the given order as UTF-16 text; false when a byte is left over.
QOR_PLATFORM_API bool Utf16BytesToText(std::string_view bytes, bool bigEndian, std::u16string& out);

/// The encoding named by the XML declaration `text` starts with, in lower case; empty without a
/// declaration or an encoding in it.
QOR_PLATFORM_API std::string XmlDeclaredEncoding(std::string_view text);

/// True for the names UTF-8 goes by ("utf-8", "utf8", any case).
QOR_PLATFORM_API bool IsUtf8EncodingName(std::string_view name);

}  // namespace Platform
