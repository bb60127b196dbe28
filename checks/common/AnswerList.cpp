/*
 * Splitters that fill an item array from a text, clearing it first and, when asked, sorting it and
 * dropping repeats. A count tells how many items of one array occur in another. Checks split key
 * and answer, sort one or both, and then compare sizes and counts.
 */
#include "AnswerList.h"

#include <algorithm>

namespace Checks::Internal {

// std::unique removes only neighbouring repeats, so sorting must come first.
void SortUnique(CItemArray& items) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

void SplitByDelimiter(const CString& text, char delimiter, CItemArray& items, bool sort) {
    items.clear();
    const std::string& s = text.str();
    size_t start = 0;
    // The loop stops once start reaches the end. So "a,b," gives two items, "a,,b" keeps an empty
    // middle item, and an empty text gives none.
    while (start < s.size()) {
        const size_t hit = s.find(delimiter, start);
        if (hit == std::string::npos) {
            items.emplace_back(s.substr(start));
            break;
        }
        items.emplace_back(s.substr(start, hit - start));
        start = hit + 1;
    }
    if (sort)
        SortUnique(items);
}

// Each group runs from start to just before the next digit. Its first character, digit or not,
// pairs with each later one, so a one-character group adds nothing and "1А1А2Б" gives 1А, 1А, 2Б.
void SplitNumberLetterPairs(const CString& text, CItemArray& items, bool sort) {
    items.clear();
    const std::string& s = text.str();
    size_t start = 0;
    while (start < s.size()) {
        size_t end = start + 1;
        while (end < s.size() && !(s[end] >= '0' && s[end] <= '9'))
            ++end;
        for (size_t i = start + 1; i < end; ++i) {
            const char pair[2] = {s[start], s[i]};
            items.emplace_back(pair, 2);
        }
        start = end;
    }
    if (sort)
        SortUnique(items);
}

void SplitSymbols(const CString& text, CItemArray& items, bool sort) {
    items.clear();
    for (char c : text.str())
        items.emplace_back(c);
    if (sort)
        SortUnique(items);
}

// A linear search per item. Repeats in `first` each count, while repeats in `second` add nothing.
int CountFoundItems(const CItemArray& first, const CItemArray& second) {
    int found = 0;
    for (const CString& item : first)
        if (std::find(second.begin(), second.end(), item) != second.end())
            ++found;
    return found;
}

}  // namespace Checks::Internal
