#pragma once

// The statements of the result side in the form SQL Server is sent them, with every value bound
// (exported for the tests).
#include <vector>

#include "CString.h"
#include "QorDatExport.h"
#include "admin/StatementBatch.h"

class CDbDialect;

namespace QorDat::Internal::ResultSql {

/// The sum of the categories given to the listed task numbers of one task type (never NULL).
QOR_DAT_API Statement CategorySum(const CDbDialect& dialect, long taskType,
                                  const std::vector<long>& taskNumbers, const CString& humanTest);
/// The sum of the answers of task type 2: tasks 8 to 11 with mode 0, all of them otherwise.
QOR_DAT_API Statement AnswerSum(int mode, const CString& humanTest);
/// The written primary mark plus the oral one of the same participant and region, when there
/// is one.
QOR_DAT_API Statement LanguageSummary(const CDbDialect& dialect, long oralSubjectCode,
                                      const CString& humanTest);
QOR_DAT_API Statement ABSolvedCount(const CString& humanTest);

}  // namespace QorDat::Internal::ResultSql
