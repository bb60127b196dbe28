#pragma once

#include "CCurator.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class CScheme;

/// The curators of a scheme, found by their code.
class QOR_DAT_API CCuratorArray : public _smart_array_t<CCurator> {
public:
    /// Every row of sca_Curators when the scheme holds dictionaries (contents kind 2 on); the
    /// code index is rebuilt by InitPointers.
    int LoadDB(const long& schemeType, CDatabase& database, CString* error);
    /// Sorts by code and rebuilds the code index; always 1.
    int InitPointers(const CScheme& scheme, CString* error);
    int InitPointers(CString* error);
    void DoSort();

    NumberIndex GetCodeMap() const { return m_codeMap; }
    /// The curator with the code, or an empty pointer.
    _smart_ptr_t<CCurator> GetByCode(const long& code) const {
        return LookUp(m_codeMap, code, &CCurator::GetCuratorCode);
    }

private:
    NumberIndex m_codeMap;
};

}  // namespace SCHEME
