#pragma once

// A variant's scaling table, sorted by mark once linked, indexed by ID and by mark.
#include "CCommentCreater.h"
#include "CScalingData.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

namespace SCHEME {

class QOR_DAT_API CScalingDataArray : public _smart_array_t<CScalingData> {
public:
    /// The greatest scaling entry ID seen.
    static long LastScalingDataID;

    NumberIndex GetIdMap() const { return m_idMap; }
    NumberIndex GetMarkMap() const { return m_markMap; }
    _smart_ptr_t<CScalingData> GetByID(const long& id) const;
    _smart_ptr_t<CScalingData> GetByMark(const long& mark) const;

    /// Links every entry to the variant; at the first that fails, 0 with this array's line in
    /// front of its reason and nothing sorted. Otherwise sorts and rebuilds both indexes.
    template <class Scheme, class Variant>
    int InitScalingDataArray(const Scheme& scheme, const Variant& variant, CString* err) {
        CCommentCreater comment(err, "CScalingDataArray::InitPointers");
        for (const _smart_ptr_t<CScalingData>& entry : *this) {
            if (entry && !entry->InitScalingData(scheme, variant, err)) {
                comment.AddError("Ошибка инициализации массива данных шкалирования.");
                return 0;
            }
        }
        SortAndIndex();
        return 1;
    }
    /// By mark, ascending (the order of equal marks is not kept). The indexes stay as they are.
    void DoSort();

    /// Reads past a count and that many records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

private:
    void SortAndIndex();

    NumberIndex m_idMap;
    NumberIndex m_markMap;
};

}  // namespace SCHEME
