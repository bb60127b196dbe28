#pragma once

#include "CRegion.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class CScheme;

/// The regions of a scheme, found by their code.
class QOR_DAT_API CRegionArray : public _smart_array_t<CRegion> {
public:
    /// Every row of sca_Regions when the scheme holds dictionaries (contents kind 2 on); the
    /// code index is rebuilt by InitPointers.
    int LoadDB(const long& schemeType, CDatabase& database, CString* error);
    /// Sorts by code and rebuilds the code index; always 1.
    int InitPointers(const CScheme& scheme, CString* error);
    int InitPointers(CString* error);
    void DoSort();

    NumberIndex GetCodeMap() const { return m_codeMap; }
    /// The region with the code, or an empty pointer.
    _smart_ptr_t<CRegion> GetByCode(const long& code) const {
        return LookUp(m_codeMap, code, &CRegion::GetRegionCode);
    }

private:
    NumberIndex m_codeMap;
};

}  // namespace SCHEME
