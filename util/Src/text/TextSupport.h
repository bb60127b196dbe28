#pragma once

// Pieces shared by the text functions: character sets written as alphabets, and number lists
// written as ranges.
#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "CString.h"

namespace QorUtil::Internal::TextSupport {

using CharacterSet = std::bitset<256>;

inline bool Has(const CharacterSet& set, char c) {
    return set[static_cast<unsigned char>(c)];
}

/// Expands an alphabet ("-а-яё", "0-9"): a leading "-" stands for itself, "x-y" for the codes
/// from x to y compared as signed bytes (only x when x is not below y); false when any other "-"
/// makes it invalid. No case mapping.
bool BuildCharacterSet(const std::string& alphabet, CharacterSet& set);

/// "%d" / "%d-%d" runs joined with ","; `numbers` must be sorted. `asInt32` prints each number as
/// a 32-bit signed value.
CString WriteRanges(const std::vector<long long>& numbers, bool asInt32);

/// Calls `add` for each number of a range text: pieces up to each ",", each "a-b" or "a"; numbers
/// read as atoi reads them; a falling range adds nothing. False, at the first piece that would take
/// the count past `most`, when the text stands for more than `most` numbers; the pieces before it
/// are added.
bool ReadRanges(const std::string& text, size_t most, const std::function<void(long long)>& add);

}  // namespace QorUtil::Internal::TextSupport
