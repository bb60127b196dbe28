/*
 * Runs one parameterised read statement and hands the open record set to a callback, writing every
 * failure into the caller's error text through CCommentCreater.
 */
#include "DbReader.h"

#include "CCommentCreater.h"
#include "CConnectionDB.h"
#include "CException.h"
#include "CRecordset.h"
#include "UtilErrors.h"

namespace QorNet::Internal {

int ReadRows(CConnectionDB& connection, const char* name, const CString& sql,
             std::vector<CDatabaseParam> params, const std::function<void(CRecordset&)>& rows,
             CString* error) {
    CCommentCreater comment(error, name);
    // Only a closed connection is opened; when that fails the name goes in front of the
    // connection's own error and no statement is run.
    if (!connection.IsOpen() && !connection.Open(error)) {
        comment.AddError(name);
        return 0;
    }
    CRecordset rs(connection.GetDatabasePtr());
    try {
        rs.SetParameters(std::move(params));
        if (!rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly)) {
            comment.CreateComment("Ошибка связи!", 0);
            return 0;
        }
        rows(rs);
        rs.Close();
        return 1;
    } catch (CException* e) {
        CString text;
        text.Format("Ошибка в базе ([%s].[%s]):\r\n%s",
                    connection.GetSettings().GetServerDB().GetString(),
                    connection.GetSettings().GetNameDB().GetString(),
                    UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        rs.Close();
        comment.CreateComment(text, 0);
        return 0;
    }
}

}  // namespace QorNet::Internal
