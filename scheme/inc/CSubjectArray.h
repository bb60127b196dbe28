#pragma once

// The subjects of one test type, sorted by code once linked, indexed by ID and by code.
#include "CString.h"
#include "CSubject.h"
#include "QorDatExport.h"
#include "TKeyedArray.h"

namespace SCHEME {

class QOR_DAT_API CSubjectArray
    : public TKeyedArray<CSubject, &CSubject::GetSubjectID, &CSubject::GetSubjectCode> {
public:
    /// The greatest subject ID seen.
    static long LastSubjectID;

    NumberIndex GetCodeMap() const { return GetKeyMap(); }
    _smart_ptr_t<CSubject> GetByCode(const long& code) const { return GetByKey(code); }

    /// Links every subject; at the first that fails, 0 with this array's line in front of its
    /// reason, the rest unlinked and nothing sorted. Otherwise sorts and rebuilds both indexes.
    template <class Scheme>
    int InitSubjectArray(const Scheme& scheme, CString* err) {
        if (!LinkEach(err, "CSubjectArray::InitPointers", "Ошибка инициализации массива предметов.",
                      [&](CSubject& subject) { return subject.InitSubject(scheme, err); }))
            return 0;
        DoSort();
        RebuildIndexes();
        return 1;
    }
    /// By code, ascending (the order of equal codes is not kept); then every subject's variants,
    /// subject sheets, ranging entries and mark borders. The indexes stay as they are.
    void DoSort();

    /// Reads past an int32 count and that many subject records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);
};

}  // namespace SCHEME
