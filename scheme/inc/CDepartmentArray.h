#pragma once

#include "CDepartment.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class CScheme;

class CRegionArray;
class CCuratorArray;

/// The departments of a scheme, found by their code text (case counts).
class QOR_DAT_API CDepartmentArray : public _smart_array_t<CDepartment> {
public:
    /// Every row of sca_Departments when the scheme holds dictionaries (contents kind 2 on); the
    /// code index is rebuilt by InitPointers.
    int LoadDB(const long& schemeType, CDatabase& database, CString* error);
    /// Resolves every department's region and curator, then sorts by code and rebuilds the code
    /// index; 0 at the first department that does not resolve (nothing sorted then).
    int InitPointers(const CRegionArray& regions, const CCuratorArray& curators, CString* error);
    /// The same against the scheme's regions and curators.
    int InitPointers(const CScheme& scheme, CString* error);
    void DoSort();

    TextIndex GetCodeMap() const { return m_codeMap; }
    /// The department with the code, or an empty pointer.
    _smart_ptr_t<CDepartment> GetByCode(const CString& code) const {
        return LookUp(m_codeMap, code, &CDepartment::GetDepartmentCode);
    }

    /// Appends a department of the region with the code and name (a made-up name when it is
    /// empty), curator 0, and points the code index at it; always 1.
    int AddNew(long regionCode, CString code, CString name);

private:
    TextIndex m_codeMap;
};

}  // namespace SCHEME
