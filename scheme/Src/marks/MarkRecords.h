#pragma once

// What the mark tables, variants and subject sheets add to the element helpers: runs of columns
// read from a joined row, the last-ID counters, decimals as the database keeps them.
#include "CArchive.h"
#include "_smart_ptr_t.h"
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

/// Takes each record read and lets it be.
struct AnyRecord {
    template <class Element>
    void operator()(const Element&) const {}
};

/// Reads an int32 count and that many records into `array`, which counts 8 bytes a record;
/// `check` sees each record once read and may throw to refuse it.
template <class Element, class Array, class Check = AnyRecord>
void ReadElements(CArchive& archive, Array& array, ULONGLONG smallestRecord,
                  Check check = Check()) {
    LONG count = 0;
    archive >> count;
    CheckCount(archive, count, smallestRecord);
    array.SetDataSize(0);
    for (LONG i = 0; i < count; ++i) {
        _smart_ptr_t<Element> element(new Element);
        archive >> *element;
        check(*element);
        const ULONGLONG size = array.GetDataSize();
        array.Add(element);
        array.SetDataSize(size + 8);
    }
}

/// Writes the array's count and its records.
template <class Array>
void WriteElements(CArchive& archive, const Array& array) {
    LONG count = 0;
    for (const auto& element : array)
        if (element)
            ++count;
    archive << count;
    for (const auto& element : array)
        if (element)
            archive << *element;
}

}  // namespace QorDat::Internal
