#include "CRangingDataArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CRangingDataArray::LastRangingDataID = 0;

_smart_ptr_t<CRangingData> CRangingDataArray::GetByID(const long& id) const {
    return LookUp(m_idMap, id, &CRangingData::GetRangingDataID);
}

_smart_ptr_t<CRangingData> CRangingDataArray::GetByMark(const long& mark) const {
    return LookUp(m_markMap, mark, &CRangingData::GetMark100);
}

void CRangingDataArray::DoSort() {
    SortElements([](const CRangingData& a, const CRangingData& b) {
        return a.GetMark100() < b.GetMark100();
    });
}

void CRangingDataArray::SortAndIndex() {
    DoSort();
    RebuildIndex(m_idMap, &CRangingData::GetRangingDataID);
    RebuildIndex(m_markMap, &CRangingData::GetMark100);
}

void CRangingDataArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipElements<CRangingData>(archive, configuration);
}

}  // namespace SCHEME
