#pragma once

// Numbers read from the start of a text the way the checks have always read them: leading blanks,
// an optional sign, then as much as fits; a text without a number reads as 0. Values too large
// for the type stop at its limit. The C locale's decimal point holds whatever locale the host set.
#include <cstdint>

namespace Checks::Internal {

/// Decimal integer, clamped to the 32-bit range.
int32_t ReadLong(const char* text);
/// Decimal integer, clamped to the 64-bit range.
int64_t ReadInt64(const char* text);
/// Double-precision number from the longest decimal beginning of the text: digits with an
/// optional point and exponent.
double ReadDouble(const char* text);

/// The maximum score less the errors, or 0 once the errors use it up.
inline int32_t FlooredScore(int32_t maxScore, int64_t errors) {
    return maxScore > errors ? static_cast<int32_t>(maxScore - errors) : 0;
}

/// A score computed from the maximum score; wraps to 32 bits the way the host's integers do.
inline int32_t WrapScore(int64_t value) {
    return static_cast<int32_t>(value);
}

}  // namespace Checks::Internal
