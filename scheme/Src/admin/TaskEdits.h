#pragma once

// The edits of a subject's task parameters and anchors, its task amounts and its set of
// variants, on the subject's variant array. The subject's members forward here (exported for
// the tests). Each edit checks its arguments, builds its statements and the objects it adds,
// runs the statements in one transaction when the connection is open, and changes memory only
// after that succeeded.
#include <vector>

#include "CString.h"
#include "CVariantArray.h"
#include "QorDatExport.h"

class CDatabase;

namespace QorDat::Internal {

/// What the edits know of the subject beside its variants.
struct SubjectFacts {
    long subjectID = 0;
    long testTypeFK = 0;
    /// The subject's own amounts of task types A to D.
    long taskAmounts[4] = {0, 0, 0, 0};
    /// The subject's text form, for messages.
    CString text;
};

namespace TaskEdits {

QOR_DAT_API int ChangeTaskAnchor(SCHEME::CVariantArray& variants, long taskType, long variantCode,
                                 long taskNumber, long anchorNumber, CDatabase& database,
                                 CString* error);
QOR_DAT_API int ChangeTaskIncorrect(SCHEME::CVariantArray& variants, long taskType,
                                    long variantCode, long taskNumber, int isIncorrect,
                                    CDatabase& database, CString* error);
QOR_DAT_API int ChangeTaskParams(SCHEME::CVariantArray& variants, const CString& subjectText,
                                 long taskType, const std::vector<long>& variantCodes,
                                 const std::vector<long>& taskNumbers, long checkTypeCode,
                                 long numberParam, const CString& stringParam, long categoryCount,
                                 CDatabase& database, CString* error);
QOR_DAT_API int ApplyTaskParams(SCHEME::CVariantArray& variants, const CString& subjectText,
                                long taskType, const std::vector<long>& variantCodes,
                                long sourceVariantCode, CDatabase& database, CString* error);
QOR_DAT_API int ApplyTaskAnchor(SCHEME::CVariantArray& variants, const CString& subjectText,
                                long taskType, const std::vector<long>& variantCodes,
                                long sourceVariantCode, CDatabase& database, CString* error);
/// In memory only: the settings of one type's tasks from the first of `sources` (another
/// subject's variants) to this subject's variant with `variantCode`.
QOR_DAT_API int ApplyTaskParamsFrom(SCHEME::CVariantArray& variants, const CString& subjectText,
                                    long taskType, long variantCode,
                                    const SCHEME::CVariantArray& sources, const CString& sourceText,
                                    CString* error);

/// Sets the amount of one task type in the listed variants (and, with `updateSubject`, the
/// subject's own, which `subject.taskAmounts` then holds).
QOR_DAT_API int ChangeTaskAmount(SCHEME::CVariantArray& variants, SubjectFacts& subject,
                                 long taskType, const std::vector<long>& variantCodes,
                                 int updateSubject, long newAmount, CDatabase& database,
                                 CString* error);
/// Makes the variants exactly the listed codes: the others go, missing ones come with new
/// tasks.
QOR_DAT_API int ChangeVariantRange(SCHEME::CVariantArray& variants, const SubjectFacts& subject,
                                   const std::vector<long>& variantCodes, CDatabase& database,
                                   CString* error);

/// The codes or numbers of a list, each once, in the order they first appear.
QOR_DAT_API std::vector<long> Distinct(const std::vector<long>& numbers);

}  // namespace TaskEdits
}  // namespace QorDat::Internal
