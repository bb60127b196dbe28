#pragma once

// A subject's variants, sorted by code once linked, indexed by ID and by code.
#include "CString.h"
#include "CVariant.h"
#include "QorDatExport.h"
#include "TKeyedArray.h"

namespace SCHEME {

class QOR_DAT_API CVariantArray
    : public TKeyedArray<CVariant, &CVariant::GetVariantID, &CVariant::GetVariantCode> {
public:
    /// The greatest variant ID seen.
    static long LastVariantID;

    NumberIndex GetCodeMap() const { return GetKeyMap(); }
    _smart_ptr_t<CVariant> GetByCode(const long& code) const { return GetByKey(code); }

    /// Links every variant; at the first that fails, 0 with this array's line in front of its
    /// reason and nothing sorted. Otherwise sorts and rebuilds both indexes.
    template <class Scheme>
    int InitVariantArray(const Scheme& scheme, CString* err) {
        if (!LinkEach(err, "CVariantArray::InitPointers", "Ошибка инициализации массива вариантов.",
                      [&](CVariant& variant) { return variant.InitVariant(scheme, err); }))
            return 0;
        DoSort();
        RebuildIndexes();
        return 1;
    }
    /// By code, ascending (the order of equal codes is not kept); then every variant's tasks by
    /// type and number and its scaling entries by mark. The indexes stay as they are.
    void DoSort();

    /// Reads past a count and that many records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);
};

}  // namespace SCHEME
