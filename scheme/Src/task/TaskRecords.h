#pragma once

// What the task, category and check type records share beyond the element helpers: the category
// list nested in a task record, the "#"-separated value lists and record skipping.
#include <vector>

#include "CArchive.h"
#include "CException.h"
#include "CString.h"
#include "WinTypes.h"

namespace QorDat::Internal {

/// Refuses a count read from the file that is negative or that the bytes left cannot hold, at
/// `smallestRecord` bytes a record, before anything is allocated for it.
void CheckCount(CArchive& archive, LONG count, ULONGLONG smallestRecord);
/// Passes the failure of a record that holds other records on as a scheme exception, setting
/// `errorMessage` to its cause: a scheme exception from an inner record gets `travellingLine` in
/// front of its context and goes on; any other exception is deleted and replaced by a new scheme
/// exception with its text, the position and `newLine`.
[[noreturn]] void PassOn(CException* cause, ULONGLONG position, const CString& travellingLine,
                         const CString& newLine, CString& errorMessage);

/// The pieces of a value cut at every "#": two in a row give an empty piece, a "#" at the end
/// none after it. An empty value gives no piece, or one empty piece with `emptyGivesOne`.
std::vector<CString> CutAtHashes(const CString& value, bool emptyGivesOne);

/// Reads past an int32 count and that many records of `Element`.
template <class Element, class Configuration>
void SkipRecords(CArchive& archive, Configuration& configuration) {
    LONG count = 0;
    archive >> count;
    for (LONG i = 0; i < count; ++i)
        Element::SkipLoad(archive, configuration);
}

}  // namespace QorDat::Internal
