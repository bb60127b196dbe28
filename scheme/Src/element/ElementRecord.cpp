#include "element/ElementRecord.h"

namespace QorDat::Internal {

int Execute(CDatabase& database, const char* sql, const std::vector<CDatabaseParam>& params,
            CCommentCreater& comment) {
    return Guarded(comment, [&] { database.ExecuteSQL(sql, params); });
}

}  // namespace QorDat::Internal

// Record positions and the scheme exception come with the scheme file classes; until then a
// reader passes the framework exception on as it is.
namespace QorDat::Internal {
ULONGLONG RecordPosition(CArchive& archive) {
    return archive.GetFile()->GetPosition();
}
void ThrowRecordError(CException* cause, ULONGLONG, const CString&) {
    throw cause;
}
}  // namespace QorDat::Internal
