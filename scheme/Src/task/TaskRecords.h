#pragma once

// What the task, category and check type records share: their place in the scheme file, the
// scheme exception their readers throw, the "#"-separated value lists and the one-row statements.
#include <initializer_list>
#include <vector>

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CException.h"
#include "CDatabaseParam.h"
#include "CString.h"
#include "WinTypes.h"

class CDatabase;

namespace QorDat::Internal {

/// Refuses a count read from the file that is negative or that the bytes left cannot hold, at
/// `smallestRecord` bytes a record, before anything is allocated for it.
void CheckCount(CArchive& archive, LONG count, ULONGLONG smallestRecord);
/// Passes a reader's failure on as a scheme exception and sets `errorMessage` to its cause: a
/// scheme exception from an inner record gets `travellingLine` in front of its context and goes
/// on; any other exception is deleted and replaced by a new scheme exception with its text, the
/// position and `newLine`.
[[noreturn]] void PassOn(CException* cause, ULONGLONG position, const CString& travellingLine,
                         const CString& newLine, CString& errorMessage);

/// The pieces of a value cut at every "#": two in a row give an empty piece, a "#" at the end
/// none after it. An empty value gives no piece, or one empty piece with `emptyGivesOne`.
std::vector<CString> CutAtHashes(const CString& value, bool emptyGivesOne);

/// The exception's text; the exception is deleted.
CString ExceptionText(CException* exception);

/// Reads a run of `count` columns of the current row from `column` with `read(first)`, which
/// returns false when the key column is NULL (isNull then 1). `column` moves past the run
/// whatever happens; a database failure replaces the error text and gives 0.
template <class Read>
int ReadColumns(short& column, short count, int& isNull, CCommentCreater& comment, Read read) {
    const short first = column;
    column = static_cast<short>(first + count);
    isNull = 0;
    try {
        if (!read(first))
            isNull = 1;
    } catch (CException* e) {
        comment.CreateComment(ExceptionText(e), 0);
        return 0;
    }
    return 1;
}

/// Reads past an int32 count and that many records of `Element`.
template <class Element, class Configuration>
void SkipRecords(CArchive& archive, Configuration& configuration) {
    LONG count = 0;
    archive >> count;
    for (LONG i = 0; i < count; ++i)
        Element::SkipLoad(archive, configuration);
}

/// Runs one statement with its values bound; a database failure replaces the error text.
int Execute(CDatabase& database, const char* sql, std::vector<CDatabaseParam> params,
            CCommentCreater& comment);

}  // namespace QorDat::Internal
