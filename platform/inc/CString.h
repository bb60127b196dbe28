#pragma once

// The system's text type: bytes in code page 1251, length-tracked (may hold NUL bytes), with the
// framework string's behaviour that callers rely on (clamped Mid/Left/Right, -1 from failed finds,
// Tokenize's start index, GetBuffer/ReleaseBuffer). Case mapping uses the 1251 tables, never the
// C locale.
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

#include "QorPlatformExport.h"
#include "WinTypes.h"

class QOR_PLATFORM_API CString {
public:
    typedef char XCHAR;
    typedef const char* PCXSTR;

    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* text);  // null gives the empty text
    CString(const char* text, int length);
    CString(const unsigned char* text);
    explicit CString(char ch, int repeat = 1);
    CString(const std::string& text) : m_s(text) {}
    CString(std::string&& text) noexcept : m_s(std::move(text)) {}
    explicit CString(std::string_view text) : m_s(text) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);
    CString& operator=(const std::string& text);

    // Access
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    const char* GetString() const { return m_s.c_str(); }
    operator const char*() const { return m_s.c_str(); }
    /// 0 .. GetLength() (the terminating zero); any other index raises CInvalidArgException.
    char GetAt(int index) const;
    /// 0 .. GetLength() - 1, or CInvalidArgException.
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }

    // Concatenation
    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    void Append(const char* text, int length);
    void AppendChar(char ch) { m_s += ch; }

    // Comparison: plain byte order (unsigned), and without case through the 1251 table.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    int Collate(const char* text) const { return Compare(text); }
    int CollateNoCase(const char* text) const { return CompareNoCase(text); }

    // Extraction; positions and counts are clamped as the framework does.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;
    /// Next token after skipping delimiters; `start` moves past it, -1 when none is left.
    CString Tokenize(const char* tokens, int& start) const;

    // Search; each returns -1 when nothing is found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // Change
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(char target);
    CString& Trim(const char* targets);
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(const char* targets);
    void Truncate(int length);

    // Formatting (printf rules under the C locale: a decimal point whatever the process locale;
    // pass a CString as GetString() or (LPCTSTR)).
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormatV(const char* format, va_list args);

    // Raw buffer: GetBuffer gives room for at least `minLength` characters; ReleaseBuffer(-1)
    // takes the length up to the first NUL.
    char* GetBuffer();
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
    void Preallocate(int length);
    void FreeExtra() { m_s.shrink_to_fit(); }

private:
    std::string m_s;
};

QOR_PLATFORM_API CString operator+(const CString& a, const CString& b);
QOR_PLATFORM_API CString operator+(const CString& a, const char* b);
QOR_PLATFORM_API CString operator+(const char* a, const CString& b);
QOR_PLATFORM_API CString operator+(const CString& a, char b);
QOR_PLATFORM_API CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) {
    return a.str() == b.str();
}
inline bool operator==(const CString& a, const char* b) {
    return a.Compare(b) == 0;
}
inline bool operator==(const char* a, const CString& b) {
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
inline bool operator!=(const CString& a, const char* b) {
    return !(a == b);
}
inline bool operator!=(const char* a, const CString& b) {
    return !(a == b);
}
inline bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
inline bool operator<(const CString& a, const char* b) {
    return a.Compare(b) < 0;
}
inline bool operator<(const char* a, const CString& b) {
    return b.Compare(a) > 0;
}
inline bool operator>(const CString& a, const CString& b) {
    return a.Compare(b) > 0;
}
inline bool operator>(const CString& a, const char* b) {
    return a.Compare(b) > 0;
}
inline bool operator>(const char* a, const CString& b) {
    return b.Compare(a) < 0;
}
inline bool operator<=(const CString& a, const CString& b) {
    return a.Compare(b) <= 0;
}
inline bool operator<=(const CString& a, const char* b) {
    return a.Compare(b) <= 0;
}
inline bool operator<=(const char* a, const CString& b) {
    return b.Compare(a) >= 0;
}
inline bool operator>=(const CString& a, const CString& b) {
    return a.Compare(b) >= 0;
}
inline bool operator>=(const CString& a, const char* b) {
    return a.Compare(b) >= 0;
}
inline bool operator>=(const char* a, const CString& b) {
    return b.Compare(a) <= 0;
}

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
