#pragma once

// The statements of the conflict commission's rows: kept in SQL Server's words with a `?` for
// each value, and their forms for PostgreSQL (uuid casts, case-free name search, the date
// conversion).
#include "CDbDialect.h"
#include "CString.h"

namespace ExpertStatements {

struct Statements {
    /// The decision's row, or its appeal's; `?` the decision twice.
    const char* decisionData;
    /// Every expert ever entered.
    const char* assignedExperts;
    /// The register's experts; "%s" takes the condition of Search* parts.
    const char* searchExperts;
    /// Condition parts, each with one `?`: names as prefixes, the code as a number.
    const char* searchSurname;
    const char* searchName;
    const char* searchSecondName;
    const char* searchCode;
    /// Rows of an appeal (appeal, region).
    const char* countByAppeal;
    /// Rows of an appeal (region, appeal).
    const char* countByRegion;
    /// region, appeal, name, expert, number, date text "yyyymmdd" or NULL.
    const char* insert;
    /// One row (region, appeal, expert).
    const char* remove;
};

inline const Statements& For(const CDbDialect& dialect) {
    static const Statements sqlServer{
        "SELECT ae.REGION, ae.ExpertName, ae.ExpertID, ae.DecisionNumber, ae.DecisionDate\n"
        "  FROM ac_AppealDecisions as ad\n"
        " INNER JOIN ac_AppealExperts as ae\n"
        "    ON ae.AppealID = ad.DecisionID\n"
        " WHERE ad.DecisionID = ?\n"
        "UNION\n"
        "SELECT ae.REGION, ae.ExpertName, ae.ExpertID, ae.DecisionNumber, ae.DecisionDate\n"
        "  FROM ac_AppealDecisions as ad\n"
        " INNER JOIN ac_AppealExperts as ae\n"
        "    ON ae.AppealID = ad.AppealID\n"
        " WHERE ad.DecisionID = ?",
        "SELECT DISTINCT Region, ExpertName, ExpertID\r\n  FROM ac_AppealExperts",
        "SELECT ExpertID, REGION, Surname, Name, SecondName,\n"
        "       DocumentSeries, DocumentNumber, InConflictCommission, ExpertCode\n"
        "  FROM rbd_Experts\n"
        " WHERE IsDeleted = 0 AND\n"
        "       %s\r\n",
        " Surname like ?",
        " Name like ?",
        " SecondName like ?",
        " ExpertCode = ?",
        "SELECT COUNT(*) FROM ac_AppealExperts WHERE AppealID = ? AND Region = ?",
        "SELECT COUNT(*) FROM ac_AppealExperts\n WHERE REGION = ? AND AppealID = ?",
        "INSERT INTO ac_AppealExperts\n"
        "    (REGION, AppealID, ExpertName, ExpertID, DecisionNumber, DecisionDate)\n"
        "VALUES(?, ?, ?, ?, ?, CONVERT(DATETIME, ?, 112))",
        "DELETE FROM ac_AppealExperts\r\n WHERE Region = ? AND AppealID = ? AND\r\n       ExpertID "
        "= ?",
    };
    static const Statements portable{
        "SELECT ae.REGION, ae.ExpertName, ae.ExpertID, ae.DecisionNumber, ae.DecisionDate"
        " FROM dbo.ac_AppealDecisions AS ad"
        " INNER JOIN dbo.ac_AppealExperts AS ae ON ae.AppealID = ad.DecisionID"
        " WHERE ad.DecisionID = CAST(? AS uuid)"
        " UNION"
        " SELECT ae.REGION, ae.ExpertName, ae.ExpertID, ae.DecisionNumber, ae.DecisionDate"
        " FROM dbo.ac_AppealDecisions AS ad"
        " INNER JOIN dbo.ac_AppealExperts AS ae ON ae.AppealID = ad.AppealID"
        " WHERE ad.DecisionID = CAST(? AS uuid)",
        "SELECT DISTINCT REGION, ExpertName, ExpertID FROM dbo.ac_AppealExperts",
        "SELECT ExpertID, REGION, Surname, Name, SecondName,"
        " DocumentSeries, DocumentNumber, InConflictCommission, ExpertCode"
        " FROM dbo.rbd_Experts WHERE IsDeleted = 0 AND %s",
        " Surname ILIKE ?",
        " Name ILIKE ?",
        " SecondName ILIKE ?",
        " ExpertCode = CAST(? AS numeric)",
        "SELECT COUNT(*) FROM dbo.ac_AppealExperts WHERE AppealID = CAST(? AS uuid) AND REGION = ?",
        "SELECT COUNT(*) FROM dbo.ac_AppealExperts WHERE REGION = ? AND AppealID = CAST(? AS uuid)",
        "INSERT INTO dbo.ac_AppealExperts"
        " (REGION, AppealID, ExpertName, ExpertID, DecisionNumber, DecisionDate)"
        " VALUES (?, CAST(? AS uuid), ?, CAST(? AS uuid), ?, to_timestamp(?, 'YYYYMMDD'))",
        "DELETE FROM dbo.ac_AppealExperts WHERE REGION = ? AND AppealID = CAST(? AS uuid)"
        " AND ExpertID = CAST(? AS uuid)",
    };
    return dialect.AsWrittenOr(sqlServer, portable);
}

}  // namespace ExpertStatements
