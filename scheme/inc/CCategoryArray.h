#pragma once

// A task's answer categories, sorted by code once linked, so the first is the lowest score.
#include "CCategory.h"
#include "CCheckTypeArray.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

namespace SCHEME {

class CTask;
struct configuration_t;

class QOR_DAT_API CCategoryArray : public _smart_array_t<CCategory> {
public:
    /// The greatest category ID seen.
    static long LastCategoryID;

    /// A category pointer that stays empty.
    static const _smart_ptr_t<CCategory>& GetNullCategory();

    NumberIndex GetIdMap() const { return m_idMap; }
    NumberIndex GetCodeMap() const { return m_codeMap; }
    _smart_ptr_t<CCategory> GetByID(const long& id) const;
    _smart_ptr_t<CCategory> GetByCode(const long& code) const;

    /// Links every category to the task, sorts by code and rebuilds both indexes.
    int InitCategoryArray(const CCheckTypeArray& checkTypes, const CTask& task, CString* err);
    template <class Scheme>
    int InitCategoryArray(const Scheme& scheme, const CTask& task, CString* err) {
        const auto checkTypes = scheme.GetCheckTypes();
        return InitCategoryArray(checkTypes ? *checkTypes : CCheckTypeArray(), task, err);
    }
    /// By code, ascending.
    void DoSort();

    /// Reads past a count and that many category records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

private:
    NumberIndex m_idMap;
    NumberIndex m_codeMap;
};

template <class Scheme>
int CCategory::InitCategory(const Scheme& scheme, const CTask& task, CString* err) {
    const auto checkTypes = scheme.GetCheckTypes();
    return InitCategory(checkTypes ? *checkTypes : CCheckTypeArray(), task, err);
}

}  // namespace SCHEME
