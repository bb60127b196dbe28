#pragma once

// The criteria file's text. One criterion a line: "code;mask;predicate;name", the code a decimal
// integer, the mask of applicable kinds a decimal or 0x-hexadecimal 32-bit value, the predicate
// the name of one the library implements, the name the rest of the line (';' included). Blank
// lines and lines starting with '#' are left out; lines end with LF or CR LF. Text is 1251.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CString.h"

namespace QorUseLoad::Internal {

struct CriterionLine {
    long code = 0;
    uint32_t mask = 0;
    CString predicate;
    CString name;
};

/// The largest criteria file read.
inline constexpr size_t kCriteriaFileLimit = 1 << 20;

/// Reads every criterion of the file's bytes into `rows`; false at the first fault, with its
/// 1-based line (0 for the file as a whole) and the reason. `rows` holds nothing then.
bool ParseCriteria(const char* data, size_t size, std::vector<CriterionLine>& rows, long& line,
                   CString& reason);

/// The selection condition of a predicate (over rbd_Participants AS p), from code; null for a
/// name the library does not implement.
const char* CriterionCondition(const CString& predicate);

}  // namespace QorUseLoad::Internal
