#pragma once

// Telling the encoding of text files that come from outside: files re-saved by Windows editors
// carry a byte-order mark, XML files a declaration.
#include <cstddef>
#include <string>
#include <string_view>

#include "QorPlatformExport.h"

namespace Platform {

enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE };

/// The byte-order mark `bytes` start with; `length` (may be null) receives its size in bytes.
QOR_PLATFORM_API ByteOrderMark FindByteOrderMark(std::string_view bytes, size_t* length = nullptr);

/// What DecodeMarkedText made of a text.
enum class MarkedText { Unmarked, Converted, Broken };

/// Where marked text stops decoding: the line and the character within it, both from 1.
struct TextBreak {
    size_t line = 0;
    size_t column = 0;
};

/// The one rule for text brought from outside that carries a byte-order mark: the mark decides
/// over any encoding the text declares (Notepad keeps a windows-1251 declaration when it re-saves
/// a file as UTF-8), and the text after it, as UTF-16 in `text`, must decode in the encoding it
/// names: after a UTF-8 mark only valid UTF-8 (a file that says UTF-8 and is not is refused, not
/// guessed at), UTF-16 in either order in whole units. Broken otherwise, `text` holding what
/// decoded before the fault and `where` (may be null) telling where it lies. Unmarked text leaves
/// `text` empty.
QOR_PLATFORM_API MarkedText DecodeMarkedText(std::string_view bytes, std::u16string& text,
                                             TextBreak* where = nullptr);

/// Of two messages about marked text that does not decode, the one for the encoding its mark
/// names: `utf8` after a UTF-8 mark, `utf16` after a UTF-16 one.
template <class Message>
Message BrokenTextMessage(ByteOrderMark mark, Message utf8, Message utf16) {
    return mark == ByteOrderMark::Utf8 ? utf8 : utf16;
}

/// DecodeMarkedText's rule for the text after a mark that comes in pieces, as a file read block by
/// block: each piece is decoded as it comes, and a character split between two pieces once its
/// rest has come.
class QOR_PLATFORM_API MarkedTextDecoder {
public:
    explicit MarkedTextDecoder(ByteOrderMark mark = ByteOrderMark::None) : m_mark(mark) {}
    /// Appends to `text` what the next bytes decode to; false once the text stopped decoding,
    /// `text` then ending with what decoded before the fault.
    bool Add(std::string_view bytes, std::u16string& text);
    /// At the end of the bytes: false when they stopped decoding or end inside a character.
    bool Finish() const { return !m_broken && m_split.empty(); }

private:
    ByteOrderMark m_mark;
    std::string m_split;  // the start of a character whose rest is in the next piece
    bool m_broken = false;
};

/// DecodeMarkedText's text as UTF-8 in `utf8`.
QOR_PLATFORM_API MarkedText MarkedTextAsUtf8(std::string_view bytes, std::string& utf8,
                                             TextBreak* where = nullptr);

/// UTF-16 bytes in the given order as UTF-16 text; false when a byte is left over.
QOR_PLATFORM_API bool Utf16BytesToText(std::string_view bytes, bool bigEndian, std::u16string& out);

/// The encoding named by the XML declaration `text` starts with, in lower case; empty without a
/// declaration or an encoding in it.
QOR_PLATFORM_API std::string XmlDeclaredEncoding(std::string_view text);

/// True for the names UTF-8 goes by ("utf-8", "utf8", any case).
QOR_PLATFORM_API bool IsUtf8EncodingName(std::string_view name);

}  // namespace Platform
