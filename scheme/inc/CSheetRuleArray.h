#pragma once

#include "CSheetRule.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

namespace SCHEME {

class CScheme;

/// The rules of one sheet, found by ID, by number or by display name.
class QOR_DAT_API CSheetRuleArray : public _smart_array_t<CSheetRule> {
public:
    /// The highest sheet rule ID read or given out; never lowered.
    static long LastSheetRuleID;

    /// Resolves every rule, sorts by number, names the rules and rebuilds the three indexes;
    /// 0 at the first rule that does not resolve (nothing sorted or named then).
    int InitPointers(const CSheetArray& sheets, const CRuleArray& rules, CString* error);
    /// The same against the scheme's sheets and rules.
    int InitPointers(const CScheme& scheme, CString* error);
    /// Sorts by ascending RuleNumber; the indexes are left as they are.
    void DoSort();

    NumberIndex GetIdMap() const { return m_idMap; }
    NumberIndex GetNumberMap() const { return m_numberMap; }
    TextIndex GetNameMap() const { return m_nameMap; }
    /// The rule with the ID, or an empty pointer.
    _smart_ptr_t<CSheetRule> GetByID(const long& id) const {
        return LookUp(m_idMap, id, &CSheetRule::GetSheetRuleID);
    }
    /// The rule with the number, or an empty pointer.
    _smart_ptr_t<CSheetRule> GetByNumber(const long& number) const {
        return LookUp(m_numberMap, number, &CSheetRule::GetRuleNumber);
    }
    /// The rule whose display name is `name`, or, for `number` 2 and up, `name` followed by the
    /// number as "%02d"; an empty pointer when none is.
    _smart_ptr_t<CSheetRule> GetByName(const CString& name, const long& number) const;

private:
    NumberIndex m_idMap;
    NumberIndex m_numberMap;
    TextIndex m_nameMap;
};

}  // namespace SCHEME
