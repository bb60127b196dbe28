#pragma once

// Exceptions stop at the library's surface: callers get their text in the failure convention.
#include "CException.h"
#include "UtilErrors.h"

namespace QorUtil::Internal {

/// The exception's message; the exception is deleted.
inline CString TakeExceptionMessage(CException* e) {
    CString text = UTIL::GetExceptionMessage(e);
    e->Delete();
    return text;
}

}  // namespace QorUtil::Internal
