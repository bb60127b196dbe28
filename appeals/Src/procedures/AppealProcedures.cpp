// The appeal procedures' calls: SQL Server keeps its call escapes, other servers take the
// dialect's CALL form with the same values in the same order.
#include "AppealProcedures.h"

#include <utility>
#include <vector>

#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "RecordLoading.h"

namespace AppealProcedures {

namespace {

// The stored procedures compare identifiers as text on one server and as uuid on the other;
// upper case suits both.
CDatabaseParam GuidParam(const CGuid& guid) {
    CString text = guid.AsText();
    return CDatabaseParam(text.MakeUpper());
}

}  // namespace

CString ChangeAppealStatement(const CDbDialect& dialect) {
    // The placeholder count given to ExecProcedure has to match the values the caller binds: 8
    // here, 3 for the barcodes and 2 for the cancelled result.
    return dialect.AsWrittenOr(CString("{CALL qorac_ChangeAppeal(?, ?, ?, ?, ?, ?, ?, ?)}"),
                               dialect.ExecProcedure("dbo.qorac_ChangeAppeal", 8));
}

CString CreateAppealBarcodesStatement(const CDbDialect& dialect) {
    return dialect.AsWrittenOr(CString("{CALL dbo.qorac_CreateAppealBarcodes(?, ?, ?)}"),
                               dialect.ExecProcedure("dbo.qorac_CreateAppealBarcodes", 3));
}

CString MarkCancelledResultStatement(const CDbDialect& dialect) {
    // The batch the station keeps for SQL Server, its value list cut to the one row.
    static const CString sqlServer =
        "DECLARE @ht TABLE(RowNum INT, HumanTestID UNIQUEIDENTIFIER, Result INT)\r\n"
        "DECLARE @rn AS INT,\r\n"
        "        @tt UNIQUEIDENTIFIER,\r\n"
        "        @rs INT\r\n"
        "INSERT INTO @ht\r\n"
        "VALUES (1, ?, 1) \r\n"
        "DECLARE cr CURSOR\r\n"
        "    FOR SELECT RowNum, HumanTestID, Result\r\n"
        "          FROM @ht\r\n"
        "    OPEN cr\r\n"
        "    FETCH NEXT FROM cr\r\n"
        "     INTO @rn, @tt, @rs\r\n"
        "    WHILE @@FETCH_STATUS = 0\r\n"
        "    BEGIN\r\n"
        "        UPDATE dbo.ac_Cancellations\r\n"
        "           SET UpdateTime = GETDATE(),\r\n"
        "               ParticipantInfo.modify('replace value of "
        "(/participants_info/participant[@human_test_id eq sql:variable(\"@tt\")\r\n"
        "                                                        and @result ne "
        "sql:variable(\"@rs\")]/@result)[1]\r\n"
        "                                      with sql:variable(\"@rs\")')\r\n"
        "         WHERE CancellationID = ?\r\n"
        "         FETCH NEXT FROM cr\r\n"
        "          INTO @rn, @tt, @rs\r\n"
        "    END\r\n"
        "CLOSE cr\r\n"
        "DEALLOCATE cr";
    // The batch loads the single (1, result, 1) row into @ht and walks it with a cursor, so the
    // loop body runs once. It sets UpdateTime and sets the result attribute to 1 on the
    // participant whose human_test_id matches and whose result is not already 1, in the
    // cancellation row bound to the second placeholder.
    return dialect.AsWrittenOr(sqlServer,
                               dialect.ExecProcedure("dbo.qorac_MarkCancelledResult", 2));
}

int MarkCancelledResult(CDatabase& database, const CGuid& cancellation, const CGuid& result,
                        CString* error) {
    const CDbDialect& dialect = database.GetDialect();
    std::vector<CDatabaseParam> params = {GuidParam(cancellation), GuidParam(result)};
    // The SQL Server batch binds the result first (into @ht) and the cancellation second
    // (CancellationID), so servers other than PostgreSQL get the pair swapped; PostgreSQL's call
    // keeps the cancellation first.
    if (dialect.GetServer() != CDbDialect::PostgreSQL)
        std::swap(params[0], params[1]);
    return QorUseLoad::Execute(database, MarkCancelledResultStatement(dialect), params, error);
}

int ChangeAppeal(CDatabase& database, const ChangeAppealArgs& args, CString* error) {
    // The eight values bind in placeholder order: region, appeal, result, type, declined,
    // condition, comment, remove. Only the two identifiers go through GuidParam, and the return
    // value and error come straight from QorUseLoad::Execute.
    return QorUseLoad::Execute(
        database, ChangeAppealStatement(database.GetDialect()),
        {CDatabaseParam(args.region), GuidParam(args.appeal), GuidParam(args.result),
         CDatabaseParam(args.type), CDatabaseParam(args.declined), CDatabaseParam(args.condition),
         CDatabaseParam(args.comment), CDatabaseParam(args.remove)},
        error);
}

int CreateAppealBarcodes(CDatabase& database, long region, const CGuid& appeal, const CGuid& result,
                         CString* error) {
    // The three values follow the placeholder order region, appeal, result, with both identifiers
    // upper-cased by GuidParam.
    return QorUseLoad::Execute(database, CreateAppealBarcodesStatement(database.GetDialect()),
                               {CDatabaseParam(region), GuidParam(appeal), GuidParam(result)},
                               error);
}

}  // namespace AppealProcedures
