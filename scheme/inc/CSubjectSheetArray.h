#pragma once

// A subject's answer form kinds, sorted by sheet code once linked, indexed by ID and by code.
#include "CSubjectSheet.h"
#include "CString.h"
#include "QorDatExport.h"
#include "TKeyedArray.h"

namespace SCHEME {

class QOR_DAT_API CSubjectSheetArray
    : public TKeyedArray<CSubjectSheet, &CSubjectSheet::GetSubjectSheetID,
                         &CSubjectSheet::GetSheetCode> {
public:
    /// The greatest subject sheet ID seen.
    static long LastSubjectSheetID;

    NumberIndex GetCodeMap() const { return GetKeyMap(); }
    _smart_ptr_t<CSubjectSheet> GetByCode(const long& key) const { return GetByKey(key); }

    /// Links every entry; at the first that fails, 0 with this array's line in front of its
    /// reason and nothing sorted. Otherwise sorts and rebuilds both indexes.
    template <class Scheme>
    int InitSubjectSheetArray(const Scheme& scheme, CString* err) {
        if (!LinkEach(
                err, "CSubjectSheetArray::InitPointers", "Ошибка инициализации массива бланков.",
                [&](CSubjectSheet& element) { return element.InitSubjectSheet(scheme, err); }))
            return 0;
        DoSort();
        RebuildIndexes();
        return 1;
    }

    /// Reads past a count and that many records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);
};

}  // namespace SCHEME
