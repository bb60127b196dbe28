#include "marks/MarkRecords.h"

#include <charconv>
#include <cmath>

#include "CDatabase.h"
#include "CSchemeException.h"
#include "UtilErrors.h"

namespace QorDat::Internal {

void ThrowRecordFailure(CException* cause, ULONGLONG position, const CString& context,
                        CString& errorMessage, int& isValid) {
    errorMessage = UTIL::GetExceptionMessage(cause);
    isValid = 0;
    auto* failure = new SCHEME::CSchemeException(cause, static_cast<DWORD>(position & 0xFFFFFFFFu),
                                                 static_cast<DWORD>(position >> 32), context);
    cause->Delete();
    throw failure;
}

double ThreeDecimals(double value) {
    if (!std::isfinite(value))
        return value;
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    if (written.ec != std::errc())
        return value;
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

CString TakeExceptionText(CException* exception) {
    CString text = UTIL::GetExceptionMessage(exception);
    exception->Delete();
    return text;
}

int ExecuteRow(CDatabase& database, const char* sql, const std::vector<CDatabaseParam>& params,
               CCommentCreater& comment) {
    try {
        database.ExecuteSQL(sql, params);
    } catch (CException* e) {
        comment.CreateComment(TakeExceptionText(e), 0);
        return 0;
    }
    return 1;
}

}  // namespace QorDat::Internal
