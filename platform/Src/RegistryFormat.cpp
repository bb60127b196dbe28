/*
 * Parses and writes the regedit .reg text format for one registry root. Parse first decodes the
 * bytes by their byte order mark into code page 1251. Parser then walks the lines: a header line,
 * [section] lines that set the current key, and name=data lines stored into that key, where hex
 * data may continue over lines ending in a backslash. Files with the Unicode header have their hex
 * text values converted from UTF-16 into 1251. Write emits a REGEDIT4 file with CRLF line ends,
 * keeping plain strings and DWORDs readable and writing everything else as hex bytes.
 */
#include "RegistryFormat.h"

#include <cstdio>
#include <vector>

#include "CodePage.h"
#include "Registry.h"
#include "HexText.h"
#include "TextEncoding.h"

namespace QorPlatform::Internal::RegistryFormat {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
// Regedit's own export since Windows 2000: UTF-16 text, and strings inside hex data in UTF-16.
constexpr std::string_view kUnicodeHeader = "Windows Registry Editor Version 5.00";
// Sets the deepest key path accepted below the root name.
constexpr size_t kMaxDepth = 512;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

using Platform::HexDigitValue;

bool ParseHexNumber(std::string_view s, DWORD& out) {
    // At most 8 hex digits are accepted so the value fits a DWORD; "0000ffff" gives 65535, and
    // empty or non-hex text fails.
    if (s.empty() || s.size() > 8)
        return false;
    out = 0;
    for (char c : s) {
        int d = HexDigitValue(c);
        if (d < 0)
            return false;
        out = out << 4 | static_cast<DWORD>(d);
    }
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only s is lowered, so the prefix must already be lower case, as "dword:" and "hex" are.
        char a = s[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

// One line of the file with its number, for messages.
struct Line {
    std::string_view text;
    int number;
};

class Parser {
public:
    Parser(std::string_view rootName, const CString& fileName, RegistryKeyNode& root,
           CString* error)
        : m_rootName(rootName), m_fileName(fileName), m_root(root), m_error(error) {}

    bool Run(std::string_view text) {
        SplitLines(text);
        if (m_lines.empty())
            return true;  // an empty file is an empty registry
        const std::string_view header = Trim(m_lines[0].text);
        // The header is compared exactly after trimming, with case counting.
        m_unicodeData = header == kUnicodeHeader;
        if (header != kHeader && !m_unicodeData)
            return Fail(1, "нет заголовка REGEDIT4");
        // m_next is a member because HexBytes moves it past continuation lines, so this loop does
        // not read them again.
        for (m_next = 1; m_next < m_lines.size();) {
            const Line& line = m_lines[m_next++];
            std::string_view s = Trim(line.text);
            if (s.empty() || s.front() == ';')
                continue;
            bool ok = s.front() == '['                       ? Section(s, line.number)
                      : s.front() == '"' || s.front() == '@' ? Value(s, line.number)
                                                             : Fail(line.number, "неверная строка");
            if (!ok)
                return false;
        }
        return true;
    }

private:
    void SplitLines(std::string_view text) {
        int number = 1;
        while (!text.empty()) {
            size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // CRLF and LF files are handled alike. A final newline adds no empty line, because the
            // loop stops once nothing is left.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            m_lines.push_back({line, number++});
            if (end == std::string_view::npos)
                break;
            text.remove_prefix(end + 1);
        }
    }

public:
    /// Puts "file, line: reason" into the error text; always false.
    bool Fail(int line, const char* reason) const {
        if (m_error)
            m_error->Format("Ошибка в файле реестра '%s', строка %d: %s.", m_fileName.GetString(),
                            line, reason);
        return false;
    }

private:
    bool Section(std::string_view s, int number) {
        if (s.size() < 2 || s.back() != ']')
            return Fail(number, "неверный заголовок раздела");
        s = s.substr(1, s.size() - 2);
        if (!s.empty() && s.front() == '-')
            return Fail(number, "удаление разделов не поддерживается");
        std::vector<std::string_view> parts;
        for (;;) {
            size_t slash = s.find('\\');
            parts.push_back(s.substr(0, slash));
            if (slash == std::string_view::npos)
                break;
            s.remove_prefix(slash + 1);
        }
        // parts[0] must be this file's root name, compared through FoldRegistryName; it also
        // counts toward the depth limit, hence kMaxDepth + 1.
        if (FoldRegistryName(parts[0]) != FoldRegistryName(m_rootName))
            return Fail(number, "раздел другого корня реестра");
        // Windows allows 512 levels; a deeper path can only come from a damaged file.
        if (parts.size() > kMaxDepth + 1)
            return Fail(number, "слишком глубокая вложенность разделов");
        // A section naming only the root, such as [HKEY_CURRENT_USER], makes the root itself the
        // current key.
        m_current = &m_root;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].empty())
                return Fail(number, "пустое имя раздела");
            m_current = &m_current->AddSubkey(parts[i]);
        }
        return true;
    }

    // A quoted text with \\ and \" escapes; `s` moves past the closing quote.
    bool Quoted(std::string_view& s, std::string& out, int number) {
        out.clear();
        // Starts at 1 to skip the opening quote the caller has already seen.
        for (size_t i = 1; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') {
                s.remove_prefix(i + 1);
                return true;
            }
            if (c == '\\') {
                if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                    return Fail(number, "неверная escape-последовательность");
                c = s[++i];
            }
            out += c;
        }
        return Fail(number, "не закрыты кавычки");
    }

    bool Value(std::string_view s, int number) {
        if (!m_current)
            return Fail(number, "значение вне раздела");
        std::string name;
        // @ names the default value, which is kept under the empty name.
        if (s.front() == '@') {
            s.remove_prefix(1);
        } else if (!Quoted(s, name, number)) {
            return false;
        }
        s = Trim(s);
        if (s.empty() || s.front() != '=')
            return Fail(number, "нет знака '=' после имени значения");
        s = Trim(s.substr(1));

        DWORD type = REG_BINARY;
        std::string data;
        if (!s.empty() && s.front() == '"') {
            if (!Quoted(s, data, number))
                return false;
            if (!Trim(s).empty())
                return Fail(number, "лишние символы после строки");
            // Quoted strings are stored as REG_SZ with their terminating NUL, so "ab" becomes
            // three bytes.
            data += '\0';
            type = REG_SZ;
        } else if (StartsWithNoCase(s, "dword:")) {
            DWORD n = 0;
            if (!ParseHexNumber(Trim(s.substr(6)), n))
                return Fail(number, "неверное число dword");
            // Stored little-endian, so dword:00000102 gives the bytes 02 01 00 00.
            for (int i = 0; i < 4; ++i)
                data += static_cast<char>(n >> (8 * i) & 0xFF);
            type = REG_DWORD;
        } else if (StartsWithNoCase(s, "hex")) {
            s.remove_prefix(3);
            // hex(n): takes its type from n read in hex, while plain hex: keeps REG_BINARY.
            if (!s.empty() && s.front() == '(') {
                size_t close = s.find(')');
                if (close == std::string_view::npos ||
                    !ParseHexNumber(s.substr(1, close - 1), type))
                    return Fail(number, "неверный тип значения");
                s.remove_prefix(close + 1);
            }
            if (s.empty() || s.front() != ':')
                return Fail(number, "неверные данные значения");
            if (!HexBytes(s.substr(1), data, number))
                return false;
            // The ANSI registry calls hand texts over in the code page, so must we.
            if (m_unicodeData &&
                (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)) {
                std::u16string text;
                if (!Platform::Utf16BytesToText(data, false, text))
                    return Fail(number, "нечётная длина текста UTF-16");
                data = CodePage::Utf16ToCp1251(text);
            }
        } else if (s == "-") {
            return Fail(number, "удаление значений не поддерживается");
        } else {
            return Fail(number, "неверные данные значения");
        }
        m_current->SetValue(name, type, data);
        return true;
    }

    // Comma-separated bytes, continued on the following lines after a trailing backslash.
    bool HexBytes(std::string_view first, std::string& out, int number) {
        std::string list(Trim(first));
        // Each trailing backslash pulls in the next line and advances m_next, so the main loop
        // skips that line.
        while (!list.empty() && list.back() == '\\') {
            list.pop_back();
            if (m_next >= m_lines.size())
                return Fail(number, "данные значения не закончены");
            list += Trim(m_lines[m_next++].text);
        }
        std::string_view rest = Trim(list);
        if (rest.empty())
            return true;
        for (;;) {
            size_t comma = rest.find(',');
            std::string_view token = Trim(rest.substr(0, comma));
            DWORD byte = 0;
            // Each byte is one or two hex digits, so "0a" and "a" both give 10. An empty token,
            // such as one after a trailing comma, fails.
            if (token.size() > 2 || !ParseHexNumber(token, byte))
                return Fail(number, "неверный байт в данных значения");
            out += static_cast<char>(byte);
            if (comma == std::string_view::npos)
                return true;
            rest.remove_prefix(comma + 1);
        }
    }

    std::string_view m_rootName;
    const CString& m_fileName;
    RegistryKeyNode& m_root;
    CString* m_error;
    std::vector<Line> m_lines;
    size_t m_next = 0;
    RegistryKeyNode* m_current = nullptr;
    bool m_unicodeData = false;
};

// The file's text in code page 1251: regedit writes UTF-16 with its mark, and a REGEDIT4 file
// re-saved in an editor may come as UTF-8 with its mark. Characters 1251 lacks become '?' as
// the ANSI registry calls give them.
bool DecodeFile(std::string_view bytes, std::string& text, const Parser& parser) {
    std::u16string wide;
    Platform::TextBreak where;
    switch (Platform::DecodeMarkedText(bytes, wide, &where)) {
        case Platform::MarkedText::Unmarked:
            text = bytes;
            return true;
        case Platform::MarkedText::Converted:
            text = CodePage::Utf16ToCp1251(wide);
            return true;
        case Platform::MarkedText::Broken:
            break;
    }
    // Broken text is reported at the line where decoding stopped.
    return parser.Fail(static_cast<int>(where.line),
                       Platform::BrokenTextMessage(Platform::FindByteOrderMark(bytes),
                                                   "файл с меткой UTF-8 не в кодировке UTF-8",
                                                   "текст UTF-16 оборван на половине символа"));
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Only backslash and quote are escaped, the two escapes that Quoted reads back.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Text that the quoted form gives back exactly: one terminating NUL and nothing that breaks a
// line. Anything else is kept as hex(1) so that its bytes survive.
bool IsPlainText(const RegistryValue& v) {
    if (v.type != REG_SZ || v.data.empty() || v.data.back() != '\0')
        return false;
    // The first NUL, CR or LF must be the final NUL: "ab\0" is plain, but "a\0b\0" and "a\nb\0"
    // are not.
    return v.data.find_first_of(std::string_view("\0\r\n", 3)) == v.data.size() - 1;
}

void WriteHex(std::string& out, std::string line, std::string_view data) {
    char token[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(token, sizeof token, i + 1 < data.size() ? "%02x," : "%02x",
                      static_cast<unsigned char>(data[i]));
        // Regedit's wrapping: lines of at most 80 characters, continued with a backslash.
        if (i > 0 && line.size() + std::char_traits<char>::length(token) > 77) {
            // The i > 0 check keeps the first byte on the name line however long the name is.
            // Continuation lines start with two spaces, which the parser's Trim drops.
            out += line + "\\\r\n";
            line = "  ";
        }
        line += token;
    }
    out += line + "\r\n";
}

void WriteValue(std::string& out, const RegistryValue& v) {
    std::string line = v.name.empty() ? std::string("@") : Quote(v.name);
    line += '=';
    if (IsPlainText(v)) {
        // The text is written without its final NUL, which the parser adds back on reading.
        out += line + Quote(std::string_view(v.data).substr(0, v.data.size() - 1)) + "\r\n";
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD n = 0;
        // Rebuilds the number from its little-endian bytes, the reverse of the parser's dword
        // reading.
        for (int i = 3; i >= 0; --i)
            n = n << 8 | static_cast<unsigned char>(v.data[i]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", n);
        out += line + text + "\r\n";
    } else if (v.type == REG_BINARY) {
        WriteHex(out, line + "hex:", v.data);
    } else {
        char prefix[24];
        // Any other type, including a DWORD that is not 4 bytes long, becomes hex(type) with the
        // type in lower-case hex.
        std::snprintf(prefix, sizeof prefix, "hex(%x):", v.type);
        WriteHex(out, line + prefix, v.data);
    }
}

void WriteKey(std::string& out, const RegistryKeyNode& key, const std::string& path, bool isRoot) {
    // The root gets a section only when it has values. Every other key gets one even when empty,
    // so empty keys survive a write and a re-read.
    if (!isRoot || !key.Values().empty()) {
        out += "[" + path + "]\r\n";
        for (const RegistryValue& v : key.Values())
            WriteValue(out, v);
        out += "\r\n";
    }
    for (const auto& sub : key.Subkeys())
        WriteKey(out, *sub, path + "\\" + sub->Name(), false);
}

}  // namespace

bool Parse(std::string_view text, std::string_view rootName, const CString& fileName,
           RegistryKeyNode& root, CString* error) {
    Parser parser(rootName, fileName, root, error);
    std::string decoded;
    // Parsing runs only if decoding succeeded. On failure, root may already hold the keys and
    // values read before the bad line.
    return DecodeFile(text, decoded, parser) && parser.Run(decoded);
}

std::string Write(const RegistryKeyNode& root, std::string_view rootName) {
    // Output is always REGEDIT4 in 1251 bytes, even when the file read was a Unicode export.
    std::string out = std::string(kHeader) + "\r\n\r\n";
    WriteKey(out, root, std::string(rootName), true);
    return out;
}

bool IsStorableName(std::string_view name) {
    // This same rule is applied to key and value names before storing: none may hold NUL, CR or
    // LF.
    return name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

}  // namespace QorPlatform::Internal::RegistryFormat
