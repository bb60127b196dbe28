/*
 * Character-class tests, number and range validation, splitting and joining of separated lists,
 * and transforms that normalise names and free text. The tests take their text by value and return
 * 1 or 0, so their trimming and case changes never reach the caller. The transforms change the
 * caller's text in place. IsNumber and IsDouble share the clean-up in NumberBody, and the
 * number-range conversions hand the work to TextSupport's ReadRanges and WriteRanges.
 */
#include "UtilText.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "CodePage.h"
#include "Text.h"
#include "TextSupport.h"

namespace UTIL {

namespace {

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Trimmed, blanks removed, one leading "-" dropped; false when empty before the "-" is dropped.
bool NumberBody(CString& text) {
    text.Trim();
    text.Remove(' ');
    if (text.IsEmpty())
        return false;
    if (text[0] == '-')
        text.Delete(0);
    return true;
}

// Lower-cased bytes 0xE0 and above pass, and so do blanks. Empty text returns 1.
int CyrillicOrBlank(CString text, bool hyphens) {
    text.Trim();
    text.MakeLower();
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xE0 || c == ' ')
            continue;
        // Hyphens are allowed only when asked for, and only between other characters of the
        // trimmed text.
        if (hyphens && c == '-' && i != 0 && i != n - 1)
            continue;
        return 0;
    }
    return 1;
}

}  // namespace

int IsCyr(CString text) {
    return CyrillicOrBlank(text, false);
}

int IsCyrEx(CString text) {
    return CyrillicOrBlank(text, true);
}

// Only a–z and blanks pass, ignoring case. Empty text returns 1.
int IsLat(CString text) {
    text.Trim();
    text.MakeLower();
    for (char c : text.str())
        if (!((c >= 'a' && c <= 'z') || c == ' '))
            return 0;
    return 1;
}

// Only '1', C, I, L, V and X pass, ignoring case. Empty text returns 1.
int IsRoman(CString text) {
    text.Trim();
    text.MakeUpper();
    for (char c : text.str())
        if (std::string_view("1CILVX").find(c) == std::string_view::npos)
            return 0;
    return 1;
}

// Blanks anywhere are removed first, so " 1 2 " is accepted as 12.
int IsNumber(CString text) {
    if (!NumberBody(text))
        return 0;
    for (char c : text.str())
        if (!IsAsciiDigit(c))
            return 0;
    return 1;
}

int IsDouble(char separator, CString text) {
    if (!NumberBody(text))
        return 0;
    const int n = text.GetLength();
    bool seen = false;
    for (int i = 0; i < n; ++i) {
        if (text[i] != separator || IsAsciiDigit(text[i]))
            continue;
        // The separator may appear once and not at either end: with ',' the text "1,5" passes,
        // while ",5" and "1,2,3" fail.
        if (seen || i == 0 || i == n - 1)
            return 0;
        seen = true;
    }
    return 1;
}

// Pieces split at ',' or '-' must be numbers that rise strictly from above 0: "1-3,5" passes,
// while "3-1" and "0" fail. Empty text passes.
int IsNumberRange(CString text) {
    text.Trim();
    if (text.IsEmpty())
        return 1;
    long long previous = 0;  // the first number must be above 0
    const std::string& s = text.str();
    size_t start = 0;
    for (;;) {
        const size_t end = s.find_first_of(",-", start);
        CString piece(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!IsNumber(piece))
            return 0;
        // IsNumber cleaned only its own copy, so blanks are removed again before strtoll.
        piece.Remove(' ');
        piece.Trim();
        long long value = std::strtoll(piece.GetString(), nullptr, 10);
        if (value <= previous)
            return 0;
        previous = value;
        if (end == std::string::npos)
            return 1;
        start = end + 1;
    }
}

// A prefix test that ignores case. An empty prefix matches any text.
int IsTextLike(const CString& prefix, const CString& text) {
    if (text.GetLength() < prefix.GetLength())
        return 0;
    return text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0 ? 1 : 0;
}

// Always yields at least one element: empty text gives one empty string, and "a,,b" gives three
// with an empty middle.
void ParseText(const CString& text, CStringArray& list, char separator) {
    list.RemoveAll();
    const std::string& s = text.str();
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(separator, start);
        if (end == std::string::npos) {
            list.Add(CString(s.substr(start)));
            return;
        }
        list.Add(CString(s.substr(start, end - start)));
        start = end + 1;
    }
}

// The inverse of ParseText: separators go only between elements.
void CollectText(const CStringArray& list, CString& text, char separator) {
    text.Empty();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (i)
            text += separator;
        text += list[i];
    }
}

CString GetNumberRange(CDWordArray& numbers) {
    // Sorts the caller's array in place before it is written out as ranges.
    std::sort(numbers.begin(), numbers.end());
    std::vector<long long> values(numbers.begin(), numbers.end());
    return QorUtil::Internal::TextSupport::WriteRanges(values, true);
}

int GetNumberRange(CString rangeText, CDWordArray& numbers) {
    numbers.RemoveAll();
    rangeText.Trim();
    rangeText.Remove(' ');
    if (QorUtil::Internal::TextSupport::ReadRanges(
            rangeText.str(), Text::kMostRangeNumbers,
            [&](long long v) { numbers.Add(static_cast<DWORD>(v)); }))
        return 1;
    // On failure the array is emptied, so no numbers from a partly read range are left behind.
    numbers.RemoveAll();
    return 0;
}

void TransformToNormal(CString& text) {
    text.Replace(" -", "-");
    text.Replace("- ", "-");
    text.Replace("  ", " ");
    text.Replace("--", "-");
    for (char c : {'\b', '\n', '\r', '\t', '\v'})
        text.Trim(c);
    text.Trim("\r\n");
    text.Trim("\n\r");
    text.Trim();
    text.MakeLower();
}

void TransformToFormat(CString alphabet, long maxLength, CString& text) {
    alphabet.MakeLower();
    text.MakeLower();
    if (!alphabet.IsEmpty())
        TransformToAlphabet(alphabet, text);
    TransformToNormal(text);
    // The length limit is applied last, after filtering and normalising. A maxLength below 1 means
    // no limit.
    if (maxLength >= 1 && maxLength < text.GetLength())
        text = text.Left(static_cast<int>(maxLength));
}

void TransformToRegular(CString& text) {
    text.Trim();
    text.MakeLower();
    text.Replace("  ", " ");
    text.Replace("- ", "-");
    text.Replace(" -", "-");
    text.Replace("--", "-");
    // One hyphen at each end is dropped, after the blanks around it are removed.
    if (!text.IsEmpty() && text[0] == '-')
        text.Delete(0);
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '-')
        text.Delete(text.GetLength() - 1);
    std::string& s = text.str();
    // The first letter and every letter after a blank or hyphen are raised: "  анна-мария "
    // becomes "Анна-Мария".
    for (size_t i = 0; i < s.size(); ++i)
        if (i == 0 || s[i - 1] == ' ' || s[i - 1] == '-')
            s[i] = CodePage::ToUpper(s[i]);
}

void TransformToRoman(CString& text) {
    // Characters outside the set are dropped, then each '1' becomes 'I'.
    TransformToAlphabet("1IVXLCM", text);
    text.Replace('1', 'I');
}

void TransformSex(long& result, CString patronymic) {
    // The result is left as it was for patronymics shorter than two characters or with any other
    // ending.
    if (patronymic.GetLength() < 2)
        return;
    CString ending = patronymic.Right(2);
    ending.MakeLower();
    if (ending == "ич" || ending == "лы")
        result = 0;
    else if (ending == "на" || ending == "зы")
        result = 1;
}

// Keeps ASCII digits only: "+7 (999) 12" gives "799912".
CString CleanPhoneNumber(const CString& text) {
    CString digits;
    for (char c : text.str())
        if (IsAsciiDigit(c))
            digits += c;
    return digits;
}

}  // namespace UTIL
