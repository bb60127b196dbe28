#pragma once

#include "CSheetConformity.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

namespace SCHEME {

class CScheme;

/// The conformities of one sheet, found by ID or by database field code.
class QOR_DAT_API CSheetConformityArray : public _smart_array_t<CSheetConformity> {
public:
    /// The highest conformity ID read or given out; never lowered.
    static long LastSheetConformityID;

    /// Resolves every conformity, then sorts by database field code and rebuilds both indexes;
    /// 0 at the first conformity that does not resolve (nothing sorted then).
    int InitPointers(const SheetFinder& findSheet, CString* error);
    /// The same against the scheme's sheets.
    int InitPointers(const CScheme& scheme, CString* error);
    void DoSort();

    NumberIndex GetIdMap() const { return m_idMap; }
    NumberIndex GetDatabaseFieldMap() const { return m_databaseFieldMap; }
    /// The conformity with the ID, or an empty pointer.
    _smart_ptr_t<CSheetConformity> GetByID(const long& id) const {
        return LookUp(m_idMap, id, &CSheetConformity::GetSheetConformityID);
    }
    /// The conformity of the database field code, or an empty pointer.
    _smart_ptr_t<CSheetConformity> GetByDatabaseField(const long& code) const {
        return LookUp(m_databaseFieldMap, code, &CSheetConformity::GetDatabaseFieldCode);
    }

private:
    NumberIndex m_idMap;
    NumberIndex m_databaseFieldMap;
};

}  // namespace SCHEME
