/*
 * Tests text against character sets made by BuildCharacterSet, filters text down to such a set,
 * and matches text against a LIKE-style pattern. IsFromAlphabet and TransformToAlphabet lower-case
 * both the alphabet and the text before building the set, so their comparison ignores case.
 * IsStringInAlphabet works the other way round: it collects the characters of the text and checks
 * that each item of a comma-separated spec occurs among them. Like hands the pattern to a
 * recursive matcher in which '%' matches any run of characters, '_' matches one character and
 * "[...]" matches one character of a set.
 */
#include <string>

#include "CodePage.h"
#include "TextSupport.h"
#include "UtilText.h"

using QorUtil::Internal::TextSupport::BuildCharacterSet;
using QorUtil::Internal::TextSupport::CharacterSet;
using QorUtil::Internal::TextSupport::Has;

namespace UTIL {

int IsFromAlphabet(CString alphabet, CString text) {
    text.Trim();
    text.MakeLower();
    alphabet.MakeLower();
    // Empty or all-blank text passes before the alphabet is looked at, so it passes even against
    // an empty alphabet.
    if (text.IsEmpty())
        return 1;
    CharacterSet set;
    // An empty alphabet, or one BuildCharacterSet rejects, makes any non-empty text fail.
    if (alphabet.IsEmpty() || !BuildCharacterSet(alphabet.str(), set))
        return 0;
    for (char c : text.str())
        if (!Has(set, c))
            return 0;
    return 1;
}

void TransformToAlphabet(CString alphabet, CString& text) {
    alphabet.MakeLower();
    text.MakeLower();
    CharacterSet set;
    // On an empty alphabet, empty text or a rejected set, the text is returned lower-cased but
    // otherwise unchanged.
    if (alphabet.IsEmpty() || text.IsEmpty() || !BuildCharacterSet(alphabet.str(), set))
        return;
    std::string kept;
    for (char c : text.str())
        if (Has(set, c))
            kept += c;
    text = kept;
}

int IsStringInAlphabet(CString elements, CString text) {
    CharacterSet collected;
    // Only characters outside ASCII digits and letters are recorded, lower-cased through CodePage,
    // so an ASCII letter or digit in the spec is never found.
    for (char c : text.str()) {
        const bool asciiAlnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!asciiAlnum)
            collected[static_cast<unsigned char>(CodePage::ToLower(c))] = true;
    }
    elements.MakeLower();
    const std::string& spec = elements.str();
    static const std::string cyrillic = "абвгдежзийклмнопрстуфхцчшщъыьэюяё";
    const size_t n = spec.size();
    for (size_t i = 0; i < n;) {
        bool present;
        if (i + 2 < n && spec[i + 1] == '-') {
            present = Has(collected, spec[i]);  // a range counts by its first character
            i += 3;
        } else if (spec[i] == ',') {
            ++i;
            continue;
        } else if (i + 3 < n && spec[i] == 'а' && spec[i + 2] == 'я' && spec[i + 3] == 'ё') {
            present = false;
            for (char c : cyrillic)
                present = present || Has(collected, c);
            i += 4;
        } else {
            present = Has(collected, spec[i]);
            ++i;
        }
        // The result is inverted: one missing item gives 1, and 0 means every item was found.
        if (!present)
            return 1;
    }
    return 0;
}

namespace {

bool IsSpace(char c) {
    return CodePage::IsSpace(c);
}

// Matches pattern[p..] against text[t..end), skipping white space in front of each character of
// the text (the text is trimmed at every step).
int Match(const std::string& pattern, size_t p, const std::string& text, size_t t, size_t end) {
    // Blanks are skipped in front of every text character, so pattern "ab" matches text "a b".
    while (t < end && IsSpace(text[t]))
        ++t;
    if (p == pattern.size())
        return t == end ? 1 : 0;
    if (pattern[p] == '%') {
        while (p < pattern.size() && pattern[p] == '%')
            ++p;  // a run of "%" matches what one does
        // Each split point up to and including the end is tried, so '%' also matches an empty
        // rest.
        for (size_t k = t; k <= end; ++k)
            if (Match(pattern, p, text, k, end))
                return 1;
        return 0;
    }
    // A literal, '_' or '[' needs one more text character.
    if (t == end)
        return 0;
    switch (pattern[p]) {
        case '_':
            return Match(pattern, p + 1, text, t + 1, end);
        case '[': {
            const size_t close = pattern.find(']', p + 1);
            // An unclosed '[' makes the whole match fail.
            if (close == std::string::npos)
                return 0;
            CharacterSet set;
            if (!BuildCharacterSet(pattern.substr(p + 1, close - p - 1), set) || !Has(set, text[t]))
                return 0;
            return Match(pattern, close + 1, text, t + 1, end);
        }
        default:
            if (pattern[p] != text[t])
                return 0;
            return Match(pattern, p + 1, text, t + 1, end);
    }
}

}  // namespace

int Like(CString pattern, CString text) {
    // Only the text loses its trailing blanks; the pattern is used as given, and literal
    // characters are compared with case.
    text.TrimRight();
    return Match(pattern.str(), 0, text.str(), 0, text.str().size());
}

}  // namespace UTIL
