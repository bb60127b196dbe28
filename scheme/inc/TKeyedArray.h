#pragma once

// An array of scheme elements found by ID and by one more number (a mark, a code): the shape of
// the mark tables, the subject sheets and the variants. The derived array names its look-ups and
// its linking after its element; the indexes are rebuilt only when the whole array is linked, so
// elements added later are found by the scan.
#include <functional>

#include "CCommentCreater.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

template <class T, auto IdOf, auto KeyOf>
class QOR_DAT_API TKeyedArray : public _smart_array_t<T> {
public:
    using typename _smart_array_t<T>::NumberIndex;

    NumberIndex GetIdMap() const { return m_idMap; }
    _smart_ptr_t<T> GetByID(const long& id) const { return this->LookUp(m_idMap, id, IdOf); }

    /// By the second key, ascending (the order of equal keys is not kept). The indexes stay as
    /// they are.
    void DoSort() {
        this->SortElements(
            [](const T& a, const T& b) { return std::invoke(KeyOf, a) < std::invoke(KeyOf, b); });
    }

protected:
    NumberIndex GetKeyMap() const { return m_keyMap; }
    _smart_ptr_t<T> GetByKey(const long& key) const { return this->LookUp(m_keyMap, key, KeyOf); }

    /// Links every element with `link(element)` in array order; at the first that fails, 0 with
    /// `arrayError` in front of its reason, the rest not linked.
    template <class Link>
    int LinkEach(CString* err, const char* scope, const char* arrayError, Link link) {
        CCommentCreater comment(err, scope);
        for (const _smart_ptr_t<T>& element : *this) {
            if (element && !link(*element)) {
                comment.AddError(arrayError);
                return 0;
            }
        }
        return 1;
    }
    /// Both indexes anew from the positions; a key held twice keeps its last position.
    void RebuildIndexes() {
        this->RebuildIndex(m_idMap, IdOf);
        this->RebuildIndex(m_keyMap, KeyOf);
    }

private:
    NumberIndex m_idMap;
    NumberIndex m_keyMap;
};
