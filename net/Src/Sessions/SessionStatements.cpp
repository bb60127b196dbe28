/*
 * Builds Statement values: SQL text with its parameters in marker order. Fixed procedure calls use
 * the ODBC call escape, while table reads take the no-lock form and the row limit from the
 * server's dialect. ByStations and ByFilter assemble their conditions and push each parameter as
 * its marker is written, which keeps the two in step.
 */
#include "SessionStatements.h"

#include "CDbDialect.h"
#include "SESSIONSELECTOR.h"

namespace QorNet::Internal::SessionSql {

namespace {
const char kTable[] = "rt_Sessions";
}  // namespace

Statement StartNewSession(long region, const CString& address, long port, long stationCode,
                          long operatorCode, int readOnly) {
    return {"{CALL qornet_StartNewSession (?, ?, ?, ?, ?, ?)}",
            {CDatabaseParam(region), CDatabaseParam(address), CDatabaseParam(port),
             CDatabaseParam(stationCode), CDatabaseParam(operatorCode), CDatabaseParam(readOnly)}};
}

Statement CloseSession(const CDbDialect& dialect, const CString& guid) {
    return {dialect.ExecProcedure("qornet_CloseSession", 1), {CDatabaseParam(guid)}};
}

Statement GetStationByID(long stationCode) {
    return {"{CALL qornet_GetStationByID (?)}", {CDatabaseParam(stationCode)}};
}

Statement CurrentRegion() {
    return {"SELECT REGION FROM rbd_CurrentRegion", {}};
}

Statement ByID(const CDbDialect& dialect, const CString& guid) {
    return {"SELECT * FROM " + dialect.NoLock(kTable) + " WHERE SessionID = ?",
            {CDatabaseParam(guid)}};
}

Statement Active(const CDbDialect& dialect) {
    return {"SELECT * FROM " + dialect.NoLock(kTable) + " WHERE DisconnectTime IS NULL", {}};
}

Statement ByStations(const CDbDialect& dialect, const CArray<long, long>& codes) {
    Statement statement;
    CString marks;
    // Example: codes 5, 7, 9 give "?, ?, ?" and the parameters 5, 7, 9 in that order.
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        marks += i ? ", ?" : "?";
        statement.params.emplace_back(codes.GetAt(i));
    }
    statement.sql.Format(
        "SELECT *\nFROM %s\nWHERE StationCode IN (%s) AND\n      DisconnectTime IS NULL AND\n"
        "      ReadOnlySession = 0",
        dialect.NoLock(kTable).GetString(), marks.GetString());
    return statement;
}

// Adds a condition only for a set field: a present SessionID, a Region of 0 or more, a non-empty
// address, a non-zero station or operator code. The activity condition is always added, so the
// WHERE clause is never empty. Example: Region 3, OperatorCode 12, IsActive 1 give "WHERE (Region
// = ?) AND (OperatorCode = ?) AND (DisconnectTime IS NULL)" with parameters 3 and 12.
Statement ByFilter(const CDbDialect& dialect, const SESSIONSELECTOR& selector) {
    Statement statement;
    CString where;
    auto add = [&where](const char* condition) {
        where += where.IsEmpty() ? "WHERE " : " AND ";
        where += condition;
    };
    if (selector.SessionID) {
        add("(SessionID = ?)");
        statement.params.emplace_back(selector.SessionID->AsText());
    }
    if (selector.Region >= 0) {
        add("(Region = ?)");
        statement.params.emplace_back(selector.Region);
    }
    if (!selector.IPAddress.IsEmpty()) {
        add("(IPAddress = ?)");
        statement.params.emplace_back(selector.IPAddress);
    }
    // This case writes a fixed code list into the text and binds no parameter.
    if (selector.StationCode == SESSIONSELECTOR::kBlockingStations) {
        add("(StationCode in (17, 101, 102, 103, 106, 107, 112, 113, 115))");
    } else if (selector.StationCode != 0) {
        add("(StationCode = ?)");
        statement.params.emplace_back(selector.StationCode);
    }
    if (selector.OperatorCode != 0) {
        add("(OperatorCode = ?)");
        statement.params.emplace_back(selector.OperatorCode);
    }
    add(selector.IsActive ? "(DisconnectTime IS NULL)" : "(DisconnectTime IS NOT NULL)");
    // The table is named without the dialect's no-lock form, unlike ByID and Active.
    const CString rest = CString("FROM ") + kTable + " " + where;
    // A positive StringAmount caps the rows through the dialect; zero or less returns every
    // matching row.
    if (selector.StringAmount > 0)
        statement.sql = dialect.SelectTop(selector.StringAmount, "*", rest);
    else
        statement.sql = "SELECT  * " + rest;  // the empty limit text keeps its blank
    return statement;
}

Statement PingByID(const CDbDialect& dialect, const CString& guid) {
    return {dialect.SelectTop(1, "*", CString("FROM ") + kTable + " WHERE SessionID = ?"),
            {CDatabaseParam(guid)}};
}

// Each call returns at most one open session with a GUID above `last`, skipping `own`; passing the
// returned GUID back as `last` moves the walk forward.
Statement PingNext(const CDbDialect& dialect, const CString& own, const CString& last) {
    // Ordered, so that the walk by "greater than the last one" meets every session once.
    const CString rest = "\nFROM " + dialect.NoLock(kTable) +
                         "\nWHERE DisconnectTime IS NULL AND\n      SessionID <> ? AND\n"
                         "      SessionID > ?\nORDER BY SessionID";
    return {dialect.SelectTop(1, "*", rest), {CDatabaseParam(own), CDatabaseParam(last)}};
}

// Reads the address and port of every open session, naming the table directly without the dialect.
Statement OpenAddresses() {
    return {"SELECT IPAddress, Port FROM rt_Sessions WHERE DisconnectTime IS NULL", {}};
}

}  // namespace QorNet::Internal::SessionSql
