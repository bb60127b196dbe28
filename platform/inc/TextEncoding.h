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

/// UTF-16 bytes in the given order as UTF-16 text; false when a byte is left over.
QOR_PLATFORM_API bool Utf16BytesToText(std::string_view bytes, bool bigEndian, std::u16string& out);

/// The encoding named by the XML declaration `text` starts with, in lower case; empty without a
/// declaration or an encoding in it.
QOR_PLATFORM_API std::string XmlDeclaredEncoding(std::string_view text);

/// True for the names UTF-8 goes by ("utf-8", "utf8", any case).
QOR_PLATFORM_API bool IsUtf8EncodingName(std::string_view name);

}  // namespace Platform
