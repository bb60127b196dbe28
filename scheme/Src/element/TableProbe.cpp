/*
 * Asks the database, through its dialect's object-existence test, whether one named table exists,
 * and reads a single 0-or-1 column from the result.
 */
#include "element/TableProbe.h"

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CDbDialect.h"
#include "CException.h"
#include "CRecordset.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"

namespace QorDat::Internal {

int HasTable(CDatabase& database, const CString& table, int& exists, CString* error) {
    CCommentCreater comment(error, "CScheme::HasTable");
    // Cleared first, so a probe that fails or returns no row reports the table as missing.
    exists = 0;
    try {
        // The name is bound, never put into the statement: callers may pass any text.
        CRecordset rs(&database);
        rs.SetParameters({CDatabaseParam(table)});
        if (!UTIL::OpenTable(&rs, "[ObjectId]", CRecordset::forwardOnly,
                             "SELECT CASE WHEN " + database.GetDialect().ObjectExists("?") +
                                 " THEN 1 ELSE 0 END AS t_id",
                             CRecordset::readOnly, error)) {
            comment.CreateComment("", 1);
            return 0;
        }
        // Any value above 0 counts as present. If several rows came back, the last readable one
        // decides.
        while (!rs.IsEOF()) {
            long value = 0;
            if (Recordset::GetFieldValue(rs, short(0), value))
                exists = value > 0 ? 1 : 0;
            rs.MoveNext();
        }
        rs.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

}  // namespace QorDat::Internal
