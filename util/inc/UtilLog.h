#pragma once

// Time-stamped lines appended to a named text file, and the older logging entry points that are
// kept for their callers and do nothing.
#include "CString.h"
#include "QorUtilExport.h"

namespace UTIL {

/// Appends "dd-mm-yyyy hh:mm:ss  <text>" and a line end to `path`, creating the file when
/// missing. Failures are swallowed.
QOR_UTIL_API void StoreLogString(CString path, CString text);
/// Appends "<time> <date>: <text>" and a line end to the existing file `path`; a missing file
/// gets nothing. Failures are swallowed.
QOR_UTIL_API void TextToLog(CString text, CString path);

// Older entry points: they do nothing and return 0.
QOR_UTIL_API int InitializeLogger(CString folder, CString application, short level);
QOR_UTIL_API int LogAdd(long level, CString module, CString function, long line, CString text);
QOR_UTIL_API int LogDebug(CString module, CString function, long line, CString text);
QOR_UTIL_API int LogError(CString module, CString function, long line, CString text);
QOR_UTIL_API int LogTrace(CString module, CString function, long line, CString text);

}  // namespace UTIL
