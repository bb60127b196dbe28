/*
 * Recognises a byte order mark and decodes marked text into UTF-16, either whole through
 * DecodeMarkedText or piece by piece through MarkedTextDecoder. The decoder holds in m_split a
 * code unit or UTF-8 sequence that one piece cuts off until the next piece completes it, and stays
 * failed once m_broken is set. After a fault the text decoded so far gives the line and column of
 * the break. Separate helpers read the encoding named in an XML declaration and recognise UTF-8
 * names.
 */
#include "TextEncoding.h"

#include <algorithm>

#include "CodePage.h"

namespace Platform {

ByteOrderMark FindByteOrderMark(std::string_view bytes, size_t* length) {
    size_t size = 0;
    ByteOrderMark mark = ByteOrderMark::None;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        mark = ByteOrderMark::Utf8;
        size = 3;
    } else if (bytes.substr(0, 2) == "\xFF\xFE") {
        mark = ByteOrderMark::Utf16LE;
        size = 2;
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        mark = ByteOrderMark::Utf16BE;
        size = 2;
    }
    if (length)
        *length = size;
    return mark;
}

namespace {

// The bytes a UTF-8 sequence that starts with `lead` takes; 0 for a byte no sequence starts with.
size_t Utf8SequenceLength(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Where a text stops decoding when `decoded` is what came before the fault.
TextBreak BreakAfter(std::u16string_view decoded) {
    const size_t lineStart = decoded.rfind(u'\n') + 1;  // 0 on the first line
    TextBreak where;
    where.line = 1;
    for (const char16_t c : decoded.substr(0, lineStart))
        where.line += c == u'\n';
    where.column = 1;
    for (const char16_t c : decoded.substr(lineStart))
        where.column += c < 0xDC00 || c > 0xDFFF;  // a surrogate pair is one character
    return where;
}

void AppendUtf16Units(std::string_view bytes, bool bigEndian, std::u16string& text) {
    text.reserve(text.size() + bytes.size() / 2);
    // A trailing odd byte is skipped; little-endian bytes 41 04 and big-endian bytes 04 41 both
    // make U+0441.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
}

}  // namespace

bool Utf16BytesToText(std::string_view bytes, bool bigEndian, std::u16string& out) {
    out.clear();
    if (bytes.size() % 2 != 0)
        return false;
    AppendUtf16Units(bytes, bigEndian, out);
    return true;
}

bool MarkedTextDecoder::Add(std::string_view bytes, std::u16string& text) {
    // A decoder that has met a fault refuses every later piece.
    if (m_broken)
        return false;
    if (bytes.empty())
        return true;
    if (m_mark == ByteOrderMark::Utf16LE || m_mark == ByteOrderMark::Utf16BE) {
        const bool bigEndian = m_mark == ByteOrderMark::Utf16BE;
        // At most one UTF-16 byte is carried over; it joins the first byte of this piece to make
        // one unit, and this piece's own odd last byte is held in turn.
        if (!m_split.empty()) {
            m_split += bytes[0];
            bytes.remove_prefix(1);
            AppendUtf16Units(m_split, bigEndian, text);
            m_split.clear();
        }
        const size_t whole = bytes.size() - bytes.size() % 2;
        AppendUtf16Units(bytes.substr(0, whole), bigEndian, text);
        m_split = bytes.substr(whole);
        return true;
    }
    if (m_mark != ByteOrderMark::Utf8)
        return true;
    // Completes a held sequence from the head of this piece: a held D0 wants one more byte. A
    // piece still too short just waits; once complete, the whole sequence must be valid UTF-8 or
    // the decoder breaks.
    if (!m_split.empty()) {
        const size_t length = Utf8SequenceLength(m_split[0]);
        const size_t taken = std::min(length - m_split.size(), bytes.size());
        m_split += bytes.substr(0, taken);
        bytes.remove_prefix(taken);
        if (m_split.size() < length)
            return true;
        if (!CodePage::IsValidUtf8(m_split)) {
            m_broken = true;
            return false;
        }
        text += CodePage::Utf8ToUtf16(m_split);
        m_split.clear();
    }
    const size_t valid = CodePage::ValidUtf8Length(bytes);
    text += CodePage::Utf8ToUtf16(bytes.substr(0, valid));
    const std::string_view rest = bytes.substr(valid);
    if (rest.empty())
        return true;
    // A sequence the piece cuts short waits for its rest; the whole of it is judged then.
    bool cut = rest.size() < Utf8SequenceLength(rest[0]);
    // Example: a piece ending in E2 82 has a lead wanting 3 bytes and one continuation byte, so
    // both wait. A byte that starts no sequence has length 0 and breaks the decoder at once.
    for (size_t i = 1; cut && i < rest.size(); ++i)
        cut = (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80;
    if (cut) {
        m_split = rest;
        return true;
    }
    m_broken = true;
    return false;
}

MarkedText DecodeMarkedText(std::string_view bytes, std::u16string& text, TextBreak* where) {
    text.clear();
    size_t length = 0;
    const ByteOrderMark mark = FindByteOrderMark(bytes, &length);
    if (mark == ByteOrderMark::None)
        return MarkedText::Unmarked;
    MarkedTextDecoder decoder(mark);
    // On failure `text` holds what decoded before the fault, which BreakAfter measures.
    if (decoder.Add(bytes.substr(length), text) && decoder.Finish())
        return MarkedText::Converted;
    if (where)
        *where = BreakAfter(text);
    return MarkedText::Broken;
}

MarkedText MarkedTextAsUtf8(std::string_view bytes, std::string& utf8, TextBreak* where) {
    utf8.clear();
    size_t length = 0;
    // Valid UTF-8 passes as it is, without the round trip through UTF-16.
    if (FindByteOrderMark(bytes, &length) == ByteOrderMark::Utf8 &&
        CodePage::IsValidUtf8(bytes.substr(length))) {
        utf8 = bytes.substr(length);
        return MarkedText::Converted;
    }
    // A broken text yields the UTF-8 of its part before the fault; unmarked bytes yield an empty
    // string.
    std::u16string text;
    const MarkedText result = DecodeMarkedText(bytes, text, where);
    utf8 = CodePage::Utf16ToUtf8(text);
    return result;
}

std::string XmlDeclaredEncoding(std::string_view text) {
    // `encoding` must come before "?>", then optional whitespace, '=', optional whitespace and a
    // quote whose match also lies before "?>"; any other shape gives an empty string. Example:
    // <?xml version="1.0" encoding = 'UTF-8'?> gives "utf-8".
    if (text.substr(0, 5) != "<?xml")
        return std::string();
    const size_t end = text.find("?>");
    const size_t at = text.find("encoding", 5);
    if (end == std::string_view::npos || at == std::string_view::npos || at > end)
        return std::string();
    // Adding 8 skips the word "encoding" itself.
    size_t pos = text.find_first_not_of(" \t\r\n", at + 8);
    if (pos == std::string_view::npos || text[pos] != '=')
        return std::string();
    pos = text.find_first_not_of(" \t\r\n", pos + 1);
    if (pos == std::string_view::npos || (text[pos] != '"' && text[pos] != '\''))
        return std::string();
    const size_t close = text.find(text[pos], pos + 1);
    if (close == std::string_view::npos || close > end)
        return std::string();
    std::string name(text.substr(pos + 1, close - pos - 1));
    for (char& c : name)
        c = CodePage::ToLower(c);
    return name;
}

bool IsUtf8EncodingName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = CodePage::ToLower(c);
    return lower == "utf-8" || lower == "utf8";
}

}  // namespace Platform
