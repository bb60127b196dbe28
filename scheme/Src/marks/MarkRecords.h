#pragma once

// What the mark tables, variants and subject sheets share: the failure of a record reader, the
// guarded one-row statements and row reads, the last-ID counters.
#include <vector>

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CDatabaseParam.h"
#include "CException.h"
#include "CString.h"
#include "WinTypes.h"

class CDatabase;

namespace QorDat::Internal {

/// Ends a record reader that caught `cause` (deleted here): the element's error text becomes the
/// cause's text, its valid flag 0, and a new scheme exception carrying the cause's text, the
/// record's position and `context` is thrown.
[[noreturn]] void ThrowRecordFailure(CException* cause, ULONGLONG position, const CString& context,
                                     CString& errorMessage, int& isValid);

/// Raises a last-ID counter to `id` when it is larger.
inline void RaiseLastID(long& last, long id) {
    if (id > last)
        last = id;
}

/// The value as a database column of three decimals holds it: the nearest double to its
/// three-decimal text, read without regard to the process's locale.
double ThreeDecimals(double value);

/// The exception's text; the exception is deleted.
CString TakeExceptionText(CException* exception);

/// Runs one statement with its values bound; a database failure replaces the error text.
int ExecuteRow(CDatabase& database, const char* sql, const std::vector<CDatabaseParam>& params,
               CCommentCreater& comment);

/// Reads a run of `count` columns of the current row from `column` with `read(first)`, which
/// returns false when the key column is NULL (isNull then 1). `column` moves past the run
/// whatever happens; a database failure replaces the error text and gives 0.
template <class Read>
int ReadRowColumns(long& column, long count, int& isNull, CCommentCreater& comment, Read read) {
    const short first = static_cast<short>(column);
    column += count;
    try {
        isNull = read(first) ? 0 : 1;
    } catch (CException* e) {
        comment.CreateComment(TakeExceptionText(e), 0);
        return 0;
    }
    return 1;
}

/// Reads past an int32 count and that many records of `Element`.
template <class Element, class Configuration>
void SkipElements(CArchive& archive, Configuration& configuration) {
    LONG count = 0;
    archive >> count;
    for (LONG i = 0; i < count; ++i)
        Element::SkipLoad(archive, configuration);
}

}  // namespace QorDat::Internal
