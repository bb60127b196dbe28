#pragma once

#include "CString.h"
#include "QorUtilExport.h"

class CFile;

namespace UTIL {

/// Opens the file, trying up to 10 times in a row; on the last failure the error text gets the
/// open-failure message with the cause and system error codes.
QOR_UTIL_API int OpenFile(CFile* file, CString path, unsigned int flags, CString* error);

/// Overwrites the file with zero bytes and deletes it; false when a step fails.
QOR_UTIL_API bool EraseFile(const CString& path);
/// 1 when answers of the subject come with audio recordings; an unknown code shows a box and
/// gives 0.
QOR_UTIL_API int HasAudioFile(long& subject_code);

}  // namespace UTIL
