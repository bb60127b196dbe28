/*
 * Defines the shared mark border ID counter, starting at 0, and skips stored mark border records
 * in an archive.
 */
#include "CMarkBorderArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CMarkBorderArray::LastMarkBorderID = 0;

void CMarkBorderArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipRecords<CMarkBorder>(archive, configuration);
}

}  // namespace SCHEME
