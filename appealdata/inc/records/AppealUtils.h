#pragma once

// Appeal types and their masks, condition texts, the review wording and the folder of an
// appeal's images; the criteria of the appeal lists. (QorAC)
#include "CCriterionsData.h"
#include "CString.h"
#include "QorACExport.h"

namespace AppealUtils {

enum Types {
    AppealOnResult = 1,
    AppealOnProcedure = 2,
    Recheck = 3,
    RegionalRecheck = 4,
    Composition = 5,
};

/// The mask bit of an appeal type.
QOR_AC_API long ConvertToMask(long type);
/// The condition's text: the recheck table for types 3 and 4, the appeal table otherwise;
/// the code as "%d" when the table has none.
QOR_AC_API CString GetConditionString(long type, long condition);
/// With `isMask` non-zero `value` is a mask and any of the kind's types counts; otherwise a type.
QOR_AC_API bool IsAppeal(long value, int isMask);
QOR_AC_API bool IsRecheck(long value, int isMask);
QOR_AC_API bool IsComposition(long value, int isMask);
/// Rewrites an appeal condition text into the wording of a review.
QOR_AC_API void AppealToComposition(CString* text);
/// The folder of an appeal's images under `imageFolder`: one checked path component per name;
/// with `freeFolder` the appeal's own folder, else subject and person. Empty with a text when a
/// name cannot be a folder name.
QOR_AC_API CString GetImagesPath(const CString& imageFolder, const CString& appealId,
                                 long subjectCode, const CString& surname, const CString& name,
                                 int freeFolder, CString* error);

}  // namespace AppealUtils

namespace AppealSelectorNS {

/// Criterion codes of the appeal lists.
enum CriterionCodes {
    DeclinedByCommittee = 1,
    WithAppendixes = 2,
    WithChangedTasks = 3,
};

/// The criteria set `name` ("Selector.apd" or "Selector.cmp"), one per process.
QOR_AC_API const CCriterionsData& Criterions(const CString& name);

}  // namespace AppealSelectorNS
