#pragma once

// A subject's 5-point mark table, sorted by mark once linked, indexed by ID and by mark.
#include "CMarkBorder.h"
#include "CString.h"
#include "QorDatExport.h"
#include "TKeyedArray.h"

namespace SCHEME {

class QOR_DAT_API CMarkBorderArray
    : public TKeyedArray<CMarkBorder, &CMarkBorder::GetMarkBorderID, &CMarkBorder::GetMark5> {
public:
    /// The greatest mark border ID seen.
    static long LastMarkBorderID;

    NumberIndex GetMarkMap() const { return GetKeyMap(); }
    _smart_ptr_t<CMarkBorder> GetByMark(const long& key) const { return GetByKey(key); }

    /// Links every entry; at the first that fails, 0 with this array's line in front of its
    /// reason and nothing sorted. Otherwise sorts and rebuilds both indexes.
    template <class Scheme>
    int InitMarkBorderArray(const Scheme& scheme, CString* err) {
        if (!LinkEach(err, "CMarkBorderArray::InitPointers",
                      "Ошибка инициализации массива границ оценок.",
                      [&](CMarkBorder& element) { return element.InitMarkBorder(scheme, err); }))
            return 0;
        DoSort();
        RebuildIndexes();
        return 1;
    }

    /// Reads past a count and that many records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);
};

}  // namespace SCHEME
