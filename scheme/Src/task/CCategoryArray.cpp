/*
 * Keeps a task's categories, the shared category ID counter, and two maps for lookup by ID and by
 * code. InitCategoryArray must run before lookups: it initializes each category, sorts by code and
 * rebuilds both maps.
 */
#include "CCategoryArray.h"

#include "CArchive.h"
#include "CCommentCreater.h"
#include "TaskRecords.h"
#include "CTask.h"

namespace SCHEME {

long CCategoryArray::LastCategoryID = 0;

// A single static empty pointer, so callers that must return a reference always have one.
const _smart_ptr_t<CCategory>& CCategoryArray::GetNullCategory() {
    static const _smart_ptr_t<CCategory> null;
    return null;
}

_smart_ptr_t<CCategory> CCategoryArray::GetByID(const long& id) const {
    return LookUp(m_idMap, id, &CCategory::GetCategoryID);
}

_smart_ptr_t<CCategory> CCategoryArray::GetByCode(const long& code) const {
    return LookUp(m_codeMap, code, &CCategory::GetCategoryCode);
}

int CCategoryArray::InitCategoryArray(const CCheckTypeArray& checkTypes, const CTask& task,
                                      CString* err) {
    CCommentCreater comment(err, "CCategoryArray::InitCategoryArray");
    for (const _smart_ptr_t<CCategory>& category : *this) {
        // Null entries are skipped. The first failing category stops the pass, so the array is not
        // sorted and the maps are not rebuilt.
        if (category && !category->InitCategory(checkTypes, task, err)) {
            comment.AddError("Ошибка инициализации массива категорий.");
            return 0;
        }
    }
    DoSort();
    RebuildIndex(m_idMap, &CCategory::GetCategoryID);
    RebuildIndex(m_codeMap, &CCategory::GetCategoryCode);
    return 1;
}

void CCategoryArray::DoSort() {
    SortElements([](const CCategory& a, const CCategory& b) {
        return a.GetCategoryCode() < b.GetCategoryCode();
    });
}

void CCategoryArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipRecords<CCategory>(archive, configuration);
}

}  // namespace SCHEME
