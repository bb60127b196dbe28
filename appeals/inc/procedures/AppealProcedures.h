#pragma once

// The server's procedures that move appeals on procedure forward (binding a result and a
// condition to an appeal or deleting it, creating a sent appeal's barcodes) and the one that
// marks a cancelled result in its cancellation. Every value is
// bound; identifiers go as upper-case text.
#include "CDbDialect.h"
#include "CGuid.h"
#include "CString.h"
#include "QorControlACExport.h"

class CDatabase;

namespace AppealProcedures {

/// "{CALL qorac_ChangeAppeal(?, ?, ?, ?, ?, ?, ?, ?)}", or the server's CALL form.
QOR_CONTROLAC_API CString ChangeAppealStatement(const CDbDialect& dialect);
/// "{CALL dbo.qorac_CreateAppealBarcodes(?, ?, ?)}", or the server's CALL form.
QOR_CONTROLAC_API CString CreateAppealBarcodesStatement(const CDbDialect& dialect);

/// The marking of one cancelled result in its cancellation's participant list: on SQL Server
/// the cursor batch over one row of markers (values: the result, then the cancellation), elsewhere
/// qorac_MarkCancelledResult (the cancellation, then the result).
QOR_CONTROLAC_API CString MarkCancelledResultStatement(const CDbDialect& dialect);

/// The values of one qorac_ChangeAppeal call. `remove` 0 binds `result`, `declined` and
/// `condition` to the appeal (a non-empty `comment` replaces its comment); 1 deletes the appeal
/// with its rows. The server refuses an appeal of another region or type, or one past condition
/// 12: "Апелляция %s в состоянии %d не может быть изменена.".
struct ChangeAppealArgs {
    long region = 0;
    CGuid appeal = CGuid::GuidEmpty();
    CGuid result = CGuid::GuidEmpty();
    long type = 0;
    long declined = 0;
    long condition = 0;
    CString comment;
    long remove = 0;
};

/// Runs qorac_ChangeAppeal in the caller's transaction; 0 with the server's text in `error`.
QOR_CONTROLAC_API int ChangeAppeal(CDatabase& database, const ChangeAppealArgs& args,
                                   CString* error);
/// Runs qorac_CreateAppealBarcodes: one barcode row per sheet of the result's complect, unless
/// the appeal has barcodes already. 0 with the server's text in `error`.
QOR_CONTROLAC_API int CreateAppealBarcodes(CDatabase& database, long region, const CGuid& appeal,
                                           const CGuid& result, CString* error);

/// Sets result="1" on the participant of `result` in the cancellation's participant list and
/// stamps its change time, every other character of the list kept; in the caller's transaction.
/// 0 with the server's text in `error` (also for a cancellation that does not list the result).
QOR_CONTROLAC_API int MarkCancelledResult(CDatabase& database, const CGuid& cancellation,
                                          const CGuid& result, CString* error);

}  // namespace AppealProcedures
