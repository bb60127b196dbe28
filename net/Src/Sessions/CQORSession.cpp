/*
 * Keeps one client session. StartSession opens the connection, checks station and operator through
 * Crossbelt, reads the region and inserts the session through a procedure that returns its GUID
 * and start time. Reload reads the row back by GUID through FromRecordset and checks station and
 * operator again; CloseSession records the close through a procedure. Every database call after
 * StartSession goes through the stored connection pointer, so that connection must outlive the
 * session. An open session is marked by a disconnect time one year before its connect time.
 */
#include "CQORSession.h"

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CConnectionDB.h"
#include "CDBException.h"
#include "CException.h"
#include "CRecordset.h"
#include "Logging.h"
#include "Notifier.h"
#include "Records/DbReader.h"
#include "Recordset.h"
#include "SessionStatements.h"
#include "UtilErrors.h"

namespace Logging = QorUtilLibrary::Logging;
using QorNet::Internal::ReadRows;
namespace SessionSql = QorNet::Internal::SessionSql;

namespace {

// Name given to the station when its read returns no row, another code or an empty name.
const char kUnknownStation[] = "Неизвестная станция";

/// Runs a statement that returns nothing; its failure text replaces the error text.
int ExecuteBound(CConnectionDB& connection, const QorNet::Internal::Statement& statement,
                 CString* error) {
    try {
        connection.GetConnection().ExecuteSQL(statement.sql, statement.params);
        return 1;
    } catch (CException* e) {
        CCommentCreater(error).CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
}

}  // namespace

CQORSession::CQORSession() : m_sessionGuid(CGuid::GuidEmpty()) {}

// The GUID is copied here and every other field by CopyFrom, including the connection pointer, so
// a copy uses the same connection object as the original.
CQORSession::CQORSession(const CQORSession& other) : m_sessionGuid(other.m_sessionGuid) {
    CopyFrom(other);
}

CQORSession& CQORSession::operator=(const CQORSession& other) {
    if (this != &other) {
        m_sessionGuid = other.m_sessionGuid;
        CopyFrom(other);
    }
    return *this;
}

CQORSession::~CQORSession() = default;

// Shared by copy construction and assignment. The GUID is not copied here, so each caller copies
// it itself.
void CQORSession::CopyFrom(const CQORSession& other) {
    m_nSessionID = other.m_nSessionID;
    m_nRegion = other.m_nRegion;
    m_strIPAddress = other.m_strIPAddress;
    m_nPort = other.m_nPort;
    m_connectTime = other.m_connectTime;
    m_disconnectTime = other.m_disconnectTime;
    m_nStationCode = other.m_nStationCode;
    m_nOperatorCode = other.m_nOperatorCode;
    m_nReadOnly = other.m_nReadOnly;
    m_nStatus = other.m_nStatus;
    m_station = other.m_station;
    m_nActive = other.m_nActive;
    m_operator = other.m_operator;
    m_pConnection = other.m_pConnection;
}

// Same month, day and time with only the year lowered by one; StartSession and FromRecordset use
// it to mark a session that is still open.
CTime CQORSession::YearBefore(const CTime& time) {
    return CTime(time.GetYear() - 1, time.GetMonth(), time.GetDay(), time.GetHour(),
                 time.GetMinute(), time.GetSecond());
}

int CQORSession::StartSession(const CString& address, long port, long operatorCode,
                              long stationCode, int readOnly, CConnectionDB& connection,
                              CString* error) {
    CCommentCreater comment(error, "CQORSession::StartSession");
    CString openError;
    // The open error goes into its own string so it can be prefixed with the method name and a
    // header line.
    if (!connection.OpenEx(&openError)) {
        comment.CreateComment(
            "CQORSession::StartSession\r\nОшибка открытия соединения:\n" + openError, 0);
        return 0;
    }
    // The pointer and both codes must be set before Crossbelt, which reads through m_pConnection
    // and looks up these codes.
    m_pConnection = &connection;
    m_nStationCode = stationCode;
    m_nOperatorCode = operatorCode;
    if (!Crossbelt(error))
        return 0;
    m_strIPAddress = address;
    m_nPort = port;
    m_nReadOnly = readOnly;
    m_nRegion = 0;
    // The region starts at 0 and stays 0 unless the region table holds exactly one row; see
    // GetCurrentRegion.
    if (!GetCurrentRegion(connection, m_nRegion, error)) {
        comment.AddError("CQORSession::StartSession");
        return 0;
    }
    const auto statement = SessionSql::StartNewSession(
        m_nRegion, m_strIPAddress, m_nPort, m_nStationCode, m_nOperatorCode, m_nReadOnly);
    bool added = false;
    // The procedure returns the new GUID in column 0 and the start time in column 1; only the
    // first row is read.
    if (!ReadRows(
            connection, "CQORSession::StartSession", statement.sql, statement.params,
            [&](CRecordset& rs) {
                if (rs.IsEOF())
                    return;
                CGuid guid(CString{});
                DBTimeStamp start;
                Recordset::GetFieldValue(rs, short(0), guid);
                Recordset::GetFieldValue(rs, short(1), start);
                m_sessionGuid = guid;
                m_connectTime = CTime(start.year, start.month, start.day, start.hour, start.minute,
                                      start.second);
                m_disconnectTime = YearBefore(m_connectTime);
                m_nActive = 1;
                added = true;
            },
            error))
        return 0;
    // A statement that opened but returned no rows still counts as success in ReadRows, so the
    // missing row is reported here.
    if (!added) {
        comment.CreateComment("Не получилось добавить сессию в базу!", 0);
        return 0;
    }
    Logging::Trace(Logging::Level::Info, "QorNet", "Src\\QorSession", "CQORSession::StartSession",
                   __LINE__, "Начата работа новой сессии: [%d-%d]: {%s}\r\n", int(m_nStationCode),
                   int(m_nOperatorCode), m_sessionGuid.GetString());
    return 1;
}

int CQORSession::CloseSession(CString* error, bool record) {
    CCommentCreater comment(error, "CQORSession::CloseSession");
    // An inactive session fails whatever `record` says, so closing twice is an error.
    if (!m_nActive) {
        comment.CreateComment("Ошибка в CloseSession: сессия не активна!", 0);
        return 0;
    }
    // Without recording, only the flag is cleared: the database row stays open and the disconnect
    // time keeps its open-session marker.
    if (!record) {
        m_nActive = 0;
        return 1;
    }
    if (!m_pConnection) {
        comment.CreateComment("CQORSession::CloseSession\nНет соединения с базой!", 0);
        return 0;
    }
    if (!m_pConnection->OpenEx(error)) {
        comment.AddError("CQORSession::CloseSession");
        return 0;
    }
    // The time is taken before the statement runs and is stored only when the statement succeeds,
    // so a failed close leaves the session active.
    const CTime now = CTime::GetCurrentTime();
    if (!ExecuteBound(*m_pConnection,
                      SessionSql::CloseSession(m_pConnection->GetConnection().GetDialect(),
                                               m_sessionGuid.AsText()),
                      error))
        return 0;
    m_disconnectTime = now;
    m_nActive = 0;
    return 1;
}

// Reads the station and the operator for the stored codes. A station that is missing, carries
// another code or has no name is replaced by the code with the unknown-station name instead of
// failing; a failed operator read fails the call.
int CQORSession::Crossbelt(CString* error) {
    CCommentCreater comment(error, "CQORSession::Crossbelt");
    if (!m_pConnection) {
        comment.CreateComment("CQORSession::Crossbelt\nНет соединения с базой!", 0);
        return 0;
    }
    if (!m_pConnection->OpenEx(error)) {
        comment.AddError("CQORSession::Crossbelt");
        return 0;
    }
    if (!m_station.ReadByID(*m_pConnection, m_nStationCode, error))
        return 0;
    if (m_station.GetStationCode() != m_nStationCode || m_station.GetStationName().IsEmpty()) {
        m_station.SetStationCode(m_nStationCode);
        m_station.SetStationName(kUnknownStation);
    }
    return m_operator.ReadByID(*m_pConnection, m_nOperatorCode, error);
}

// Reads REGION from the first row, then counts all rows and assigns the region only when there is
// exactly one. Example: two rows return 1 but leave `region` as it was; an empty table returns 0.
// Exception texts are shown in a message box, not written to `error`.
int CQORSession::GetCurrentRegion(CConnectionDB& connection, long& region, CString* error) {
    CCommentCreater comment(error, "CQORSession::GetCurrentRegion");
    const auto statement = SessionSql::CurrentRegion();
    CRecordset rs(connection.GetDatabasePtr());
    try {
        if (!rs.Open(CRecordset::forwardOnly, statement.sql, CRecordset::readOnly)) {
            comment.AddError("Ошибка открытия rbd_CurrentRegion.");
            return 0;
        }
        if (rs.IsEOF()) {
            rs.Close();
            comment.AddError("Таблица текущего региона пуста!");
            return 0;
        }
        long value = 0;
        Recordset::GetFieldValue(rs, CString("REGION"), value);
        int rows = 0;
        // Counting starts at the row already read, so it includes it.
        for (; !rs.IsEOF(); rs.MoveNext())
            ++rows;
        rs.Close();
        if (rows == 1)
            region = value;
        return 1;
    } catch (CException* e) {
        const CString text = UTIL::GetExceptionMessage(e);
        e->Delete();
        rs.Close();
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return 0;
    }
}

// Re-reads this session's row by its GUID, then reloads station and operator; a failure of either
// step puts one prefix in front of the collected error text.
int CQORSession::Reload(CString* error) {
    CCommentCreater comment(error, "CQORSession::Reload");
    if (!m_pConnection) {
        comment.CreateComment("CQORSession::Reload\nНет соединения с базой!", 0);
        return 0;
    }
    if (!m_pConnection->OpenEx(error)) {
        comment.AddError("CQORSession::Reload");
        return 0;
    }
    const auto statement =
        SessionSql::ByID(m_pConnection->GetConnection().GetDialect(), m_sessionGuid.AsText());
    CString readError;
    int read = ReadRows(
        *m_pConnection, "CQORSession::Reload", statement.sql, statement.params,
        [&](CRecordset& rs) {
            // A missing row is thrown as a database exception so that ReadRows's handler builds
            // the message and returns 0.
            if (rs.IsEOF())
                AfxThrowDBException(-1, "Сессия " + m_sessionGuid.AsText() + " не найдена.");
            FromRecordset(&rs, &readError);
        },
        &readError);
    // Crossbelt runs only after a successful read and writes into the same error string.
    if (read)
        read = Crossbelt(&readError);
    if (!read) {
        if (error)
            *error = "Ошибка чтения!" + readError;
        return 0;
    }
    return 1;
}

// Column 0 is the GUID; the other fields are read by column name, and most are reset before their
// reads. A DisconnectTime read that succeeds marks the session closed; otherwise it is active with
// the year-earlier marker.
int CQORSession::FromRecordset(CRecordset* rs, CString*) {
    CGuid guid(CString{});
    Recordset::GetFieldValue(*rs, short(0), guid);
    m_sessionGuid = guid;
    m_nRegion = 0;
    Recordset::GetFieldValue(*rs, CString("REGION"), m_nRegion);
    m_strIPAddress.Empty();
    Recordset::GetFieldValue(*rs, CString("IPAddress"), m_strIPAddress);
    m_nPort = 0;
    Recordset::GetFieldValue(*rs, CString("Port"), m_nPort);
    Recordset::GetFieldValue(*rs, CString("ConnectTime"), m_connectTime);
    CTime disconnect;
    if (Recordset::GetFieldValue(*rs, CString("DisconnectTime"), disconnect)) {
        m_nActive = 0;
        m_disconnectTime = disconnect;
    } else {
        m_nActive = 1;
        m_disconnectTime = YearBefore(m_connectTime);
    }
    // Codes, status and the read-only flag are reset together before their four reads.
    m_nStationCode = m_nOperatorCode = m_nStatus = 0;
    m_nReadOnly = 0;
    Recordset::GetFieldValue(*rs, CString("StationCode"), m_nStationCode);
    Recordset::GetFieldValue(*rs, CString("OperatorCode"), m_nOperatorCode);
    Recordset::GetFieldValue(*rs, CString("ReadOnlySession"), m_nReadOnly);
    Recordset::GetFieldValue(*rs, CString("Status"), m_nStatus);
    return 1;
}

// The session fields are archived as 32-bit integers in a fixed order, and the operator and then
// the station follow in both directions; the region and m_nSessionID are not archived.
void CQORSession::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_sessionGuid.AsText() << m_strIPAddress << static_cast<int32_t>(m_nPort)
           << m_connectTime << m_disconnectTime << static_cast<int32_t>(m_nStationCode)
           << static_cast<int32_t>(m_nOperatorCode) << static_cast<int32_t>(m_nReadOnly)
           << static_cast<int32_t>(m_nStatus) << static_cast<int32_t>(m_nActive);
    } else {
        CString guid;
        int32_t port, station, op, readOnly, status, active;
        ar >> guid >> m_strIPAddress >> port >> m_connectTime >> m_disconnectTime >> station >>
            op >> readOnly >> status >> active;
        m_sessionGuid = guid;
        m_nPort = port;
        m_nStationCode = station;
        m_nOperatorCode = op;
        m_nReadOnly = readOnly;
        m_nStatus = status;
        m_nActive = active;
    }
    m_operator.Serialize(ar);
    m_station.Serialize(ar);
}
