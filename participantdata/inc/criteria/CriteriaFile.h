#pragma once

// Reading a file of selection criteria, for the participant criteria and for the appeal
// records' selector sets ("Selector.cmp", "Selector.apd").
#include "CCriterionsData.h"
#include "CString.h"
#include "QorUseLoadExport.h"

namespace QorUseLoad {

/// Fills `table` (its file name set to `path`) from the criteria file at `path`. On a missing,
/// unreadable or malformed file, or one naming a predicate the library does not implement, the
/// table is left empty and the result is 0 with "Файл критериев '%s', строка %d: %s" in
/// `error` (line 0 for the file as a whole).
QOR_USELOAD_API int ReadCriterionsFile(const CString& path, CCriterionsData& table, CString* error);

/// The selection condition of a criterion's predicate (over rbd_Participants AS p), from code;
/// null when the library implements no predicate of that name.
QOR_USELOAD_API const char* CriterionCondition(const CString& predicate);

/// Reads a criteria file of the settings folder: the table of `fileName` there, or an empty
/// table with the fault written to the log.
QOR_USELOAD_API CCriterionsData ReadSettingsCriterions(const CString& fileName);

}  // namespace QorUseLoad
