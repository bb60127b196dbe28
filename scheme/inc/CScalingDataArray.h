#pragma once

// A variant's scaling table, sorted by mark once linked, indexed by ID and by mark.
#include "CScalingData.h"
#include "CString.h"
#include "QorDatExport.h"
#include "TKeyedArray.h"

namespace SCHEME {

class QOR_DAT_API CScalingDataArray
    : public TKeyedArray<CScalingData, &CScalingData::GetScalingDataID, &CScalingData::GetMark100> {
public:
    /// The greatest scaling entry ID seen.
    static long LastScalingDataID;

    NumberIndex GetMarkMap() const { return GetKeyMap(); }
    _smart_ptr_t<CScalingData> GetByMark(const long& key) const { return GetByKey(key); }

    /// Links every entry; at the first that fails, 0 with this array's line in front of its
    /// reason and nothing sorted. Otherwise sorts and rebuilds both indexes.
    template <class Scheme, class Variant>
    int InitScalingDataArray(const Scheme& scheme, const Variant& variant, CString* err) {
        if (!LinkEach(err, "CScalingDataArray::InitPointers",
                      "Ошибка инициализации массива данных шкалирования.",
                      [&](CScalingData& element) {
                          return element.InitScalingData(scheme, variant, err);
                      }))
            return 0;
        DoSort();
        RebuildIndexes();
        return 1;
    }

    /// Reads past a count and that many records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);
};

}  // namespace SCHEME
