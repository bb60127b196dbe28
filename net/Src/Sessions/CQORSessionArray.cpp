/*
 * Fills the list with the sessions a statement returns, binding each to the connection used, then
 * runs Crossbelt on every element so its station and operator are loaded. The Fill variants open
 * the connection first, since their statements need the server's dialect, and then delegate to
 * FillByQuery.
 */
#include "CQORSessionArray.h"

#include <memory>

#include "CCommentCreater.h"
#include "CConnectionDB.h"
#include "CRecordset.h"
#include "Records/DbReader.h"
#include "SessionStatements.h"

namespace SessionSql = QorNet::Internal::SessionSql;

namespace {

/// The statements depend on the server, so the connection is opened before they are made.
int OpenForQuery(CQORSessionArray& list, CConnectionDB& connection, CString* error) {
    // The list is emptied before the open, so a failed open leaves it empty.
    list.DeleteAll();
    if (connection.OpenEx(error))
        return 1;
    CCommentCreater(error).AddError("CQORSessionArray::FillByQuery");
    return 0;
}

}  // namespace

int CQORSessionArray::FillByQuery(const CString& query, CConnectionDB& connection, CString* error) {
    return FillByQuery(query, {}, connection, error);
}

int CQORSessionArray::FillByQuery(const CString& query, std::vector<CDatabaseParam> params,
                                  CConnectionDB& connection, CString* error) {
    // Emptied again so callers that reach this overload directly start from an empty list too.
    DeleteAll();
    if (!QorNet::Internal::ReadRows(
            connection, "CQORSessionArray::FillByQuery", query, std::move(params),
            [&](CRecordset& rs) {
                for (; !rs.IsEOF(); rs.MoveNext()) {
                    auto session = std::make_unique<CQORSession>();
                    session->FromRecordset(&rs);
                    // Each session keeps the connection for later calls such as Reload and
                    // CloseSession.
                    session->m_pConnection = &connection;
                    Add(session.release());
                }
            },
            error))
        return 0;
    // Stops at the first session whose station or operator read fails; the sessions after it stay
    // in the list without those reads.
    return Crossbelt(error);
}

int CQORSessionArray::FillByActive(CConnectionDB& connection, CString* error) {
    if (!OpenForQuery(*this, connection, error))
        return 0;
    const auto statement = SessionSql::Active(connection.GetConnection().GetDialect());
    return FillByQuery(statement.sql, statement.params, connection, error);
}

int CQORSessionArray::FillByList(const CStationCodeArray* codes, CConnectionDB& connection,
                                 CString* error) {
    DeleteAll();
    // A null or empty code list gives an empty list and success without touching the database.
    if (!codes || codes->GetSize() == 0)
        return 1;
    if (!OpenForQuery(*this, connection, error))
        return 0;
    const auto statement = SessionSql::ByStations(connection.GetConnection().GetDialect(), *codes);
    return FillByQuery(statement.sql, statement.params, connection, error);
}

int CQORSessionArray::Fill(const SESSIONSELECTOR& selector, CConnectionDB& connection,
                           CString* error) {
    if (!OpenForQuery(*this, connection, error))
        return 0;
    const auto statement = SessionSql::ByFilter(connection.GetConnection().GetDialect(), selector);
    return FillByQuery(statement.sql, statement.params, connection, error);
}

int CQORSessionArray::Crossbelt(CString* error) {
    for (long i = 0; i < GetSize(); ++i)
        if (!GetAt(i)->Crossbelt(error))
            return 0;
    return 1;
}
