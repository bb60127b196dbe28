#pragma once

// A subject's 5-point mark table, sorted by mark once linked, indexed by ID and by mark.
#include "CCommentCreater.h"
#include "CMarkBorder.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

namespace SCHEME {

class QOR_DAT_API CMarkBorderArray : public _smart_array_t<CMarkBorder> {
public:
    /// The greatest mark border ID seen.
    static long LastMarkBorderID;

    NumberIndex GetIdMap() const { return m_idMap; }
    NumberIndex GetMarkMap() const { return m_markMap; }
    _smart_ptr_t<CMarkBorder> GetByID(const long& id) const;
    _smart_ptr_t<CMarkBorder> GetByMark(const long& mark) const;

    /// Links every border; at the first that fails, 0 with this array's line in front of its
    /// reason and nothing sorted. Otherwise sorts and rebuilds both indexes.
    template <class Scheme>
    int InitMarkBorderArray(const Scheme& scheme, CString* err) {
        CCommentCreater comment(err, "CMarkBorderArray::InitPointers");
        for (const _smart_ptr_t<CMarkBorder>& border : *this) {
            if (border && !border->InitMarkBorder(scheme, err)) {
                comment.AddError("Ошибка инициализации массива границ оценок.");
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
