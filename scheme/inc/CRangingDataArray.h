#pragma once

// A subject's 100-point ranging table, sorted by mark once linked, indexed by ID and by mark.
#include "CRangingData.h"
#include "CString.h"
#include "QorDatExport.h"
#include "TKeyedArray.h"

namespace SCHEME {

class QOR_DAT_API CRangingDataArray
    : public TKeyedArray<CRangingData, &CRangingData::GetRangingDataID, &CRangingData::GetMark100> {
public:
    /// The greatest ranging entry ID seen.
    static long LastRangingDataID;

    NumberIndex GetMarkMap() const { return GetKeyMap(); }
    _smart_ptr_t<CRangingData> GetByMark(const long& key) const { return GetByKey(key); }

    /// Links every entry; at the first that fails, 0 with this array's line in front of its
    /// reason and nothing sorted. Otherwise sorts and rebuilds both indexes.
    template <class Scheme>
    int InitRangingDataArray(const Scheme& scheme, CString* err) {
        if (!LinkEach(err, "CRangingDataArray::InitPointers",
                      "Ошибка инициализации массива данных ранжирования.",
                      [&](CRangingData& element) { return element.InitRangingData(scheme, err); }))
            return 0;
        DoSort();
        RebuildIndexes();
        return 1;
    }

    /// Reads past a count and that many records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);
};

}  // namespace SCHEME
