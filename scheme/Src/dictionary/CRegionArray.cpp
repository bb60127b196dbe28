/*
 * Holds the regions of sca_Regions. LoadDB clears the array and loads rows only for schemes from
 * SchemeType::Dictionaries on. InitPointers sorts by code and then rebuilds the code index,
 * sorting first so the index matches the final positions.
 */
#include "CRegionArray.h"

#include "ModelTables.h"
#include "element/ElementRecord.h"

namespace SCHEME {

int CRegionArray::LoadDB(const long& schemeType, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CRegionArray::LoadDB");
    return QorDat::Internal::LoadTable<CRegion>(*this, schemeType, SchemeType::Dictionaries,
                                                database, "[sca_Regions]",
                                                "SELECT * FROM sca_Regions ORDER BY RegionCode",
                                                "Ошибка загрузки данных региона.", comment, error);
}

int CRegionArray::InitPointers(const CScheme&, CString* error) {
    return InitPointers(error);
}

int CRegionArray::InitPointers(CString*) {
    DoSort();
    RebuildIndex(m_codeMap, &CRegion::GetRegionCode);
    return 1;
}

void CRegionArray::DoSort() {
    SortElements(
        [](const CRegion& a, const CRegion& b) { return a.GetRegionCode() < b.GetRegionCode(); });
}

}  // namespace SCHEME
