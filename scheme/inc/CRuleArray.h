#pragma once

#include "CRule.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class CScheme;

/// The rules of a scheme, found by ID or by name (case counts).
class QOR_DAT_API CRuleArray : public _smart_array_t<CRule> {
public:
    /// The highest rule ID read or given out; never lowered.
    static long LastRuleID;

    /// Every row of sc_Rules when the scheme holds sheets (contents kind 3 on); the indexes are
    /// rebuilt by InitPointers.
    int LoadDB(const long& schemeType, CDatabase& database, CString* error);
    /// Sets up every rule (type and tree), then sorts by ID and rebuilds both indexes; 0 at the
    /// first rule that fails (nothing sorted then, the later rules keep their trees).
    int InitPointers(const CScheme& scheme, CString* error);
    int InitPointers(CString* error);
    void DoSort();

    NumberIndex GetIdMap() const { return m_idMap; }
    TextIndex GetNameMap() const { return m_nameMap; }
    /// The rule with the ID, or an empty pointer.
    _smart_ptr_t<CRule> GetByID(const long& id) const {
        return LookUp(m_idMap, id, &CRule::GetRuleID);
    }
    /// The rule with the name, or an empty pointer.
    _smart_ptr_t<CRule> GetByName(const CString& name) const {
        return LookUp(m_nameMap, name, &CRule::GetRuleName);
    }

private:
    NumberIndex m_idMap;
    TextIndex m_nameMap;
};

}  // namespace SCHEME
