/*
 * Owns the shared subject-sheet ID counter and skips an archived array of sheets record by record.
 */
#include "CSubjectSheetArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CSubjectSheetArray::LastSubjectSheetID = 0;

void CSubjectSheetArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipRecords<CSubjectSheet>(archive, configuration);
}

}  // namespace SCHEME
