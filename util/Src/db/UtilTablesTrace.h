#pragma once

// Log records of the table functions: they go to the caller's log through
// QorUtilLibrary::Logging::LogString, or to the sink a test installs.
#include <functional>

#include "CString.h"
#include "QorUtilExport.h"

namespace QorUtil::Internal {

enum TraceLevel { TraceDebug = 1, TraceException = 6 };

using TraceSink =
    std::function<void(int level, const char* module, const char* function, const CString& text)>;

void Trace(int level, const char* module, const char* function, const CString& text);

/// Replaces where records go (null restores standard error); exported for the tests only.
QOR_UTIL_API void SetTraceSink(TraceSink sink);

}  // namespace QorUtil::Internal
