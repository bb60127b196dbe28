#pragma once

// The statements of the scheme administration edits, in the form SQL Server is sent them, with
// every value bound (exported for the tests).
#include <vector>

#include "CString.h"
#include "QorDatExport.h"
#include "StatementBatch.h"

namespace SCHEME {
class CCategory;
class CTask;
class CVariant;
}  // namespace SCHEME

namespace QorDat::Internal::AdminSql {

QOR_DAT_API Statement TaskAnchor(long anchorNumber, long taskID);
QOR_DAT_API Statement TaskIncorrect(int isIncorrect, long taskID);
/// The short form the anchor copy sends per task.
QOR_DAT_API Statement AppliedAnchor(long anchorNumber, long taskID);

/// The category insert of a parameter change (tabs between its parts).
QOR_DAT_API Statement ChangedCategory(const SCHEME::CCategory& category);
/// The category insert of a parameter copy.
QOR_DAT_API Statement AppliedCategory(const SCHEME::CCategory& category);
QOR_DAT_API Statement RemovedCategory(long categoryID);
/// The check settings of the listed task numbers of one type in one variant; the number list
/// always starts with -1, so it never is empty.
QOR_DAT_API Statement ChangedTaskParams(long checkTypeCode, long numberParam,
                                        const CString& stringParam, long variantID, long taskType,
                                        const std::vector<long>& taskNumbers);
QOR_DAT_API Statement AppliedTaskParams(long checkTypeCode, long numberParam,
                                        const CString& stringParam, long variantID, long taskID);

/// A whole task row.
QOR_DAT_API Statement NewTask(const SCHEME::CTask& task);
/// A category of a new task; `closed` ends it with a semicolon (a task amount change), without
/// one the next statement follows directly (a new variant).
QOR_DAT_API Statement NewCategory(const SCHEME::CCategory& category, bool closed);
/// The categories and the tasks of one type numbered above `amount` in a variant.
QOR_DAT_API void RemoveTasksAbove(StatementBatch& batch, long variantID, long taskType,
                                  long amount);
/// Main numbers strictly between `low` and `high` go down by `step`.
QOR_DAT_API Statement CloseMainNumbers(long step, long variantID, long low, long high);
/// Task amounts live in columns named by the type's letter: TaskAmountA ... TaskAmountD.
QOR_DAT_API Statement VariantTaskAmount(long taskType, long amount, long variantID);
QOR_DAT_API Statement SubjectTaskAmount(long taskType, long amount, long subjectID);
/// A variant with its categories, tasks and scaling data.
QOR_DAT_API void RemoveVariant(StatementBatch& batch, long variantID);
QOR_DAT_API Statement NewVariant(const SCHEME::CVariant& variant);

/// The imports' changes of one category or task.
QOR_DAT_API Statement ImportedCategoryValue(const CString& value, long categoryID);
QOR_DAT_API Statement ImportedExceptionValue(const CString& value, long categoryID);
QOR_DAT_API Statement ImportedNumberParam(long numberParam, long taskID);
QOR_DAT_API Statement ImportedAuthorTask(long authorTaskID, long taskID);

}  // namespace QorDat::Internal::AdminSql
