#include "TextEncoding.h"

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

bool Utf16BytesToText(std::string_view bytes, bool bigEndian, std::u16string& out) {
    out.clear();
    if (bytes.size() % 2 != 0)
        return false;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        out += bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    return true;
}

namespace {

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

}  // namespace

MarkedText DecodeMarkedText(std::string_view bytes, std::u16string& text, TextBreak* where) {
    text.clear();
    size_t length = 0;
    const ByteOrderMark mark = FindByteOrderMark(bytes, &length);
    const std::string_view body = bytes.substr(length);
    bool whole = true;
    switch (mark) {
        case ByteOrderMark::None:
            return MarkedText::Unmarked;
        case ByteOrderMark::Utf8: {
            const size_t valid = CodePage::ValidUtf8Length(body);
            whole = valid == body.size();
            text = CodePage::Utf8ToUtf16(body.substr(0, valid));
            break;
        }
        case ByteOrderMark::Utf16LE:
        case ByteOrderMark::Utf16BE:
            whole = body.size() % 2 == 0;
            Utf16BytesToText(body.substr(0, body.size() - body.size() % 2),
                             mark == ByteOrderMark::Utf16BE, text);
            break;
    }
    if (whole)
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
    std::u16string text;
    const MarkedText result = DecodeMarkedText(bytes, text, where);
    utf8 = CodePage::Utf16ToUtf8(text);
    return result;
}

std::string XmlDeclaredEncoding(std::string_view text) {
    if (text.substr(0, 5) != "<?xml")
        return std::string();
    const size_t end = text.find("?>");
    const size_t at = text.find("encoding", 5);
    if (end == std::string_view::npos || at == std::string_view::npos || at > end)
        return std::string();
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
