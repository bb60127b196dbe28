#pragma once

// The regional register: regions with their areas and schools, loaded as one tree, with the
// region code map. Records of participants and results point into it, so it must outlive them.
#include <unordered_map>
#include <vector>

#include "CDatabaseParam.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "RbdRegion.h"
#include "_smart_array_t.h"
#include "_smart_ptr_t.h"

class CDatabase;

namespace RBD {

class QOR_USELOAD_API CRegionArray : public _smart_array_t<CRegion> {
public:
    using CodeMap = std::unordered_map<long, long>;

    CodeMap GetCodeMap() const { return m_codeMap; }

    /// Builds the tree from the rows of `sql` (from code): region, area and school columns side
    /// by side, areas and schools possibly absent (NULL keys), sorted by region, area code and
    /// school code. On failure the register stays as it was. (QorUseLoad)
    int LoadDB(const CString& sql, CDatabase& database, CString* error);
    /// The same with values bound to the statement's `?` markers.
    int LoadDB(const CString& sql, const std::vector<CDatabaseParam>& params, CDatabase& database,
               CString* error);
    /// The region of that code; empty when none. (QorUseLoad)
    _smart_ptr_t<CRegion> GetByCode(const long& code) const;
    /// The area of a region by its identifier text; empty when none. (QorUseLoad)
    _smart_ptr_t<CArea> GetArea2(const long& region, const CString& areaID) const;
    /// The school of a region by its identifier text, in whichever area; empty when none.
    /// (QorUseLoad)
    _smart_ptr_t<CSchool> GetSchool2(const long& region, const CString& schoolID) const;

private:
    CodeMap m_codeMap;
};

}  // namespace RBD
