#include "CSubjectSheetArray.h"

#include "CArchive.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

long CSubjectSheetArray::LastSubjectSheetID = 0;

_smart_ptr_t<CSubjectSheet> CSubjectSheetArray::GetByID(const long& id) const {
    return LookUp(m_idMap, id, &CSubjectSheet::GetSubjectSheetID);
}

_smart_ptr_t<CSubjectSheet> CSubjectSheetArray::GetByCode(const long& code) const {
    return LookUp(m_codeMap, code, &CSubjectSheet::GetSheetCode);
}

void CSubjectSheetArray::DoSort() {
    SortElements([](const CSubjectSheet& a, const CSubjectSheet& b) {
        return a.GetSheetCode() < b.GetSheetCode();
    });
}

void CSubjectSheetArray::SortAndIndex() {
    DoSort();
    RebuildIndex(m_idMap, &CSubjectSheet::GetSubjectSheetID);
    RebuildIndex(m_codeMap, &CSubjectSheet::GetSheetCode);
}

void CSubjectSheetArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipElements<CSubjectSheet>(archive, configuration);
}

}  // namespace SCHEME
