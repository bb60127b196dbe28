/*
 * Runs one bound statement and converts a reader's framework exception into the scheme exception;
 * the element records share both.
 */
#include "element/ElementRecord.h"

#include "CSchemeException.h"

namespace QorDat::Internal {

int Execute(CDatabase& database, const char* sql, const std::vector<CDatabaseParam>& params,
            CCommentCreater& comment) {
    return Guarded(comment, [&] { database.ExecuteSQL(sql, params); });
}

// The 64-bit position is passed as its low and high 32-bit halves, and the cause is deleted only
// after the new exception has been built from it.
[[noreturn]] void ThrowRecordError(CException* cause, ULONGLONG position, const CString& context) {
    auto* error = new SCHEME::CSchemeException(cause, DWORD(position & 0xFFFFFFFFu),
                                               DWORD(position >> 32), context);
    cause->Delete();
    throw error;
}

}  // namespace QorDat::Internal
