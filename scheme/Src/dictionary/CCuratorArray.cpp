/*
 * Holds the curators of sca_Curators. LoadDB clears the array and fills it only for schemes from
 * SchemeType::Dictionaries on. InitPointers sorts by code and then rebuilds the code index, in
 * that order so the index matches the sorted positions.
 */
#include "CCuratorArray.h"

#include "ModelTables.h"
#include "element/ElementRecord.h"

namespace SCHEME {

int CCuratorArray::LoadDB(const long& schemeType, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CCuratorArray::LoadDB");
    return QorDat::Internal::LoadTable<CCurator>(
        *this, schemeType, SchemeType::Dictionaries, database, "[sca_Curators]",
        "SELECT * FROM sca_Curators ORDER BY CuratorCode", "Ошибка загрузки данных куратора.",
        comment, error);
}

int CCuratorArray::InitPointers(const CScheme&, CString* error) {
    return InitPointers(error);
}

int CCuratorArray::InitPointers(CString*) {
    DoSort();
    RebuildIndex(m_codeMap, &CCurator::GetCuratorCode);
    return 1;
}

void CCuratorArray::DoSort() {
    SortElements([](const CCurator& a, const CCurator& b) {
        return a.GetCuratorCode() < b.GetCuratorCode();
    });
}

}  // namespace SCHEME
