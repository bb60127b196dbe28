#pragma once
// What the element classes of the scheme share: reading one record of the scheme file with the
// reader's error context, running one statement with bound values, and loading a whole table
// into an array.
#include <vector>

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CException.h"
#include "CRecordset.h"
#include "CString.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "_smart_ptr_t.h"
#include "file/ArchivePosition.h"

namespace QorDat::Internal {

/// Turns a framework exception of a record reader into the scheme exception (the caught one is
/// deleted).
[[noreturn]] void ThrowRecordError(CException* cause, ULONGLONG position, const CString& context);

/// Reads one record with `read`; a framework exception from it marks the element invalid with the
/// exception's text and leaves as a scheme exception whose context `context(position, text)`
/// gives.
template <class Read, class Context>
void ReadRecord(CArchive& archive, int& isValid, CString& errorMessage, Read read,
                Context context) {
    const ULONGLONG position = ArchivePosition(archive);
    try {
        read();
        isValid = 1;
    } catch (CException* e) {
        const CString text = UTIL::GetExceptionMessage(e);
        errorMessage = text;
        isValid = 0;
        ThrowRecordError(e, position, context(position, text));
    }
}

/// Runs `body`; a framework exception from it replaces the error text with its own text and
/// gives 0.
template <class Body>
int Guarded(CCommentCreater& comment, Body body) {
    try {
        body();
        return 1;
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
}

/// Runs `body` (statements on `database`) in one transaction where the driver offers one, so
/// that it changes all or nothing. A framework exception rolls back, replaces the error text with
/// its own text and gives 0; so does a failed commit.
template <class Body>
int ExecuteInTransaction(CDatabase& database, CCommentCreater& comment, Body body) {
    bool transaction = false;
    try {
        transaction = database.BeginTrans();
        body();
    } catch (CException* e) {
        if (transaction)
            database.Rollback();
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    if (transaction && !database.CommitTrans()) {
        comment.CreateComment(database.GetTransactionError(), 0);
        return 0;
    }
    return 1;
}

/// Runs one statement with its values bound to the `?` markers; 0 with the driver's text in place
/// of the error text.
int Execute(CDatabase& database, const char* sql, const std::vector<CDatabaseParam>& params,
            CCommentCreater& comment);

/// Reads every row of a table as one `Element` each (through its LoadDB) and hands each to
/// `take`. `elementError` goes in front of a failing element's text.
template <class Element, class Take>
int LoadRows(CDatabase& database, const char* table, const char* sql, const char* elementError,
             Take take, CCommentCreater& comment, CString* error) {
    CRecordset recordset(&database);
    if (!UTIL::OpenTable(&recordset, table, CRecordset::forwardOnly, sql, CRecordset::readOnly,
                         error)) {
        comment.CreateComment("", 1);
        return 0;
    }
    try {
        while (!recordset.IsEOF()) {
            _smart_ptr_t<Element> element(new Element);
            long column = 0;
            int isNull = 0;
            if (!element->LoadDB(column, recordset, isNull, error)) {
                comment.AddError(elementError);
                return 0;
            }
            take(element);
            recordset.MoveNext();
        }
        recordset.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

/// Loads every row of a table into `array`, one `Element` per row read through its LoadDB, when
/// the scheme holds that kind of data (`schemeType` from `fromType` on); otherwise the array just
/// ends empty. `elementError` goes in front of a failing element's text.
template <class Element, class Array>
int LoadTable(Array& array, const long& schemeType, long fromType, CDatabase& database,
              const char* table, const char* sql, const char* elementError,
              CCommentCreater& comment, CString* error) {
    array.Clear();
    if (schemeType < fromType)
        return 1;
    return LoadRows<Element>(
        database, table, sql, elementError,
        [&array](const _smart_ptr_t<Element>& element) { array.Add(element); }, comment, error);
}

}  // namespace QorDat::Internal
