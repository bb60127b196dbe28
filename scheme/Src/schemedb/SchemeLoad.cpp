// The newest stored scheme version loaded into a scheme.
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CDbDialect.h"
#include "CException.h"
#include "CRecordset.h"
#include "CScheme.h"
#include "CSchemeVersion.h"
#include "Logging.h"
#include "QorDatConstants.h"
#include "SchemeGlobal.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "schemedb/VersionStatements.h"

namespace SCHEME::GLOBAL {

// Loads the version row with the highest SchemeVersionID, then the full scheme through
// CSchemeVersion::LoadScheme. It returns 1 on success. Every failure returns 0 with a message,
// including a CException raised by the recordset.
int LoadScheme(CScheme& scheme, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "GLOBAL::LoadScheme");
    try {
        CString columns;
        // Only the first HeaderBytes of the blob are selected here; the full data is fetched again
        // by LoadScheme.
        columns.Format(
            "CAST(SchemeVersionID AS VARCHAR(10)) AS SchemeVersionID,\n"
            "             SchemeVersionDate, SchemeTypeCode, SUBSTRING(SchemeData, 1, %ld) AS "
            "SchemeHeader",
            QorDat::Internal::HeaderBytes);
        CRecordset rs(&database);
        // Ordering on SchemeVersionID descending and taking one row picks the highest version.
        if (!UTIL::OpenTable(
                &rs, "[dat_SchemeVersions]", CRecordset::forwardOnly,
                database.GetDialect().SelectTop(
                    1, columns, "\n  FROM dat_SchemeVersions\n ORDER BY SchemeVersionID DESC"),
                CRecordset::readOnly, error)) {
            comment.CreateComment("", 1);
            return 0;
        }
        // An empty table is reported as possibly still replicating, not as a failed query.
        if (rs.IsEOF()) {
            comment.CreateComment(
                "Нет данных схемы. Возможно, идет репликация.\nПовторите "
                "попытку через несколько минут.",
                0);
            return 0;
        }
        QorUtilLibrary::Logging::LogMemoryInfo(QorDat::ModuleName, __LINE__, "Загрузка схемы\r\n");
        CSchemeVersion version;
        long column = 0;
        int isNull = 0;
        // LoadDB starts at column 0 of this row.
        if (!version.LoadDB(column, rs, isNull, error)) {
            comment.AddError("Не найдено ни одной схемы!");
            return 0;
        }
        // The recordset is closed before LoadScheme goes back to the database.
        rs.Close();
        if (!version.LoadScheme(scheme, database, error)) {
            comment.AddError("Невозможно загрузить схему!");
            return 0;
        }
        QorUtilLibrary::Logging::LogMemoryInfo(QorDat::ModuleName, __LINE__, "Схема загружена\r\n");
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

}  // namespace SCHEME::GLOBAL
