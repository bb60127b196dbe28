#pragma once

// What the test type and exam records add to the element helpers: passing a read failure on
// with a context line that, for a failure of their own fields, also carries the cause's text.
#include "CException.h"
#include "CString.h"
#include "WinTypes.h"

namespace QorDat::Internal {

/// The smallest subject record: three numbers, four empty texts and four empty array counts.
constexpr ULONGLONG kSmallestSubject = 48;

/// A scheme exception from an inner record gets `travellingLine` in front of its context and
/// goes on, `errorMessage` taking its cause's text; any other exception is replaced by a new
/// scheme exception whose context is `newHead` + ":\r\n" + the cause's text + "\r\n", which
/// also becomes `errorMessage`.
[[noreturn]] void PassOnWithCause(CException* cause, ULONGLONG position,
                                  const CString& travellingLine, const CString& newHead,
                                  CString& errorMessage);

}  // namespace QorDat::Internal
