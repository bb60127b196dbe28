/*
 * Reads and writes the cell data of a worksheet part without building an XML tree. Builder checks
 * the part as a strict XML parser would, collects the rows and cells of <sheetData> as views into
 * a private copy made by Store, and returns the part with that content cut out. Text between
 * elements is kept as head and tail views. Rows never touched keep their raw bytes and are written
 * back unchanged, while changed rows are rebuilt from their records. ForEachChild, TextContent and
 * Unescape later read a cell's text from the fragments that were already checked.
 */
#include "SheetCells.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "SheetFailure.h"

namespace QorSheet::Internal {
namespace {

// Character classes of the bytes; none of them holds a byte of a multi-byte character.
enum : uint8_t {
    // These flags combine per byte; kText and kAttr can differ for the same byte, for example ']'
    // is plain in attributes but not in text.
    kSpace = 1,
    kNameStart = 2,
    kName = 4,
    kText = 8,    // character data that needs no second look
    kAttr = 16,   // attribute value characters that need no second look
    kPlain = 32,  // of these, the ones a parser hands on unchanged
};

// Built at compile time. Printable ASCII is marked as text, attribute and plain. Tab, line feed
// and carriage return are allowed but not plain, because a parser turns them into blanks in
// attributes. '<' and '&' get no class, ']' is not plain text because of "]]>", and the quotes
// need a second look inside attributes. Bytes from 0x80 up and other control bytes stay 0 and are
// either sent to Wide or refused.
constexpr auto kClass = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0x20; c < 0x80; ++c)
        t[c] = kText | kAttr | kPlain;
    for (unsigned char c : {'\t', '\n', '\r'})
        t[c] = kText | kAttr | kSpace;
    t[' '] |= kSpace;
    t['<'] = 0;
    t['&'] = 0;
    t[']'] &= ~kText;
    t['"'] &= ~(kAttr | kPlain);
    t['\''] &= ~(kAttr | kPlain);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] |= kNameStart | kName;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] |= kNameStart | kName;
    t['_'] |= kNameStart | kName;
    t[':'] |= kNameStart | kName;
    for (int c = '0'; c <= '9'; ++c)
        t[c] |= kName;
    t['-'] |= kName;
    t['.'] |= kName;
    return t;
}();

bool Is(char c, uint8_t what) {
    return kClass[static_cast<unsigned char>(c)] & what;
}

// XML 1.0 characters: tab, line feed, carriage return, and the ranges that leave out surrogates,
// U+FFFE and U+FFFF.
bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// "x:row" gives "row"; a name without a colon is returned whole.
std::string_view LocalName(std::string_view qname) {
    size_t colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

// Whether `qname` has the local name `local`; most names come without a prefix.
bool Named(std::string_view qname, std::string_view local) {
    // Named("x:c", "c") is true; Named("cc", "c") is false, because "cc" has no prefix and its
    // local name is the whole "cc".
    return qname == local || (qname.size() > local.size() && LocalName(qname) == local);
}

// Code points up to 0x7F take one byte, up to 0x7FF two, up to 0xFFFF three, and the rest four.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads the reference at `p` (just past '&') of text already checked; returns the character and
// moves `p` past the ';'.
uint32_t ReadReference(const char*& p, const char* end) {
    // The text was checked by Builder, so the digits are read without tests and a hex letter is
    // mapped by its case. For example, "#x41;" gives 0x41 and "amp;" gives '&'.
    uint32_t value = 0;
    if (*p == '#') {
        ++p;
        const bool hex = p < end && *p == 'x';
        if (hex)
            ++p;
        for (; p < end && *p != ';'; ++p) {
            const char c = *p;
            const uint32_t digit = c >= '0' && c <= '9'   ? static_cast<uint32_t>(c - '0')
                                   : c >= 'a' && c <= 'f' ? static_cast<uint32_t>(c - 'a' + 10)
                                                          : static_cast<uint32_t>(c - 'A' + 10);
            value = value * (hex ? 16 : 10) + digit;
        }
    } else {
        static const struct {
            const char* name;
            char c;
        } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        const char* semi = std::find(p, end, ';');
        for (const auto& n : kNamed)
            if (std::string_view(p, static_cast<size_t>(semi - p)) == n.name)
                value = static_cast<unsigned char>(n.c);
        p = semi;
    }
    // Steps past the ';' that ends the reference.
    if (p < end)
        ++p;
    return value;
}

// Text of checked XML with its references read and its line ends made "\n", as a parser hands
// it on: `attribute` also turns white space into blanks.
std::string Unescape(std::string_view raw, bool attribute) {
    std::string out;
    out.reserve(raw.size());
    const char* p = raw.data();
    const char* end = p + raw.size();
    while (p < end) {
        const char c = *p;
        if (c == '&') {
            ++p;
            AppendUtf8(out, ReadReference(p, end));
            continue;
        }
        ++p;
        // "\r\n" and a lone "\r" both become a single "\n" in text and a blank in attributes. A
        // reference such as "&#13;" is appended by the branch above, so the carriage return it
        // stands for survives.
        if (c == '\r') {
            if (p < end && *p == '\n')
                ++p;
            out += attribute ? ' ' : '\n';
        } else if (attribute && (c == '\n' || c == '\t')) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Reads checked XML: calls `f(localName, inner)` for each child element of `xml` until it returns
// true.
template <class F>
void ForEachChild(std::string_view xml, F f) {
    const char* p = xml.data();
    const char* end = p + xml.size();
    auto skipTo = [&](const char* what) {
        const size_t n = std::strlen(what);
        const char* at = std::search(p, end, what, what + n);
        p = at == end ? end : at + n;
    };
    // `depth` counts elements open below `xml`. At depth 0 a start tag records the child's name
    // and where its content begins, and the matching end tag hands that content to `f`.
    int depth = 0;
    std::string_view name;
    const char* inner = nullptr;
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        const char* lt = p;
        // Comments, CDATA and processing instructions are skipped whole, so a '<' inside them is
        // not taken for a tag.
        if (end - p >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            skipTo("-->");
        } else if (end - p >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
            skipTo("]]>");
        } else if (end - p >= 2 && p[1] == '?') {
            skipTo("?>");
        } else if (end - p >= 2 && p[1] == '/') {
            skipTo(">");
            if (--depth == 0 && f(LocalName(name), std::string_view(inner, lt)))
                return;
        } else {
            const char* nameBegin = ++p;
            while (p < end && !Is(*p, kSpace) && *p != '/' && *p != '>')
                ++p;
            const std::string_view qname(nameBegin, static_cast<size_t>(p - nameBegin));
            char quote = 0;
            // Quotes are tracked so that a '>' inside an attribute value does not end the tag.
            for (; p < end && (quote || *p != '>'); ++p)
                if (*p == '"' || *p == '\'')
                    quote = quote == *p ? 0 : (quote ? quote : *p);
            // `p` stands at the '>', so p[-1] is the '/' of a self-closing tag.
            const bool empty = p[-1] == '/';
            ++p;
            if (depth == 0) {
                name = qname;
                inner = p;
                if (empty) {
                    // An empty child is handed to `f` with an empty view as its content.
                    if (f(LocalName(name), std::string_view()))
                        return;
                    continue;
                }
            }
            if (!empty)
                ++depth;
        }
    }
}

// The text of all descendants of checked XML, as libxml2 gives an element's content.
std::string TextContent(std::string_view xml) {
    std::string out;
    const char* p = xml.data();
    const char* end = p + xml.size();
    // Unescapes character data and drops all markup, so "a&amp;<b>c</b>" gives "a&c".
    while (p < end) {
        const char* lt = std::find(p, end, '<');
        out += Unescape(std::string_view(p, static_cast<size_t>(lt - p)), false);
        p = lt;
        if (p == end)
            break;
        auto skipTo = [&](const char* what) {
            const size_t n = std::strlen(what);
            const char* at = std::search(p, end, what, what + n);
            p = at == end ? end : at + n;
            return at;
        };
        if (end - p >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
            const char* from = p + 9;
            const char* to = skipTo("]]>");
            // CDATA keeps its references as they are but not its line ends.
            for (const char* c = from; c < to; ++c) {
                if (*c == '\r') {
                    if (c + 1 < to && c[1] == '\n')
                        ++c;
                    out += '\n';
                } else {
                    out += *c;
                }
            }
        } else if (end - p >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            skipTo("-->");
        } else if (end - p >= 2 && p[1] == '?') {
            skipTo("?>");
        } else {
            char quote = 0;
            for (++p; p < end && (quote || *p != '>'); ++p)
                if (*p == '"' || *p == '\'')
                    quote = quote == *p ? 0 : (quote ? quote : *p);
            if (p < end)
                ++p;
        }
    }
    return out;
}

}  // namespace

// Used for well-formed data that breaks the model's limits or numbering; malformed XML goes
// through Builder::Bad instead.
[[noreturn]] void Damaged(const std::string& what) {
    CString text;
    text.Format("Файл книги поврежден или не поддерживается: %s.", what.c_str());
    throw SheetFailure(text);
}

// Accepts only 1 to 9 decimal digits, so the value cannot overflow an int. "", "-1", "12a" and a
// ten-digit number all give `fallback`; "42" gives 42.
int ToInt(std::string_view s, int fallback) {
    if (s.empty() || s.size() > 9)
        return fallback;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return fallback;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Letters, of either case, followed by digits: "ab12" gives column 28 and row 12. "A", "12", "A0"
// and "A1B" fail, as do more than three letters, more than seven digits, a column above
// kMaxColumns and a row above kMaxRows.
bool ParseRef(std::string_view ref, int* row, int* column) {
    size_t i = 0;
    long col = 0;
    for (; i < ref.size(); ++i) {
        char c = ref[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        if (i >= 3)
            return false;
        col = col * 26 + (c - 'A' + 1);
    }
    if (i == 0 || i == ref.size() || col > kMaxColumns)
        return false;
    long r = 0;
    for (size_t k = i; k < ref.size(); ++k) {
        if (ref[k] < '0' || ref[k] > '9' || k - i >= 7)
            return false;
        r = r * 10 + (ref[k] - '0');
    }
    if (r < 1 || r > kMaxRows)
        return false;
    *row = static_cast<int>(r);
    *column = static_cast<int>(col);
    return true;
}

// Column letters are written in bijective base 26: for 28, (27 % 26) gives 'B', then 27 / 26 = 1
// gives 'A', so 28 becomes "AB". The output has no terminator: row 12, column 28 writes "AB12" and
// returns 4.
size_t WriteRef(char* out, int row, int column) {
    char letters[8];  // an int column needs at most 7
    char* p = std::end(letters);
    for (int c = column; c > 0; c = (c - 1) / 26)
        *--p = static_cast<char>('A' + (c - 1) % 26);
    const size_t n = static_cast<size_t>(std::end(letters) - p);
    std::memcpy(out, p, n);
    char digits[12];
    char* d = std::end(digits);
    unsigned r = static_cast<unsigned>(row);
    // The do-while writes at least one digit, so row 0 gives "0".
    do
        *--d = static_cast<char>('0' + r % 10);
    while (r /= 10);
    const size_t m = static_cast<size_t>(std::end(digits) - d);
    std::memcpy(out + n, d, m);
    return n + m;
}

// Reads a worksheet part: checks it the way an XML parser would, down to <sheetData>, and takes
// the rows and cells inside it into the model.
struct SheetCells::Builder {
    // One attribute of the current start tag: its name, its value as written between the quotes,
    // and the quote character.
    struct Attr {
        std::string_view name;
        std::string_view raw;
        char quote;
        bool plain;  // neither references nor white space other than blanks
    };

    SheetCells& cells;
    // The part's name, used only in error texts.
    const std::string& part;
    // The reading position in the copy. Every method moves it forward and tests it against `end`
    // before reading.
    const char* p;
    const char* end;
    // Refilled for each start tag; StartTag clears it first.
    std::vector<Attr> attrs;
    // Shared by all parts of a book when Split's caller passes a budget, otherwise it points at a
    // budget local to Split.
    size_t* recordsLeft;

    // Rows, cells and kept attributes come out of the book's budget as they are read.
    void Take(size_t records) {
        // Every row, cell and kept attribute counts as one record; a row with two kept attributes
        // takes 3.
        if (records > *recordsLeft)
            Damaged("слишком много строк и ячеек в " + part);
        *recordsLeft -= records;
    }

    [[noreturn]] void Bad() const {
        CString text;
        text.Format("Часть книги '%s' повреждена.", part.c_str());
        throw SheetFailure(text);
    }
    bool At(const char* literal) const {
        const size_t n = std::strlen(literal);
        return static_cast<size_t>(end - p) >= n && std::memcmp(p, literal, n) == 0;
    }
    void Expect(char c) {
        if (p >= end || *p != c)
            Bad();
        ++p;
    }
    // Returns whether anything was skipped, which StartTag needs because attributes must be
    // separated by white space.
    bool SkipSpace() {
        const char* from = p;
        while (p < end && Is(*p, kSpace))
            ++p;
        return p != from;
    }

    // One character of two bytes or more, as UTF-8 allows it and XML takes it.
    void Wide() {
        // Only shortest forms up to U+10FFFF are accepted. After 0xE0 the second byte must be at
        // least 0xA0, after 0xF0 at least 0x90, after 0xF4 at most 0x8F, and after 0xED at most
        // 0x9F. Lead bytes 0x80–0xC1 and 0xF5 and above are refused. For example, D0 90 (U+0410)
        // passes and C0 80 fails.
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        const size_t left = static_cast<size_t>(end - p);
        const unsigned char c = u[0];
        size_t n;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            Bad();
        }
        if (left < n || u[1] < low || u[1] > high)
            Bad();
        for (size_t k = 2; k < n; ++k)
            if (u[k] < 0x80 || u[k] > 0xBF)
                Bad();
        // This runs after the length check, so u[2] exists whenever the lead byte is 0xEF.
        if (c == 0xEF && u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF))
            Bad();  // U+FFFE and U+FFFF are no characters
        p += n;
    }

    // Only checks the reference and moves past it; decoding happens later, in ReadReference. A
    // character reference needs at least one digit of its base, a value that is an XML character
    // and a closing ';', so "&#;", "&#0;" and "&#xD800;" fail. The value is tested after each
    // digit, so it cannot overflow.
    void Reference() {
        ++p;  // '&'
        if (p < end && *p == '#') {
            ++p;
            const bool hex = p < end && *p == 'x';
            if (hex)
                ++p;
            uint32_t value = 0;
            const char* digits = p;
            for (; p < end && *p != ';'; ++p) {
                const char c = *p;
                uint32_t digit;
                if (c >= '0' && c <= '9')
                    digit = static_cast<uint32_t>(c - '0');
                else if (hex && c >= 'a' && c <= 'f')
                    digit = static_cast<uint32_t>(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F')
                    digit = static_cast<uint32_t>(c - 'A' + 10);
                else
                    Bad();
                value = value * (hex ? 16 : 10) + digit;
                if (value > 0x10FFFF)
                    Bad();
            }
            if (p == digits || !IsXmlChar(value))
                Bad();
            Expect(';');
            return;
        }
        // Only the predefined entities: no part of ours may declare others.
        for (const char* named : {"lt;", "gt;", "amp;", "apos;", "quot;"})
            if (At(named)) {
                p += std::strlen(named);
                return;
            }
        Bad();
    }

    // The first byte must be a letter, '_', ':' or a non-ASCII byte. Non-ASCII bytes must form
    // valid UTF-8 but are not tested further.
    std::string_view Name() {
        const char* from = p;
        if (p >= end || !(Is(*p, kNameStart) || static_cast<unsigned char>(*p) >= 0x80))
            Bad();
        for (;;) {
            while (p < end && Is(*p, kName))
                ++p;
            if (p < end && static_cast<unsigned char>(*p) >= 0x80)
                Wide();
            else
                break;
        }
        return std::string_view(from, static_cast<size_t>(p - from));
    }

    // Character data up to the next '<'.
    void Text() {
        for (;;) {
            while (p < end && Is(*p, kText))
                ++p;
            if (p >= end)
                return;
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '<') {
                return;
            } else if (c == '&') {
                Reference();
            } else if (c == ']') {
                if (At("]]>"))
                    Bad();
                ++p;
            } else if (c >= 0x80) {
                Wide();
            } else {
                Bad();
            }
        }
    }

    // Characters up to `close`, which ends the construct opened just before `p`.
    void Until(const char* close, bool noDoubleDash) {
        // The close test comes before the double-dash test, so the "--" of "-->" ends a comment
        // instead of being refused.
        const size_t n = std::strlen(close);
        for (;;) {
            if (p >= end)
                Bad();
            if (*p == close[0] && At(close)) {
                p += n;
                return;
            }
            if (noDoubleDash && At("--"))
                Bad();
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 0x80)
                Wide();
            else if (kClass[c] & kText || c == '<' || c == '&' || c == ']')
                ++p;
            else
                Bad();
        }
    }

    // A comment, processing instruction or CDATA section at `p`; false for none of these. A
    // document type or any other declaration is refused.
    bool Special() {
        // A processing instruction named "xml" in any letter case is refused, because the
        // declaration may appear only at the start, which Run handles. The target must be followed
        // by white space or "?>".
        if (At("<!--")) {
            p += 4;
            Until("-->", true);
        } else if (At("<![CDATA[")) {
            p += 9;
            Until("]]>", false);
        } else if (At("<!")) {
            Bad();
        } else if (At("<?")) {
            p += 2;
            std::string_view target = Name();
            if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
                (target[2] | 0x20) == 'l')
                Bad();
            if (!At("?>") && !SkipSpace())
                Bad();
            Until("?>", false);
        } else {
            return false;
        }
        return true;
    }

    // The attributes of a start tag whose name was just read; true when the tag closes itself.
    bool StartTag() {
        // Each attribute must follow white space, and duplicate names are refused.
        attrs.clear();
        for (;;) {
            const bool space = SkipSpace();
            if (p >= end)
                Bad();
            if (*p == '>') {
                ++p;
                return false;
            }
            if (*p == '/') {
                ++p;
                Expect('>');
                return true;
            }
            if (!space)
                Bad();
            Attr a;
            a.name = Name();
            // The common form, with '=' directly followed by a quote, skips the white space
            // handling.
            if (p + 1 < end && *p == '=' && (p[1] == '"' || p[1] == '\'')) {
                ++p;  // the usual name="value", without blanks
            } else {
                SkipSpace();
                Expect('=');
                SkipSpace();
                if (p >= end || (*p != '"' && *p != '\''))
                    Bad();
            }
            a.quote = *p++;
            a.plain = true;
            const char* from = p;
            for (;;) {
                while (p < end && Is(*p, kPlain))
                    ++p;
                if (p >= end)
                    Bad();
                const unsigned char c = static_cast<unsigned char>(*p);
                if (c == static_cast<unsigned char>(a.quote))
                    break;
                if (c >= 0x80) {
                    Wide();
                } else if (kClass[c] & kAttr) {
                    // Tab, line feed and carriage return pass, but make the value non-plain, so
                    // Value unescapes it.
                    a.plain = false;  // white space a parser turns into blanks
                    ++p;
                } else if (c == '&') {
                    a.plain = false;
                    Reference();
                } else if (c == '"' || c == '\'') {
                    ++p;  // the other quote
                } else {
                    Bad();
                }
            }
            a.raw = std::string_view(from, static_cast<size_t>(p - from));
            ++p;
            for (const Attr& other : attrs)
                if (other.name == a.name)
                    Bad();
            attrs.push_back(a);
        }
    }

    void EndTag(std::string_view open) {
        if (Name() != open)
            Bad();
        SkipSpace();
        Expect('>');
    }

    // A plain value is a view into the copy. Any other value is unescaped and stored, so raw
    // "a&amp;b" gives "a&b".
    std::string_view Value(const Attr& a) {
        return a.plain ? a.raw : cells.Store(Unescape(a.raw, true));
    }

    // The value as written between double quotes.
    std::string_view Kept(const Attr& a) {
        if (a.quote == '"' || a.raw.find('"') == std::string_view::npos)
            return a.raw;
        std::string quoted;
        for (char c : a.raw)
            quoted += c == '"' ? std::string("&quot;") : std::string(1, c);
        return cells.Store(quoted);
    }

    // The "r" attribute gives the row number; other attributes are kept raw for Write. A missing
    // or non-numeric "r" means the row after the last one, so after row 5 it gives 6. Numbers must
    // rise strictly and stay within 1..kMaxRows.
    void Row(std::string_view name, int* lastRow) {
        RowRec row;
        row.name = name;
        std::string_view number;
        for (const Attr& a : attrs) {
            if (a.name == "r")
                number = Value(a);
            else
                row.attrs.push_back({a.name, Kept(a)});
        }
        Take(1 + row.attrs.size());
        const int r = ToInt(number, *lastRow + 1);
        if (r < 1 || r > kMaxRows || r <= *lastRow)
            Damaged("неверный номер строки в " + part);
        *lastRow = r;
        row.row = r;
        // Rows of a sheet tend to hold as many cells as the one before.
        if (!cells.m_rows.empty())
            row.cells.reserve(cells.m_rows.back().cells.size());
        cells.m_rows.push_back(std::move(row));
    }

    // The column defaults to the one after the row's previous cell, or 1 for the first cell. An
    // "r" attribute must name the row's own number, and columns must rise strictly. Attributes
    // other than r, s and t go to the shared m_extras list, and the cell keeps its first index and
    // count there. Extras must therefore be appended cell by cell, in order.
    void Cell(std::string_view name) {
        RowRec& row = cells.m_rows.back();
        CellRec cell;
        cell.name = name;
        cell.extraFirst = static_cast<uint32_t>(cells.m_extras.size());
        int cr = row.row, cc = row.cells.empty() ? 1 : row.cells.back().column + 1;
        for (const Attr& a : attrs) {
            const char one = a.name.size() == 1 ? a.name[0] : '\0';
            if (one == 'r') {
                std::string_view ref = Value(a);
                if (!ref.empty() && (!ParseRef(ref, &cr, &cc) || cr != row.row))
                    Damaged("неверный адрес ячейки в " + part);
            } else if (one == 's') {
                // A non-numeric "s" reads as style 0.
                cell.style = ToInt(Value(a), 0);
            } else if (one == 't') {
                cell.hasType = true;
                cell.type = Value(a);
            } else {
                cells.m_extras.push_back({a.name, Kept(a)});
            }
        }
        cell.extraCount = static_cast<uint32_t>(cells.m_extras.size()) - cell.extraFirst;
        Take(1 + cell.extraCount);
        if ((!row.cells.empty() && cc <= row.cells.back().column) || cc > kMaxColumns)
            Damaged("неверный адрес ячейки в " + part);
        cell.column = cc;
        row.cells.push_back(cell);
        if (++cells.m_count > kMaxCells)
            Damaged("слишком много ячеек");
    }

    // The usual start tag of a cell, <c r="B3" s="12"/> or ending in '>', read without the
    // general machinery: it holds nothing that needs checking beyond its address. False, with
    // nothing read, for any other form.
    bool QuickCell(std::string_view name, bool* empty) {
        // Matches only ` r="`, uppercase letters and digits, `"`, an optional ` s="`, digits and
        // `"`, and then "/>" or ">". For example, <c r="B3" s="12"/> gives column 2 and style 12.
        // Single quotes, lowercase letters, a "t" or any other attribute return false with `p`
        // unmoved, and StartTag then reads the tag in full. The matched bytes hold only letters,
        // digits and fixed punctuation, so nothing in them can need checking as text.
        const char* q = p;
        auto literal = [&](const char* text, size_t n) {
            if (static_cast<size_t>(end - q) < n)
                return false;
            for (size_t i = 0; i < n; ++i)
                if (q[i] != text[i])
                    return false;
            q += n;
            return true;
        };
        if (!literal(" r=\"", 4))
            return false;
        const char* ref = q;
        while (q < end && ((*q >= 'A' && *q <= 'Z') || (*q >= '0' && *q <= '9')))
            ++q;
        const std::string_view address(ref, static_cast<size_t>(q - ref));
        if (address.empty() || !literal("\"", 1))
            return false;
        // -1 records that no "s" was written, and Write then leaves "s" out.
        int style = -1;
        if (literal(" s=\"", 4)) {
            const char* digits = q;
            while (q < end && *q >= '0' && *q <= '9')
                ++q;
            const std::string_view number(digits, static_cast<size_t>(q - digits));
            if (number.empty() || !literal("\"", 1))
                return false;
            style = ToInt(number, 0);
        }
        if (literal("/>", 2))
            *empty = true;
        else if (literal(">", 1))
            *empty = false;
        else
            return false;
        // Nothing is added until the whole form has matched, so a false return leaves the model
        // unchanged.
        RowRec& row = cells.m_rows.back();
        int cr = 0, cc = 0;
        if (!ParseRef(address, &cr, &cc) || cr != row.row ||
            (!row.cells.empty() && cc <= row.cells.back().column))
            Damaged("неверный адрес ячейки в " + part);
        Take(1);
        CellRec cell;
        cell.name = name;
        cell.style = style;
        cell.column = cc;
        cell.extraFirst = static_cast<uint32_t>(cells.m_extras.size());
        row.cells.push_back(cell);
        if (++cells.m_count > kMaxCells)
            Damaged("слишком много ячеек");
        p = q;
        return true;
    }

    // The row just read is written again as it was read, as long as nothing in it changes.
    void KeepRaw(const char* from) {
        // The raw view runs from the '<' of the row's start tag to just past its end tag.
        RowRec& row = cells.m_rows.back();
        row.raw = std::string_view(from, static_cast<size_t>(p - from));
        row.changed = false;
    }

    // The content of <sheetData> up to its end tag, whose start is returned.
    const char* SheetData(std::string_view dataName) {
        // `open` is a stack of the element names open inside <sheetData>. A <row> at depth 0
        // starts a row, and a <c> directly inside a row starts a cell whose whole content up to
        // its end tag is kept as one view. Deeper elements are only checked and matched. Whatever
        // lies between elements goes through putGap: before the first row into m_head, after a row
        // into its tail, before a row's first cell into row.head, and after a cell into its tail.
        // Write can then reproduce it.
        constexpr size_t kMaxDepth = 256;
        std::vector<std::string_view> open;  // elements open inside <sheetData>
        bool inRow = false, inCell = false;  // open[0] is a row, open[1] a cell of it
        const char* gap = p;                 // start of what lies between elements
        const char* content = nullptr;       // of the open cell
        const char* rowStart = nullptr;      // of the open row
        int lastRow = 0;
        auto putGap = [&](const char* to) {
            const std::string_view between(gap, static_cast<size_t>(to - gap));
            if (inRow) {
                RowRec& row = cells.m_rows.back();
                (row.cells.empty() ? row.head : row.cells.back().tail) = between;
            } else {
                (cells.m_rows.empty() ? cells.m_head : cells.m_rows.back().tail) = between;
            }
        };
        for (;;) {
            Text();
            if (p >= end)
                Bad();
            const char* lt = p;
            if (At("</")) {
                p += 2;
                if (open.empty()) {
                    EndTag(dataName);
                    putGap(lt);
                    return lt;
                }
                EndTag(open.back());
                open.pop_back();
                // `open` shrinking back to the row alone means the cell just closed.
                if (inCell && open.size() == 1) {
                    cells.m_rows.back().cells.back().content =
                        std::string_view(content, static_cast<size_t>(lt - content));
                    inCell = false;
                    gap = p;
                } else if (inRow && open.empty()) {
                    putGap(lt);
                    inRow = false;
                    KeepRaw(rowStart);
                    gap = p;
                }
                continue;
            }
            // Comments, CDATA and processing instructions are not recorded on their own; they stay
            // part of the surrounding gap or cell content.
            if (Special())
                continue;
            ++p;
            const std::string_view name = Name();
            // Only a <c> directly inside a row counts as a cell; elsewhere it is treated like any
            // other element.
            if (inRow && open.size() == 1 && Named(name, "c")) {
                putGap(lt);
                bool empty;
                if (!QuickCell(name, &empty)) {
                    empty = StartTag();
                    Cell(name);
                }
                gap = p;
                if (!empty) {
                    open.push_back(name);
                    inCell = true;
                    content = p;
                }
                continue;
            }
            const bool empty = StartTag();
            // Only a <row> directly inside <sheetData> is a row. Other elements there are checked,
            // but they end up inside the gaps.
            if (open.empty() && Named(name, "row")) {
                putGap(lt);
                Row(name, &lastRow);
                rowStart = lt;
                gap = p;
                if (!empty) {
                    open.push_back(name);
                    inRow = true;
                } else {
                    KeepRaw(rowStart);
                }
            } else if (!empty) {
                // Nesting is limited to 256 open elements inside <sheetData>.
                if (open.size() >= kMaxDepth)
                    Bad();
                open.push_back(name);
            }
        }
    }

    // The part without the content of its <sheetData>; `xml` is the copy `p` runs over.
    std::string Run(std::string_view xml) {
        // Skips a byte order mark.
        if (At("\xEF\xBB\xBF"))
            p += 3;
        // The declaration is checked by libxml2 with the rest; only its encoding matters here.
        if (At("<?xml") && p + 5 < end && Is(p[5], kSpace))
            Until("?>", false);
        // Comments and processing instructions may come before the root element; anything else is
        // refused.
        for (;;) {
            SkipSpace();
            if (p >= end || *p != '<')
                Bad();
            if (!Special())
                break;
        }
        // The root element, and its children down to the first <sheetData>.
        ++p;
        Name();
        // A self-closing root holds no sheet data, so the part is returned whole.
        if (StartTag())
            return std::string(xml);
        size_t depth = 1;
        for (;;) {
            Text();
            if (p >= end)
                Bad();
            if (At("</")) {
                p += 2;
                Name();
                SkipSpace();
                Expect('>');
                if (--depth == 0)
                    return std::string(xml);
                continue;
            }
            if (Special())
                continue;
            ++p;
            const std::string_view name = Name();
            const bool empty = StartTag();
            // Only a <sheetData> that is a direct child of the root is taken. The returned part
            // keeps its start and end tags and drops only what lies between them.
            if (depth == 1 && LocalName(name) == "sheetData") {
                if (empty)
                    return std::string(xml);
                const char* from = p;
                const char* to = SheetData(name);
                std::string rest;
                rest.reserve(xml.size() - static_cast<size_t>(to - from));
                rest.append(xml.data(), from);
                rest.append(to, xml.data() + xml.size());
                return rest;
            }
            if (!empty && ++depth > 256)
                Bad();
        }
    }
};

SheetCells::SheetCells() = default;
SheetCells::~SheetCells() = default;

// Returns false, with nothing read, when either of the first two bytes is zero, when the part
// starts with FE FF or FF FE, or when the declared encoding is not UTF-8. A declaration whose
// encoding value has no closing quote also returns false. The encoding name is compared without
// regard to case, so "utf-8" passes.
bool SheetCells::Split(std::string_view xml, const std::string& part, std::string* rest,
                       size_t* recordsLeft) {
    // Anything but UTF-8 is first written anew by libxml2's reader and our writer.
    if (xml.size() >= 2 && (xml[0] == '\0' || xml[1] == '\0' ||
                            (static_cast<unsigned char>(xml[0]) >= 0xFE &&
                             static_cast<unsigned char>(xml[1]) >= 0xFE)))
        return false;
    std::string_view head = xml.substr(xml.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    if (head.starts_with("<?xml")) {
        std::string_view decl = head.substr(0, head.find("?>"));
        size_t at = decl.find("encoding");
        if (at != std::string_view::npos) {
            size_t quote = decl.find_first_of("\"'", at);
            size_t close = quote == std::string_view::npos ? std::string_view::npos
                                                           : decl.find(decl[quote], quote + 1);
            if (close == std::string_view::npos)
                return false;
            std::string name(decl.substr(quote + 1, close - quote - 1));
            for (char& c : name)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            if (name != "UTF-8" && name != "UTF8")
                return false;
        }
    }
    // The model's views point into its own copy of the part.
    const std::string_view copy = Store(xml);
    m_read = xml.size();
    // Without a shared budget, this part alone may use up to kMaxBookCellRecords records.
    size_t own = kMaxBookCellRecords;
    Builder builder{
        *this, part, copy.data(), copy.data() + copy.size(), {}, recordsLeft ? recordsLeft : &own};
    *rest = builder.Run(copy);
    return true;
}

// EnsureRow and Ensure give new records these names; prefix "x:" gives "x:row" and "x:c".
void SheetCells::SetPrefix(std::string_view prefix) {
    m_prefix = Store(prefix);
    m_rowName = Store(std::string(prefix) + "row");
    m_cellName = Store(std::string(prefix) + "c");
}

// Copies `text` into the current block while it has room. A larger text under 16 KB opens a fresh
// 16 KB block and abandons the rest of the old one: with 100 bytes left, a 200-byte text leaves
// 16184 bytes in the new block. A text of 16 KB or more gets a block of exactly its size, and the
// current block stays in use. Blocks are only added here, so earlier views remain valid. Empty
// text gives an empty view without allocating.
std::string_view SheetCells::Store(std::string_view text) {
    if (text.empty())
        return std::string_view();
    if (text.size() > m_left) {
        // Large texts get a block of their own; small ones share blocks of 16 KB.
        const size_t size = std::max<size_t>(text.size(), 16 * 1024);
        m_blocks.push_back(std::make_unique<char[]>(size));
        if (text.size() >= 16 * 1024) {
            std::memcpy(m_blocks.back().get(), text.data(), text.size());
            return std::string_view(m_blocks.back().get(), text.size());
        }
        m_free = m_blocks.back().get();
        m_left = size;
    }
    char* at = m_free;
    std::memcpy(at, text.data(), text.size());
    m_free += text.size();
    m_left -= text.size();
    return std::string_view(at, text.size());
}

// A binary search; m_rows stays sorted by row number, because Builder appends rising rows and
// EnsureRow inserts each new row in its place.
const RowRec* SheetCells::FindRow(int row) const {
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                               [](const RowRec& r, int n) { return r.row < n; });
    return it != m_rows.end() && it->row == row ? &*it : nullptr;
}

const CellRec* SheetCells::Find(int row, int column) const {
    const RowRec* r = FindRow(row);
    if (!r)
        return nullptr;
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                               [](const CellRec& c, int n) { return c.column < n; });
    return it != r->cells.end() && it->column == column ? &*it : nullptr;
}

// An existing row is marked changed because the caller is about to edit it, so Write rebuilds it
// instead of copying its raw bytes.
RowRec& SheetCells::EnsureRow(int row) {
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                               [](const RowRec& r, int n) { return r.row < n; });
    if (it != m_rows.end() && it->row == row) {
        it->changed = true;
        return *it;
    }
    RowRec made;
    made.row = row;
    made.name = m_rowName;
    return *m_rows.insert(it, std::move(made));
}

// Callers make sure the column is free: Ensure searches for it first, and DeleteShiftUp has
// already erased the target columns. The cell is copied in with its column set and m_count raised.
CellRec& SheetCells::Insert(RowRec& row, int column, const CellRec& cell) {
    // A placed cell may widen the row past the span it declares.
    auto spans = std::find_if(row.attrs.begin(), row.attrs.end(),
                              [](const RawAttr& a) { return a.name == "spans"; });
    if (spans != row.attrs.end())
        row.attrs.erase(spans);
    auto it = std::lower_bound(row.cells.begin(), row.cells.end(), column,
                               [](const CellRec& c, int n) { return c.column < n; });
    CellRec& placed = *row.cells.insert(it, cell);
    placed.column = column;
    ++m_count;
    return placed;
}

// Returns the existing cell or inserts an empty one named m_cellName; either way the row is marked
// changed by EnsureRow.
CellRec& SheetCells::Ensure(int row, int column) {
    RowRec& r = EnsureRow(row);
    auto it = std::lower_bound(r.cells.begin(), r.cells.end(), column,
                               [](const CellRec& c, int n) { return c.column < n; });
    if (it != r.cells.end() && it->column == column)
        return *it;
    CellRec cell;
    cell.name = m_cellName;
    return Insert(r, column, cell);
}

// Removes the cells of rows top..bottom within columns left..right and moves the cells below them
// in those columns up by the area's height; deleting B2:C3 moves B5 to B3. The first pass erases
// the column range in every row from `top` down and remembers each cell below `bottom` with its
// new row number. The second pass reinserts them, creating rows as needed. Because all erasing
// happens first, a moved cell never lands in a row whose old cells are still there. Rows left
// empty stay as records.
void SheetCells::DeleteShiftUp(int top, int bottom, int left, int right) {
    const int height = bottom - top + 1;
    std::vector<std::pair<int, CellRec>> moving;
    for (RowRec& row : m_rows) {
        if (row.row < top)
            continue;
        auto first = std::lower_bound(row.cells.begin(), row.cells.end(), left,
                                      [](const CellRec& c, int n) { return c.column < n; });
        auto last = std::upper_bound(first, row.cells.end(), right,
                                     [](int n, const CellRec& c) { return n < c.column; });
        if (first == last)
            continue;
        if (row.row > bottom)
            for (auto it = first; it != last; ++it)
                moving.emplace_back(row.row - height, *it);
        row.changed = true;
        m_count -= static_cast<size_t>(last - first);
        row.cells.erase(first, last);
    }
    for (const auto& [row, cell] : moving)
        Insert(EnsureRow(row), cell.column, cell);
}

// Replaces the value of an attribute with this name, or appends a new one. The name is stored only
// when it is new.
void SheetCells::SetRowAttr(RowRec& row, std::string_view name, std::string_view value) {
    row.changed = true;
    const std::string_view stored = Store(value);
    for (RawAttr& a : row.attrs)
        if (a.name == name) {
            a.value = stored;
            return;
        }
    row.attrs.push_back({Store(name), stored});
}

// Reuses the prefix of the cell's own name, so "x:c" gives <x:is><x:t …>; for "c", find returns
// npos and npos + 1 wraps to 0, which gives no prefix. `stored` is already in the stored UTF-8
// form. Setting xml:space="preserve" keeps leading and trailing spaces.
void SheetCells::SetInlineText(CellRec& cell, std::string_view stored) {
    const std::string_view prefix = cell.name.substr(0, cell.name.find(':') + 1);
    std::string content;
    content.reserve(stored.size() + 64);
    content.append("<").append(prefix).append("is><").append(prefix);
    content.append("t xml:space=\"preserve\">");
    // Escaped as libxml2 escapes text; a carriage return must stay one when read back.
    for (char c : stored) {
        switch (c) {
            case '<':
                content += "&lt;";
                break;
            case '>':
                content += "&gt;";
                break;
            case '&':
                content += "&amp;";
                break;
            case '\r':
                content += "&#13;";
                break;
            default:
                content += c;
        }
    }
    content.append("</").append(prefix).append("t></").append(prefix).append("is>");
    cell.content = Store(content);
    cell.hasType = true;
    cell.type = "inlineStr";
}

// Style and extra attributes are left as they were.
void SheetCells::ClearText(CellRec& cell) {
    cell.content = std::string_view();
    cell.hasType = false;
    cell.type = std::string_view();
}

// Returns the stored form, with "_xHHHH_" escapes left as they are and XML references read. For an
// inline string it takes the first <t> of the first <is> plus the first <t> of every <r> run, in
// document order, so <is><r><t>a</t></r><r><t>b</t></r></is> gives "ab". Any other type reads the
// first <v>.
std::string SheetCells::StoredText(const CellRec& cell) const {
    std::string text;
    if (cell.hasType && cell.type == "inlineStr") {
        ForEachChild(cell.content, [&](std::string_view name, std::string_view is) {
            if (name != "is")
                return false;
            bool first = true;
            ForEachChild(is, [&](std::string_view part, std::string_view inner) {
                if (part == "t" && first) {
                    text += TextContent(inner);
                    first = false;
                } else if (part == "r") {
                    ForEachChild(inner, [&](std::string_view run, std::string_view t) {
                        if (run != "t")
                            return false;
                        text += TextContent(t);
                        return true;
                    });
                }
                return false;
            });
            return true;
        });
        return text;
    }
    ForEachChild(cell.content, [&](std::string_view name, std::string_view inner) {
        if (name != "v")
            return false;
        text = TextContent(inner);
        return true;
    });
    return text;
}

// Rows whose `changed` is false are copied byte for byte with their tail. Changed rows are rebuilt
// as r, the kept attributes, then the cells in column order, each with r, s when it is not
// negative, an escaped t, its extras and its content. A rebuilt row with no cells and no head
// text, or a cell with no content, is written self-closed.
void SheetCells::Write(XmlOutput& out) const {
    out.append(m_head);
    char ref[48];  // 16 would do, but the compiler cannot see that WriteRef stays below 33
    for (const RowRec& row : m_rows) {
        if (!row.changed) {
            out.append(row.raw);
            out.append(row.tail);
            continue;
        }
        out += '<';
        out.append(row.name);
        out.append(" r=\"", 4);
        out.Number(static_cast<unsigned>(row.row));
        out += '"';
        for (const RawAttr& a : row.attrs) {
            out += ' ';
            out.append(a.name);
            out.append("=\"", 2);
            out.append(a.value);
            out += '"';
        }
        if (row.cells.empty() && row.head.empty()) {
            out.append("/>", 2);
            out.append(row.tail);
            continue;
        }
        out += '>';
        out.append(row.head);
        for (const CellRec& cell : row.cells) {
            out += '<';
            out.append(cell.name);
            out.append(" r=\"", 4);
            // The address is built from the record's row and column, so a moved cell is written at
            // its new place.
            out.append(ref, WriteRef(ref, row.row, cell.column));
            out += '"';
            if (cell.style >= 0) {
                out.append(" s=\"", 4);
                out.Number(static_cast<unsigned>(cell.style));
                out += '"';
            }
            if (cell.hasType) {
                out.append(" t=\"", 4);
                for (char c : cell.type) {
                    switch (c) {
                        case '&':
                            out.append("&amp;", 5);
                            break;
                        case '<':
                            out.append("&lt;", 4);
                            break;
                        case '"':
                            out.append("&quot;", 6);
                            break;
                        default:
                            out += c;
                    }
                }
                out += '"';
            }
            for (uint32_t k = 0; k < cell.extraCount; ++k) {
                const RawAttr& a = m_extras[cell.extraFirst + k];
                out += ' ';
                out.append(a.name);
                out.append("=\"", 2);
                out.append(a.value);
                out += '"';
            }
            if (cell.content.empty()) {
                out.append("/>", 2);
            } else {
                out += '>';
                out.append(cell.content);
                out.append("</", 2);
                out.append(cell.name);
                out += '>';
            }
            out.append(cell.tail);
        }
        out.append("</", 2);
        out.append(row.name);
        out += '>';
        out.append(row.tail);
    }
}

}  // namespace QorSheet::Internal
