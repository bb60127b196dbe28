/*
 * Resolves every conformity's references, then sorts the array by database field code and rebuilds
 * the ID and database-field-code indexes from the sorted elements.
 */
#include "CSheetConformityArray.h"

#include "CCommentCreater.h"

namespace SCHEME {

// Null entries are skipped. The first element that fails ends the call with 0, before the sort and
// the index rebuilds.
int CSheetConformityArray::InitPointers(const SheetFinder& findSheet, CString* error) {
    CCommentCreater comment(error, "CSheetConformityArray::InitPointers");
    for (const _smart_ptr_t<CSheetConformity>& conformity : m_elements) {
        if (conformity && !conformity->InitPointers(findSheet, error)) {
            comment.AddError("Ошибка инициализации массива соответствий полей.");
            return 0;
        }
    }
    DoSort();
    RebuildIndex(m_idMap, &CSheetConformity::GetSheetConformityID);
    RebuildIndex(m_databaseFieldMap, &CSheetConformity::GetDatabaseFieldCode);
    return 1;
}

void CSheetConformityArray::DoSort() {
    SortElements([](const CSheetConformity& a, const CSheetConformity& b) {
        return a.GetDatabaseFieldCode() < b.GetDatabaseFieldCode();
    });
}

}  // namespace SCHEME
