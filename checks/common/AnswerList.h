#pragma once

// Turns keys and answers into arrays of item texts and compares them as sets. Items compare as
// whole texts by byte values: no trimming, no case folding.
#include <cstdint>
#include <vector>

#include "CString.h"
#include "NumberText.h"

namespace Checks::Internal {

using CItemArray = std::vector<CString>;

/// Ascending by byte values, every item distinct.
void SortUnique(CItemArray& items);
/// The pieces between delimiters, empty ones kept; a delimiter at the very end adds nothing.
void SplitByDelimiter(const CString& text, char delimiter, CItemArray& items, bool sort);
/// '1АБ2В' gives '1А', '1Б', '2В': each digit-led group pairs its first character with the rest.
void SplitNumberLetterPairs(const CString& text, CItemArray& items, bool sort);
/// One item per character.
void SplitSymbols(const CString& text, CItemArray& items, bool sort);
/// How many items of `first` equal at least one item of `second`.
int CountFoundItems(const CItemArray& first, const CItemArray& second);

}  // namespace Checks::Internal
