/*
 * Builds a rule's text from a printf-like format and typed arguments. FormatRuleText walks the
 * format, copies plain characters, and parses each directive's flags, width and precision itself,
 * rejecting any number above MaxWidth. FormatOne then passes the checked directive to snprintf,
 * measuring the output first and printing into a buffer of exactly that size. Each directive takes
 * the next argument, whose type must match its conversion, and the output is capped at
 * MaxRuleTextLength.
 */
#include <cstdio>
#include <vector>

#include "BuiltIns.h"

namespace QorDat::Internal {

namespace {

constexpr int MaxWidth = 4096;

[[noreturn]] void BadFormat(const CString& format) {
    ThrowRunFault("Неверный формат в правиле: '" + format + "'");
}

CString FormatOne(const std::string& spec, const MACRO::CArgument& arg, bool text) {
    int needed = text ? std::snprintf(nullptr, 0, spec.c_str(), arg.Text().GetString())
                      : std::snprintf(nullptr, 0, spec.c_str(), arg.GetInt());
    if (needed < 0)
        return CString();
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    if (text)
        std::snprintf(buffer.data(), buffer.size(), spec.c_str(), arg.Text().GetString());
    else
        std::snprintf(buffer.data(), buffer.size(), spec.c_str(), arg.GetInt());
    return CString(buffer.data(), needed);
}

// Reads decimal digits from i onward and leaves i just past them. It returns -1 as soon as the
// value passes MaxWidth, so "5000" fails at its fourth digit, before any overflow can happen.
int ReadNumber(const std::string& f, size_t& i) {
    int value = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        value = value * 10 + (f[i] - '0');
        if (value > MaxWidth)
            return -1;
        ++i;
    }
    return value;
}

}  // namespace

CString FormatRuleText(const CString& format, const MACRO::CArgument* args, int count) {
    const std::string& f = format.str();
    CString out;
    int next = 0;
    for (size_t i = 0; i < f.size();) {
        if (f[i] != '%') {
            out += f[i++];
            continue;
        }
        const size_t start = i++;
        if (i < f.size() && f[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        while (i < f.size() && std::string_view("-+ #0").find(f[i]) != std::string_view::npos)
            ++i;
        if (ReadNumber(f, i) < 0)
            BadFormat(format);
        if (i < f.size() && f[i] == '.') {
            ++i;
            if (ReadNumber(f, i) < 0)
                BadFormat(format);
        }
        // The 'l' is left out of spec, so snprintf always sees a plain int or text conversion,
        // such as "%-5" plus 'd' giving "%-5d" for "%-5ld".
        std::string spec = f.substr(start, i - start);
        if (i < f.size() && f[i] == 'l')  // a long is an int where the rules were written
            ++i;
        if (i >= f.size() || next >= count)
            BadFormat(format);
        const char conversion = f[i++];
        const bool text = conversion == 's';
        if (!text && std::string_view("diuoxXc").find(conversion) == std::string_view::npos)
            BadFormat(format);
        const MACRO::CArgument& arg = args[next++];
        if (arg.GetArgumentType() != (text ? MACRO::ArgString : MACRO::ArgInt))
            BadFormat(format);
        out += FormatOne(spec + conversion, arg, text);
        if (out.GetLength() > MaxRuleTextLength)
            ThrowRunFault("Слишком длинный текст в правиле.");
    }
    return out;
}

}  // namespace QorDat::Internal
