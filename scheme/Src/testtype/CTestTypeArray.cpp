/*
 * Keeps the test types along with the shared LastTestTypeID counter, sorts them together with each
 * one's subjects, and reads and writes them as an archive element list.
 */
#include "CTestTypeArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CTestTypeArray::LastTestTypeID = 0;

void CTestTypeArray::DoSort() {
    TKeyedArray::DoSort();
    for (const _smart_ptr_t<CTestType>& testType : *this)
        if (testType)
            testType->GetSubjects()->DoSort();
}

CArchive& operator>>(CArchive& archive, CTestTypeArray& array) {
    // Two numbers, four empty texts and an empty subject count.
    QorDat::Internal::ReadElements<CTestType>(archive, array, 16);
    return archive;
}

CArchive& operator<<(CArchive& archive, const CTestTypeArray& array) {
    QorDat::Internal::WriteElements(archive, array);
    return archive;
}

}  // namespace SCHEME
