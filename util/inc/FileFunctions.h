#pragma once

#include "CString.h"
#include "QorUtilExport.h"

namespace UTIL {

/// Overwrites the file with zero bytes and deletes it; false when a step fails.
QOR_UTIL_API bool EraseFile(const CString& path);
/// 1 when answers of the subject come with audio recordings; an unknown code shows a box and
/// gives 0.
QOR_UTIL_API int HasAudioFile(long& subject_code);

}  // namespace UTIL
