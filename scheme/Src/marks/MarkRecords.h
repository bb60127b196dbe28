#pragma once

// What the mark tables, variants and subject sheets add to the element helpers: runs of columns
// read from a joined row, the last-ID counters, decimals as the database keeps them.
#include "CArchive.h"
#include "CCommentCreater.h"
#include "WinTypes.h"
#include "element/ElementRecord.h"
#include "task/TaskRecords.h"

namespace QorDat::Internal {

/// Raises a last-ID counter to `id` when it is larger.
inline void RaiseLastID(long& last, long id) {
    if (id > last)
        last = id;
}

/// The value as a database column of three decimals holds it: the nearest double to its
/// three-decimal text, read without regard to the process's locale.
double ThreeDecimals(double value);

/// Reads a run of `count` columns of the current row from `column` with `read(first)`, which
/// returns false when the key column is NULL (isNull then 1). `column` moves past the run
/// whatever happens; a database failure replaces the error text and gives 0.
template <class Read>
int ReadRowColumns(long& column, long count, int& isNull, CCommentCreater& comment, Read read) {
    const short first = static_cast<short>(column);
    column += count;
    return Guarded(comment, [&] { isNull = read(first) ? 0 : 1; });
}

}  // namespace QorDat::Internal
