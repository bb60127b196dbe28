#pragma once
// The save statements of the tasks configuration and of the third-check rules, for a VALUES
// list of `?` rows; the subject's ID is the last value. Kept apart so their SQL Server text can
// be checked as it stands.
#include "CDbDialect.h"
#include "CString.h"
#include "QorDatExport.h"

namespace QorDat::Internal {

QOR_DAT_API CString TasksConfigExerciseMerge(const CDbDialect& dialect, const CString& rows);
QOR_DAT_API CString TasksConfigCriterionMerge(const CDbDialect& dialect, const CString& rows);
QOR_DAT_API CString ThirdCheckMerge(const CDbDialect& dialect, const CString& rows);

}  // namespace QorDat::Internal
