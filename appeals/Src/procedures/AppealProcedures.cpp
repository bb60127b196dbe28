// The appeal procedures' calls: SQL Server keeps its call escapes, other servers take the
// dialect's CALL form with the same values in the same order.
#include "AppealProcedures.h"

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
    return dialect.AsWrittenOr(CString("{CALL qorac_ChangeAppeal(?, ?, ?, ?, ?, ?, ?, ?)}"),
                               dialect.ExecProcedure("dbo.qorac_ChangeAppeal", 8));
}

CString CreateAppealBarcodesStatement(const CDbDialect& dialect) {
    return dialect.AsWrittenOr(CString("{CALL dbo.qorac_CreateAppealBarcodes(?, ?, ?)}"),
                               dialect.ExecProcedure("dbo.qorac_CreateAppealBarcodes", 3));
}

int ChangeAppeal(CDatabase& database, const ChangeAppealArgs& args, CString* error) {
    return QorUseLoad::Execute(
        database, ChangeAppealStatement(database.GetDialect()),
        {CDatabaseParam(args.region), GuidParam(args.appeal), GuidParam(args.result),
         CDatabaseParam(args.type), CDatabaseParam(args.declined), CDatabaseParam(args.condition),
         CDatabaseParam(args.comment), CDatabaseParam(args.remove)},
        error);
}

int CreateAppealBarcodes(CDatabase& database, long region, const CGuid& appeal, const CGuid& result,
                         CString* error) {
    return QorUseLoad::Execute(database, CreateAppealBarcodesStatement(database.GetDialect()),
                               {CDatabaseParam(region), GuidParam(appeal), GuidParam(result)},
                               error);
}

}  // namespace AppealProcedures
