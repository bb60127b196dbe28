#pragma once

// Message texts for the platform's failure reports, in the form the failure convention writes
// into a caller's error text.
#include "CException.h"
#include "CString.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

namespace UTIL {

/// The exception's own message (at most 4499 characters); the empty text for null. The
/// exception is not deleted.
QOR_UTIL_API CString GetExceptionMessage(CException* exception);

/// "Указатель на класс <name> равен NULL."
QOR_UTIL_API CString GetNullPointerMessage(CString className);

/// "(Код: N) 'message'" for the calling thread's last system error (errno), read before
/// anything else can change it.
QOR_UTIL_API CString QORGetLastErrorText();

/// "Ошибка открытия файла '<path>' для записи." or "... для чтения." when `forWriting` is 0.
QOR_UTIL_API CString GetOpenFileErrorMessage(CString path, int forWriting);

/// 1 when a launch result code is above 32 (success), text untouched; otherwise 0 and the text
/// replaced with the code's message.
QOR_UTIL_API int GetShellExecError(int code, CString& text);
/// The same on a result handed back as an instance handle.
QOR_UTIL_API int GetShellExecError(HINSTANCE code, CString& text);

/// The launch result code that stands for a failed launch's errno (33 for 0, success), so a
/// launcher reports through the table above.
QOR_UTIL_API int ShellExecCodeFromErrno(int error);

}  // namespace UTIL
