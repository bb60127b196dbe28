/*
 * Wraps a std::string (m_s) behind a CString interface in which null text pointers act as empty
 * text and out-of-range indexes and counts are clamped. Invalid indexes in GetAt, SetAt, Tokenize
 * and Truncate raise an invalid-argument exception. Case mapping and whitespace tests go through
 * CodePage, so they follow that single-byte code page. Format and AppendFormat measure and print
 * under a temporary C locale, then assign or append the result.
 */
#include "CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "CException.h"
#include "CodePage.h"

namespace {

// Turns strcmp's arbitrary magnitude into -1, 0 or 1.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

bool InSet(char c, const char* set) {
    // strchr would find the terminator when c is '\0', so zero bytes are excluded explicitly.
    return set && c != '\0' && std::strchr(set, c) != nullptr;
}

}  // namespace

CString::CString(const char* text) {
    if (text)
        m_s = text;
}

// A null text or a non-positive length produces an empty string.
CString::CString(const char* text, int length) {
    if (text && length > 0)
        m_s.assign(text, static_cast<size_t>(length));
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}

CString::CString(char ch, int repeat) {
    if (repeat > 0)
        m_s.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(const char* text) {
    if (!text)
        m_s.clear();
    else
        m_s.assign(text);  // std::string copes with text that points into m_s
    return *this;
}

CString& CString::operator=(char ch) {
    m_s.assign(1, ch);
    return *this;
}

CString& CString::operator=(const std::string& text) {
    m_s = text;
    return *this;
}

char CString::GetAt(int index) const {
    // The terminating zero may be read; readers catch CException*, so a bad index raises one.
    if (index < 0 || index > GetLength())
        AfxThrowInvalidArgException();
    return m_s.c_str()[index];
}

void CString::SetAt(int index, char ch) {
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    m_s[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
    m_s += text.m_s;
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text)
        m_s.append(text);
    return *this;
}

CString& CString::operator+=(char ch) {
    m_s += ch;
    return *this;
}

void CString::Append(const char* text, int length) {
    if (text && length > 0)
        m_s.append(text, static_cast<size_t>(length));
}

int CString::Compare(const char* text) const {
    return Sign(std::strcmp(m_s.c_str(), text ? text : ""));
}

// A null argument compares as empty. Bytes are lowered through CodePage and compared as unsigned,
// and the loop ends at the first difference or at the shared terminator.
int CString::CompareNoCase(const char* text) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(CodePage::ToLower(static_cast<char>(*a)));
        unsigned char cb = static_cast<unsigned char>(CodePage::ToLower(static_cast<char>(*b)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// Example: "abcdef".Mid(2) passes count 4 and returns "cdef". A negative first is treated as 0 for
// the count as well.
CString CString::Mid(int first) const {
    return Mid(first, GetLength() - std::max(first, 0));
}

// first is clamped to the string and count to what remains, so out-of-range arguments return a
// shorter or empty string rather than throwing.
CString CString::Mid(int first, int count) const {
    if (first < 0)
        first = 0;
    if (count < 0)
        count = 0;
    int len = GetLength();
    if (first > len)
        first = len;
    if (count > len - first)
        count = len - first;
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(count)));
}

// A null set acts as empty, so this returns an empty string.
CString CString::SpanIncluding(const char* charSet) const {
    return Left(static_cast<int>(std::strspn(m_s.c_str(), charSet ? charSet : "")));
}

// A null set acts as empty, so no character stops the span and the whole string is returned.
CString CString::SpanExcluding(const char* charSet) const {
    return Left(static_cast<int>(std::strcspn(m_s.c_str(), charSet ? charSet : "")));
}

CString CString::Tokenize(const char* tokens, int& start) const {
    if (start < 0)
        AfxThrowInvalidArgException();
    const int len = GetLength();
    if (tokens == nullptr || *tokens == '\0') {
        // The framework hands back the rest and leaves the start where it was.
        if (start < len)
            return Mid(start);
    } else if (start < len) {
        const char* place = m_s.c_str() + start;
        // Leading delimiters are skipped first. If only delimiters remain, control falls through
        // to the end-of-tokens case.
        int including = static_cast<int>(std::strspn(place, tokens));
        if (start + including < len) {
            int excluding = static_cast<int>(std::strcspn(place + including, tokens));
            int from = start + including;
            // start moves one past the delimiter that ended the token. Example: "a,,b" with ","
            // returns "a" and start 2, then "b" and start 4, then an empty string with start -1.
            start = from + excluding + 1;
            return Mid(from, excluding);
        }
    }
    start = -1;
    return CString();
}

int CString::Find(char ch, int start) const {
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    size_t pos = m_s.find(ch, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const {
    if (!sub)
        return -1;
    if (start < 0)
        start = 0;
    // Unlike the char overload, start equal to the length is accepted, so an empty substring is
    // found at the end.
    if (start > GetLength())
        return -1;
    size_t pos = m_s.find(sub, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
    size_t pos = m_s.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* charSet) const {
    if (!charSet || !*charSet)
        return -1;
    size_t pos = m_s.find_first_of(charSet);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString& CString::MakeUpper() {
    for (char& c : m_s)
        c = CodePage::ToUpper(c);
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_s)
        c = CodePage::ToLower(c);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Replace(char oldCh, char newCh) {
    int count = 0;
    // When both characters are the same, the string is untouched but the occurrences are still
    // counted.
    if (oldCh == newCh)
        return static_cast<int>(std::count(m_s.begin(), m_s.end(), oldCh));
    for (char& c : m_s)
        if (c == oldCh)
            c = newCh, ++count;
    return count;
}

int CString::Replace(const char* oldText, const char* newText) {
    if (!oldText || !*oldText)
        return 0;
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    std::string out;
    int count = 0;
    size_t pos = 0;
    // Matches are found left to right and do not overlap, each search resuming after the previous
    // match. "aaa" with "aa" replaced by "b" gives "ba" and count 1.
    for (size_t hit; (hit = m_s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(m_s, pos, hit - pos);
        out += to;
        ++count;
    }
    // The tail is appended and the result swapped in only when a match occurred, so a string with
    // no hits is not rebuilt.
    if (count) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return count;
}

// Returns how many characters were removed; the relative order of the rest is kept.
int CString::Remove(char ch) {
    auto it = std::remove(m_s.begin(), m_s.end(), ch);
    int count = static_cast<int>(m_s.end() - it);
    m_s.erase(it, m_s.end());
    return count;
}

// The index is clamped to 0..length, so inserting past the end appends. Returns the new length.
int CString::Insert(int index, char ch) {
    index = std::clamp(index, 0, GetLength());
    m_s.insert(m_s.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text) {
    index = std::clamp(index, 0, GetLength());
    if (text)
        m_s.insert(static_cast<size_t>(index), text);
    return GetLength();
}

// Returns the new length. A count running past the end is cut to the characters that remain.
int CString::Delete(int index, int count) {
    if (index < 0)
        index = 0;
    int len = GetLength();
    if (count > 0 && index < len) {
        count = std::min(count, len - index);
        m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    }
    return GetLength();
}

// The right side is trimmed first, then the left.
CString& CString::Trim() {
    return TrimRight().TrimLeft();
}
CString& CString::Trim(char target) {
    return TrimRight(target).TrimLeft(target);
}
CString& CString::Trim(const char* targets) {
    return TrimRight(targets).TrimLeft(targets);
}

CString& CString::TrimLeft() {
    size_t n = 0;
    while (n < m_s.size() && CodePage::IsSpace(m_s[n]))
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char target) {
    size_t n = 0;
    while (n < m_s.size() && m_s[n] == target)
        ++n;
    m_s.erase(0, n);
    return *this;
}

// A null or empty set leaves the string unchanged.
CString& CString::TrimLeft(const char* targets) {
    if (!targets || !*targets)
        return *this;
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], targets))
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight() {
    size_t n = m_s.size();
    while (n > 0 && CodePage::IsSpace(m_s[n - 1]))
        --n;
    m_s.resize(n);
    return *this;
}

CString& CString::TrimRight(char target) {
    size_t n = m_s.size();
    while (n > 0 && m_s[n - 1] == target)
        --n;
    m_s.resize(n);
    return *this;
}

CString& CString::TrimRight(const char* targets) {
    if (!targets || !*targets)
        return *this;
    size_t n = m_s.size();
    while (n > 0 && InSet(m_s[n - 1], targets))
        --n;
    m_s.resize(n);
    return *this;
}

// A length at or above the current length changes nothing; a negative one throws.
void CString::Truncate(int length) {
    if (length < 0)
        AfxThrowInvalidArgException();
    if (length < GetLength())
        m_s.resize(static_cast<size_t>(length));
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

namespace {

// Numbers go into files and SQL: a decimal comma from the user's locale would corrupt them, so
// formatting runs under the C locale whatever the process has set.
class CLocaleScope {
public:
    CLocaleScope() {
        // The C locale is created once and shared by every scope. uselocale changes only the
        // calling thread, so other threads keep their own locale.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        // If the C locale could not be made, nothing is switched and the destructor restores
        // nothing.
        m_previous = c ? uselocale(c) : locale_t(0);
    }
    ~CLocaleScope() {
        if (m_previous)
            uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

// Formats into a fresh string: an argument may point into the text being replaced.
std::string FormatToString(const char* format, va_list args) {
    std::string out;
    if (!format)
        return out;
    CLocaleScope cLocale;
    // vsnprintf consumes a va_list, so the sizing pass uses a copy and the original stays usable
    // for the real write.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // An encoding error or an empty result both give an empty string.
    if (needed <= 0)
        return out;
    // One extra byte holds the terminator vsnprintf writes; it is cut off again afterwards.
    out.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
    return out;
}

}  // namespace

void CString::FormatV(const char* format, va_list args) {
    m_s = FormatToString(format, args);
}

void CString::AppendFormatV(const char* format, va_list args) {
    m_s += FormatToString(format, args);
}

char* CString::GetBuffer() {
    return m_s.data();
}

// Grows the string with zero bytes when minLength exceeds the length, and never shrinks it.
char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength())
        m_s.resize(static_cast<size_t>(minLength), '\0');
    return m_s.data();
}

char* CString::GetBufferSetLength(int length) {
    m_s.resize(static_cast<size_t>(std::max(length, 0)), '\0');
    return m_s.data();
}

// A negative length cuts at the first zero byte the caller left in the buffer. A length beyond the
// current size is ignored.
void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else if (static_cast<size_t>(newLength) <= m_s.size())
        m_s.resize(static_cast<size_t>(newLength));
}

// Only reserves capacity; the length and contents are unchanged.
void CString::Preallocate(int length) {
    if (length > 0)
        m_s.reserve(static_cast<size_t>(length));
}

CString operator+(const CString& a, const CString& b) {
    return CString(a.str() + b.str());
}
CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
