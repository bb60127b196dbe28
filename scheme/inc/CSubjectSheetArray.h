#pragma once

// A subject's answer form kinds, sorted by sheet code once linked, indexed by ID and by code.
#include "CCommentCreater.h"
#include "CString.h"
#include "CSubjectSheet.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

namespace SCHEME {

class QOR_DAT_API CSubjectSheetArray : public _smart_array_t<CSubjectSheet> {
public:
    /// The greatest subject sheet ID seen.
    static long LastSubjectSheetID;

    NumberIndex GetIdMap() const { return m_idMap; }
    NumberIndex GetCodeMap() const { return m_codeMap; }
    _smart_ptr_t<CSubjectSheet> GetByID(const long& id) const;
    _smart_ptr_t<CSubjectSheet> GetByCode(const long& code) const;

    /// Links every subject sheet; at the first that fails, 0 with this array's line in front
    /// of its reason and nothing sorted. Otherwise sorts and rebuilds both indexes.
    template <class Scheme>
    int InitSubjectSheetArray(const Scheme& scheme, CString* err) {
        CCommentCreater comment(err, "CSubjectSheetArray::InitPointers");
        for (const _smart_ptr_t<CSubjectSheet>& sheet : *this) {
            if (sheet && !sheet->InitSubjectSheet(scheme, err)) {
                comment.AddError("Ошибка инициализации массива бланков.");
                return 0;
            }
        }
        SortAndIndex();
        return 1;
    }
    /// By sheet code, ascending (the order of equal codes is not kept). The indexes stay.
    void DoSort();

    /// Reads past a count and that many records.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

private:
    void SortAndIndex();

    NumberIndex m_idMap;
    NumberIndex m_codeMap;
};

}  // namespace SCHEME
