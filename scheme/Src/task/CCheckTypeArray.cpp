/*
 * Holds the scheme's check types. LoadDB fills the array from the sc_CheckTypes table.
 * InitPointers then initialises each entry, sorts the array by check type code and rebuilds the
 * code index. InitFunction prepares each entry's check function from a folder. GetByCode reads the
 * index that InitPointers builds, so InitPointers runs before tasks look up their check types.
 */
#include "CCheckTypeArray.h"

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "model/ModelTrace.h"
#include "element/ElementRecord.h"
#include "UtilTables.h"

namespace SCHEME {

long CCheckTypeArray::LastCheckTypeCode = 0;

_smart_ptr_t<CCheckType> CCheckTypeArray::GetByCode(const long& code) const {
    // Looks the code up through m_codeMap, which InitPointers rebuilds after every sort.
    return LookUp(m_codeMap, code, &CCheckType::GetCheckTypeCode);
}

int CCheckTypeArray::InitPointers(const CScheme&, CString* err) {
    return InitPointers(err);
}

int CCheckTypeArray::InitPointers(CString* err) {
    CCommentCreater comment(err, "CCheckTypeArray::InitPointers");
    for (const _smart_ptr_t<CCheckType>& checkType : *this) {
        // Null entries are skipped. The first entry that fails stops the pass with 0, before the
        // array is sorted or the index rebuilt.
        if (checkType && !checkType->InitPointers(err)) {
            comment.AddError("Ошибка инициализации массива типов проверок.");
            return 0;
        }
    }
    // Sorting comes before rebuilding the index, so the positions the index stores match the
    // sorted order.
    DoSort();
    RebuildIndex(m_codeMap, &CCheckType::GetCheckTypeCode);
    return 1;
}

int CCheckTypeArray::InitFunction(const CString& folder, CString* err) {
    CCommentCreater comment(err, "CCheckTypeArray::InitFunction");
    for (const _smart_ptr_t<CCheckType>& checkType : *this) {
        // Null entries are skipped, and the first check type whose function cannot be set up ends
        // the pass with 0.
        if (checkType && !checkType->InitFunction(folder, err)) {
            comment.AddError("Ошибка инициализации функций проверки.");
            return 0;
        }
    }
    return 1;
}

void CCheckTypeArray::DoSort() {
    SortElements([](const CCheckType& a, const CCheckType& b) {
        return a.GetCheckTypeCode() < b.GetCheckTypeCode();
    });
}

int CCheckTypeArray::LoadDB(const long& contents, CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CCheckTypeArray::LoadDB");
    QOR_DAT_TRACE(Debug, "Загрузка типов проверок.\r\n");
    // Schemes without sheets (contents below 3) hold no check types.
    if (!QorDat::Internal::LoadTable<CCheckType>(
            *this, contents, 3, database, "[sc_CheckTypes]",
            "SELECT * FROM sc_CheckTypes ORDER BY CheckTypeCode", "", comment, err))
        return 0;
    QOR_DAT_TRACE(Debug, "Типов проверок загружено: %lu\r\n", Size());
    return 1;
}

}  // namespace SCHEME
