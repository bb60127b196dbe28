#include "CMarkBorderArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CMarkBorderArray::LastMarkBorderID = 0;

_smart_ptr_t<CMarkBorder> CMarkBorderArray::GetByID(const long& id) const {
    return LookUp(m_idMap, id, &CMarkBorder::GetMarkBorderID);
}

_smart_ptr_t<CMarkBorder> CMarkBorderArray::GetByMark(const long& mark) const {
    return LookUp(m_markMap, mark, &CMarkBorder::GetMark5);
}

void CMarkBorderArray::DoSort() {
    SortElements(
        [](const CMarkBorder& a, const CMarkBorder& b) { return a.GetMark5() < b.GetMark5(); });
}

void CMarkBorderArray::SortAndIndex() {
    DoSort();
    RebuildIndex(m_idMap, &CMarkBorder::GetMarkBorderID);
    RebuildIndex(m_markMap, &CMarkBorder::GetMark5);
}

void CMarkBorderArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipElements<CMarkBorder>(archive, configuration);
}

}  // namespace SCHEME
