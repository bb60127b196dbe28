/*
 * Holds the departments of sca_Departments, links each one to its region and curator, and keeps an
 * index from code to position.
 */
#include "CDepartmentArray.h"

#include <cstring>

#include "ModelTables.h"
#include "element/ElementRecord.h"

namespace SCHEME {

int CDepartmentArray::LoadDB(const long& schemeType, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CDepartmentArray::LoadDB");
    return QorDat::Internal::LoadTable<CDepartment>(
        *this, schemeType, SchemeType::Dictionaries, database, "[sca_Departments]",
        "SELECT * FROM sca_Departments ORDER BY DepartmentCode",
        "Ошибка загрузки данных представительства.", comment, error);
}

// Stops at the first department that fails to link and returns 0 without sorting or rebuilding the
// index. Null entries are skipped.
int CDepartmentArray::InitPointers(const CRegionArray& regions, const CCuratorArray& curators,
                                   CString* error) {
    CCommentCreater comment(error, "CDepartmentArray::InitPointers");
    for (const _smart_ptr_t<CDepartment>& department : m_elements) {
        if (department && !department->InitPointers(regions, curators, error)) {
            comment.AddError("Ошибка инициализации массива представительств.");
            return 0;
        }
    }
    DoSort();
    RebuildIndex(m_codeMap, &CDepartment::GetDepartmentCode);
    return 1;
}

// Codes are compared byte by byte with strcmp, so "10" sorts before "9".
void CDepartmentArray::DoSort() {
    SortElements([](const CDepartment& a, const CDepartment& b) {
        return std::strcmp(a.GetDepartmentCode().GetString(), b.GetDepartmentCode().GetString()) <
               0;
    });
}

// Appends without sorting, and the index gets the new element's current position directly,
// overwriting any entry for the same code. The curator code stays 0 and both pointers stay null.
// An empty name becomes a default that quotes the code.
int CDepartmentArray::AddNew(long regionCode, CString code, CString name) {
    CDepartment department;
    department.SetRegionCode(regionCode);
    department.SetDepartmentCode(code);
    department.SetDepartmentName(name.IsEmpty() ? "Представительство '" + code + "'" : name);
    Add(CDepartment::Create(department));
    m_codeMap[code] = long(Size() - 1);
    return 1;
}

}  // namespace SCHEME
