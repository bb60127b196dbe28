/*
 * Holds the shared last-ID counter for ranging-data records, starting at zero, and skips archived
 * ranging-data records.
 */
#include "CRangingDataArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CRangingDataArray::LastRangingDataID = 0;

void CRangingDataArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipRecords<CRangingData>(archive, configuration);
}

}  // namespace SCHEME
