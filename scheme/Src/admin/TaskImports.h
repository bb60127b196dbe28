#pragma once

// What the task data imports do with the rows of a '$'-separated file once it is read: every
// row and task number is checked first, then the statements run in one transaction, then memory
// changes (exported for the tests).
#include <vector>

#include "CCommentCreater.h"
#include "CString.h"
#include "CVariantArray.h"
#include "QorDatExport.h"

class CDatabase;

namespace QorDat::Internal::TaskImports {

using Rows = std::vector<std::vector<CString>>;

/// A field read as the C library's atoi reads it (leading blanks, a sign, digits; 0 without
/// any), held to the 32-bit range.
QOR_DAT_API long FieldNumber(const CString& field);

enum class CategoryText { Value, Exception };

/// Rows of variant, category code and one text per task (field task number + 1): the text of that
/// category of each task of the type.
QOR_DAT_API int ImportCategoryTexts(SCHEME::CVariantArray& variants, const Rows& rows,
                                    long taskType, CategoryText which, CDatabase& database,
                                    CCommentCreater& comment);
/// Rows of variant and one number per type-A task (field task number): its number parameter.
QOR_DAT_API int ImportNumberParams(SCHEME::CVariantArray& variants, const Rows& rows,
                                   CDatabase& database, CCommentCreater& comment);
/// Rows of variant and one variant code per task of the type (field task number): the task's
/// author task becomes the task of the same type and number in that variant.
QOR_DAT_API int ImportAuthorTasks(SCHEME::CVariantArray& variants, const Rows& rows, long taskType,
                                  CDatabase& database, CCommentCreater& comment);

/// The check-box file's row check: a known variant and one field per type-A task after it.
QOR_DAT_API int CheckNumberParamRow(const SCHEME::CVariantArray& variants,
                                    const std::vector<CString>& row, CString* error);

/// The summary of a category import that may add variants.
QOR_DAT_API CString AddedVariantsSummary(const CString& addedVariants, const CString& oldVariants,
                                         const CString& subjectName);

}  // namespace QorDat::Internal::TaskImports
