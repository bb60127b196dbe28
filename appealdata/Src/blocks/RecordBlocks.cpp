// Blockers and loggers: their table identifiers and time texts.
#include "CBlockPutter.h"
#include "CLogPutter.h"
#include "CConnectionDB.h"
#include "CQORClient.h"
#include "CRecordset.h"
#include "CTime.h"
#include "RecordLoading.h"

namespace {

constexpr char TimeFormat[] = "%d.%m.%y %H:%M:%S";

}  // namespace

CString CBlockPutter::CTimeGetter::Current() const {
    return CTime::GetCurrentTime().Format(TimeFormat);
}

void CBlockPutter::ClearData(const CString& table) {
    m_TableID = table;
}

CString CLogPutter::CMessageGetter::Format(const CString& message) const {
    return CTime::GetCurrentTime().Format(TimeFormat) + CString(": ") + message;
}

void CLogPutter::ClearData(const CString& table) {
    m_TableID = table;
}

// Blocks are rows of rt_Blocks, one open row per table and record (a unique index guards it);
// giving a block back closes its row. The table identifier travels as a bound key value.
namespace {

using QorUseLoad::Execute;

/// The client's session and the connection it was registered on; 0 with a reason when the
/// client has none.
int SessionOf(const CQORClient& client, CString& session, CDatabase*& database, CString* error) {
    const CQORSession* own = client.GetSession();
    CConnectionDB* connection = own->GetConnection();
    if (!connection || !connection->IsOpen() || own->GetSessionID2().IsNull()) {
        if (error)
            *error = "Сеанс станции не начат.";
        return 0;
    }
    session = own->GetSessionID2().AsText();
    session.MakeUpper();
    database = connection->GetDatabasePtr();
    return 1;
}

}  // namespace

int CBlockPutter::DoBlock(const CQORClient& client, const CGuid& id, long& state, CString* error) {
    CString session;
    CDatabase* database = nullptr;
    if (!SessionOf(client, session, database, error))
        return 0;
    const CString object = id.AsText();
    // A block of a closed session is given back first, so a crashed station holds nothing.
    if (!Execute(*database,
                 "UPDATE dbo.rt_Blocks SET CloseTime = LOCALTIMESTAMP(0) WHERE TableID = ? AND"
                 " ObjectID = CAST(? AS uuid) AND CloseTime IS NULL AND NOT EXISTS (SELECT 1"
                 " FROM dbo.rt_Sessions s WHERE s.SessionID = SessionFK AND"
                 " s.DisconnectTime IS NULL)",
                 {CDatabaseParam(m_TableID), CDatabaseParam(object)}, error))
        return 0;
    // Two stations racing here both pass the check; the unique index refuses the second, which
    // then reads the winner below.
    CString insertError;
    const int inserted = Execute(
        *database,
        "INSERT INTO dbo.rt_Blocks (TableID, ObjectID, SessionFK, BlockTime) SELECT ?,"
        " CAST(? AS uuid), ?, ? WHERE NOT EXISTS (SELECT 1 FROM dbo.rt_Blocks WHERE TableID = ?"
        " AND ObjectID = CAST(? AS uuid) AND CloseTime IS NULL)",
        {CDatabaseParam(m_TableID), CDatabaseParam(object), CDatabaseParam(session),
         CDatabaseParam(CTimeGetter().Current()), CDatabaseParam(m_TableID),
         CDatabaseParam(object)},
        &insertError);
    CString holder;
    bool found = false;
    if (!QorUseLoad::ForEachRow(
            *database,
            "SELECT SessionFK FROM dbo.rt_Blocks WHERE TableID = ? AND ObjectID = CAST(? AS uuid)"
            " AND CloseTime IS NULL",
            {CDatabaseParam(m_TableID), CDatabaseParam(object)},
            [&](CRecordset& rs) {
                rs.GetFieldValue(short(0), holder);
                found = true;
                return true;
            },
            error))
        return 0;
    if (!found) {
        if (error)
            *error = inserted ? CString("Блокировка не установлена.") : insertError;
        return 0;
    }
    holder.MakeUpper();
    state = holder == session ? 1 : 2;
    return 1;
}

int CBlockPutter::UndoBlock(const CQORClient& client, const CGuid& id, CString* error) {
    CString session;
    CDatabase* database = nullptr;
    if (!SessionOf(client, session, database, error))
        return 0;
    return Execute(
        *database,
        "UPDATE dbo.rt_Blocks SET CloseTime = LOCALTIMESTAMP(0) WHERE TableID = ? AND"
        " ObjectID = CAST(? AS uuid) AND SessionFK = ? AND CloseTime IS NULL",
        {CDatabaseParam(m_TableID), CDatabaseParam(id.AsText()), CDatabaseParam(session)}, error);
}

int CBlockPutter::UndoBlocks(const CQORClient& client, CString* error) {
    CString session;
    CDatabase* database = nullptr;
    if (!SessionOf(client, session, database, error))
        return 0;
    return Execute(*database,
                   "UPDATE dbo.rt_Blocks SET CloseTime = LOCALTIMESTAMP(0) WHERE TableID = ? AND"
                   " SessionFK = ? AND CloseTime IS NULL",
                   {CDatabaseParam(m_TableID), CDatabaseParam(session)}, error);
}
