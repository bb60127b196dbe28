#pragma once

#include "CString.h"
#include "QorUtilExport.h"

namespace Orthography {

/// Whether `other` is a spelling variant of `word`. Both are lower-cased, "ё", "й" and "ъ" read as
/// "е", "и" and "ь", and trimmed. `allowed` = (length of the word + 2) / 4 + 1; `distance` is the
/// Levenshtein distance of the first 40 characters of each, or INT_MAX when the lengths differ by
/// more than `allowed`. 1 when `allowed` is at least `distance`.
QOR_UTIL_API int IsLike(const CString& word, const CString& other, long& allowed, long& distance);

}  // namespace Orthography
