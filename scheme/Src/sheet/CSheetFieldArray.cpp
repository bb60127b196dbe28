/*
 * Resolves each sheet field's sheet and field, orders the fields by number, gives each one a
 * display name, and rebuilds the lookups by ID, number and name. Naming comes after sorting
 * because occurrence numbers follow array order.
 */
#include "CSheetFieldArray.h"

#include "CCommentCreater.h"
#include "CField.h"
#include "sheet/OccurrenceNames.h"

namespace SCHEME {

long CSheetFieldArray::LastSheetFieldID = 0;

int CSheetFieldArray::InitPointers(const CSheetArray& sheets, const CFieldArray& fields,
                                   CString* error) {
    CCommentCreater comment(error, "CSheetFieldArray::InitPointers");
    // Null entries are skipped, and the call stops at the first failure. So naming, which calls
    // GetField() on each element, runs only once every element has its field.
    for (const _smart_ptr_t<CSheetField>& field : m_elements) {
        if (field && !field->InitPointers(sheets, fields, error)) {
            comment.AddError("Ошибка инициализации массива полей бланка.");
            return 0;
        }
    }
    DoSort();
    // Fields that share a FieldFK get their occurrence appended: three named "Answer" become
    // "Answer01", "Answer02" and "Answer03" in field-number order, while a field that appears once
    // stays "Answer".
    QorDat::Internal::NameOccurrences(
        m_elements, &CSheetField::GetFieldFK,
        [](const CSheetField& e) { return e.GetField()->GetFieldName(); },
        [](CSheetField& e, const CString& name) { e.m_FieldName = name; });
    RebuildIndex(m_idMap, &CSheetField::GetSheetFieldID);
    RebuildIndex(m_numberMap, &CSheetField::GetFieldNumber);
    RebuildIndex(m_nameMap, &CSheetField::GetFieldName);
    return 1;
}

void CSheetFieldArray::DoSort() {
    SortElements([](const CSheetField& a, const CSheetField& b) {
        return a.GetFieldNumber() < b.GetFieldNumber();
    });
}

// Builds the key with OccurrenceName, so ("Answer", 3) looks up "Answer03" and any number below 2
// looks up the bare name.
_smart_ptr_t<CSheetField> CSheetFieldArray::GetByName(const CString& name,
                                                      const long& number) const {
    return LookUp(m_nameMap, QorDat::Internal::OccurrenceName(name, number),
                  &CSheetField::GetFieldName);
}

}  // namespace SCHEME
