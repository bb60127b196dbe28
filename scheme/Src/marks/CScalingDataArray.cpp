/*
 * Holds the shared last-ID counter for scaling-data records, starting at zero, and skips archived
 * scaling-data records.
 */
#include "CScalingDataArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CScalingDataArray::LastScalingDataID = 0;

void CScalingDataArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipRecords<CScalingData>(archive, configuration);
}

}  // namespace SCHEME
