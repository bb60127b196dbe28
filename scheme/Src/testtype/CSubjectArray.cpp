#include "CSubjectArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"
#include "testtype/TreeRecords.h"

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
    // The count is unsigned in a test type record: one past the signed range is damage, not an
    // empty array to go on after.
    LONG count = 0;
    archive >> count;
    QorDat::Internal::CheckCount(archive, count, QorDat::Internal::kSmallestSubject);
    for (LONG i = 0; i < count; ++i)
        CSubject::SkipLoad(archive, configuration);
}

}  // namespace SCHEME
