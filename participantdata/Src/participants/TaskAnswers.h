#pragma once

// The answers a subtest keeps in its Tasks column, task 1 first. Each answer is stored as its
// written value and its replacing value (each a 16-bit little-endian byte count followed by the
// text's bytes) and its category (32-bit little-endian, signed).
#include <cstddef>
#include <vector>

#include "CAnswersData.h"
#include "CString.h"
#include "QorUseLoadExport.h"

namespace QorUseLoad::Internal {

/// The bytes of `answers` as the Tasks column keeps them.
QOR_USELOAD_API std::vector<unsigned char> EncodeTaskAnswers(const CAnswerArray& answers);

/// Reads `length` bytes of a Tasks column into `answers` (replacing what it held). A value cut
/// short or with a text over its room sets `error` and leaves `answers` untouched; the result is
/// 0 then.
QOR_USELOAD_API int DecodeTaskAnswers(const unsigned char* data, std::size_t length,
                                      CAnswerArray& answers, CString* error);

}  // namespace QorUseLoad::Internal
