/*
 * Loads the field table into the array and readies it for lookups. InitPointers resolves every
 * field's codes first and stops at the first failure. Only then does it sort by field ID and
 * rebuild the ID and name indexes, so the indexes match the sorted order.
 */
#include "CFieldArray.h"

#include "ModelTables.h"
#include "element/ElementRecord.h"

namespace SCHEME {

int CFieldArray::LoadDB(const long& schemeType, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CFieldArray::LoadDB");
    return QorDat::Internal::LoadTable<CField>(
        *this, schemeType, SchemeType::Sheets, database, "[sc_Fields]",
        "SELECT * FROM sc_Fields ORDER BY FieldID", "Ошибка загрузки данных поля.", comment, error);
}

int CFieldArray::InitPointers(const CScheme&, CString* error) {
    return InitPointers(error);
}

int CFieldArray::InitPointers(CString* error) {
    CCommentCreater comment(error, "CFieldArray::InitPointers");
    for (const _smart_ptr_t<CField>& field : m_elements) {
        // Null entries are skipped rather than treated as failures.
        if (field && !field->InitPointers(error)) {
            comment.AddError("Ошибка инициализации массива полей.");
            return 0;
        }
    }
    DoSort();
    RebuildIndex(m_idMap, &CField::GetFieldID);
    RebuildIndex(m_nameMap, &CField::GetFieldName);
    return 1;
}

void CFieldArray::DoSort() {
    SortElements([](const CField& a, const CField& b) { return a.GetFieldID() < b.GetFieldID(); });
}

}  // namespace SCHEME
