/*
 * Converts cell text between code page 1251 and the stored UTF-8 form. On the way out it escapes
 * control characters as "_xHHHH_", and on the way in it turns such escapes back into characters.
 */
#include "CellText.h"

#include <cctype>
#include <cstdio>

#include "CodePage.h"

namespace QorSheet::Internal {
namespace {

// True when the seven bytes at `i` are "_x", four hex digits and "_"; a string shorter than that
// never matches.
bool IsEscape(const std::string& s, size_t i) {
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_')
        return false;
    for (size_t k = i + 2; k < i + 6; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(s[k])))
            return false;
    return true;
}

}  // namespace

std::string EncodeCellText(const CString& text) {
    std::string utf8 = CodePage::Cp1251ToUtf8(text.str());
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char escape[8];
        // Tab, line feed and carriage return stay literal. Other C0 controls and DEL become
        // escapes, for example byte 0x01 becomes "_x0001_".
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "_x%04X_", c);
            out += escape;
        } else if (IsEscape(utf8, i)) {
            out += "_x005F_";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

CString DecodeCellText(const std::string& stored) {
    std::string utf8;
    utf8.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (IsEscape(stored, i)) {
            unsigned code = static_cast<unsigned>(std::stoul(stored.substr(i + 2, 4), nullptr, 16));
            // Four hex digits give a code up to 0xFFFF, which is written as one to three UTF-8
            // bytes.
            if (code < 0x80) {
                utf8 += static_cast<char>(code);
            } else if (code < 0x800) {
                utf8 += static_cast<char>(0xC0 | (code >> 6));
                utf8 += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                utf8 += static_cast<char>(0xE0 | (code >> 12));
                utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (code & 0x3F));
            }
            // Skips past the escape; the loop's own ++i passes its closing underscore.
            i += 6;
        } else {
            utf8 += stored[i];
        }
    }
    return CString(CodePage::Utf8ToCp1251(utf8));
}

}  // namespace QorSheet::Internal
