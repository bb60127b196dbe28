/*
 * Holds the variants and the shared ID counter; DoSort orders the variants and then each variant's
 * tasks and scalings.
 */
#include "CVariantArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

// Shared by every variant for NextID; it starts at 0.
long CVariantArray::LastVariantID = 0;

void CVariantArray::DoSort() {
    TKeyedArray::DoSort();
    for (const _smart_ptr_t<CVariant>& variant : *this) {
        if (!variant)
            continue;
        variant->GetTasks()->DoSort1();
        variant->GetScalings()->DoSort();
    }
}

void CVariantArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipRecords<CVariant>(archive, configuration);
}

}  // namespace SCHEME
