#pragma once

#include "CString.h"
#include "QorUtilExport.h"

namespace Console {

/// Debug dumps kept for their callers; they write nothing.
class QOR_UTIL_API QorTrace {
public:
    static void DumpString(CString& text, int level, unsigned long flags);
    static void DumpBytes(const void* data, unsigned long length, int level);
};

}  // namespace Console
