#include "CSubjectArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CSubjectArray::LastSubjectID = 0;

void CSubjectArray::DoSort() {
    TKeyedArray::DoSort();
    for (const _smart_ptr_t<CSubject>& subject : *this) {
        if (!subject)
            continue;
        subject->GetVariants()->DoSort();
        subject->GetSheets()->DoSort();
        subject->GetRangings()->DoSort();
        subject->GetBorders()->DoSort();
    }
}

void CSubjectArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipRecords<CSubject>(archive, configuration);
}

}  // namespace SCHEME
