#pragma once

// Spelling comparison of comma-separated lists, shared by the plug-ins that link the spelling
// checker.
#include "CString.h"

namespace Checks::Internal {

/// How far a word may stray from the key and still count as the key spelled badly.
constexpr int kSpellingTolerance = 3;

/// 1 when both lists have as many items and every item of `answer` is an item of `key`, or that
/// item spelled badly; otherwise 0.
int CommaListSpelledLike(const CString& key, const CString& answer);

}  // namespace Checks::Internal
