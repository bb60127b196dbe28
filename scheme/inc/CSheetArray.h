#pragma once

#include "CSheet.h"
#include "CSheetConformity.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class CScheme;

/// The answer sheets of a scheme, found by ID.
class QOR_DAT_API CSheetArray : public _smart_array_t<CSheet> {
public:
    /// The highest sheet ID read or given out; never lowered.
    static long LastSheetID;

    /// Every sheet of sc_Sheets with its fields, rules and conformities when the scheme holds
    /// sheets (contents kind 3 on); the indexes are rebuilt by InitPointers.
    int LoadDB(const long& schemeType, CDatabase& database, CString* error);
    /// Sets up every sheet against the scheme's field kinds and rules, then sorts and rebuilds
    /// the ID index; 0 at the first sheet that fails (nothing sorted then).
    int InitPointers(const CFieldArray& fields, const CRuleArray& rules, CString* error);
    /// The same against the scheme's field kinds and rules.
    int InitPointers(const CScheme& scheme, CString* error);
    /// Sorts the sheets by ID and each sheet's fields, rules and conformities by number and code;
    /// the indexes are left as they are.
    void DoSort();

    NumberIndex GetIdMap() const { return m_idMap; }
    /// The sheet with the ID, or an empty pointer.
    _smart_ptr_t<CSheet> GetByID(const long& id) const {
        return LookUp(m_idMap, id, &CSheet::GetSheetID);
    }
    /// GetByID for the conformities, which hold the sheet they find by address; the finder
    /// refers to this array.
    SheetFinder Finder() const;

protected:
    int _LoadFields(CDatabase& database, CString* error);
    int _LoadRules(CDatabase& database, CString* error);
    int _LoadConformities(CDatabase& database, CString* error);

private:
    NumberIndex m_idMap;
};

}  // namespace SCHEME
