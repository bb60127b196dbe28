#include "CScalingDataArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CScalingDataArray::LastScalingDataID = 0;

_smart_ptr_t<CScalingData> CScalingDataArray::GetByID(const long& id) const {
    return LookUp(m_idMap, id, &CScalingData::GetScalingDataID);
}

_smart_ptr_t<CScalingData> CScalingDataArray::GetByMark(const long& mark) const {
    return LookUp(m_markMap, mark, &CScalingData::GetMark100);
}

void CScalingDataArray::DoSort() {
    SortElements([](const CScalingData& a, const CScalingData& b) {
        return a.GetMark100() < b.GetMark100();
    });
}

void CScalingDataArray::SortAndIndex() {
    DoSort();
    RebuildIndex(m_idMap, &CScalingData::GetScalingDataID);
    RebuildIndex(m_markMap, &CScalingData::GetMark100);
}

void CScalingDataArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipElements<CScalingData>(archive, configuration);
}

}  // namespace SCHEME
