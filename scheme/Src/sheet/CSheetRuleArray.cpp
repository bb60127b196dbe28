/*
 * Resolves each sheet rule's sheet and rule, orders the rules by number, names repeats of the same
 * rule, and rebuilds the ID, number and name indexes.
 */
#include "CSheetRuleArray.h"

#include "CCommentCreater.h"
#include "CRule.h"
#include "sheet/OccurrenceNames.h"

namespace SCHEME {

long CSheetRuleArray::LastSheetRuleID = 0;

int CSheetRuleArray::InitPointers(const CSheetArray& sheets, const CRuleArray& rules,
                                  CString* error) {
    CCommentCreater comment(error, "CSheetRuleArray::InitPointers");
    // Null entries are skipped. The first failure returns 0 before sorting, naming or indexing.
    for (const _smart_ptr_t<CSheetRule>& rule : m_elements) {
        if (rule && !rule->InitPointers(sheets, rules, error)) {
            comment.AddError("Ошибка инициализации массива правил бланка.");
            return 0;
        }
    }
    DoSort();
    // The base name comes from the rule, so this step needs every m_Rule resolved above. Two
    // entries with the same RuleFK, whose rule is named "Check", become "Check01" and "Check02" in
    // rule-number order.
    QorDat::Internal::NameOccurrences(
        m_elements, &CSheetRule::GetRuleFK,
        [](const CSheetRule& e) { return e.GetRule()->GetRuleName(); },
        [](CSheetRule& e, const CString& name) { e.m_RuleName = name; });
    RebuildIndex(m_idMap, &CSheetRule::GetSheetRuleID);
    RebuildIndex(m_numberMap, &CSheetRule::GetRuleNumber);
    RebuildIndex(m_nameMap, &CSheetRule::GetRuleName);
    return 1;
}

void CSheetRuleArray::DoSort() {
    SortElements([](const CSheetRule& a, const CSheetRule& b) {
        return a.GetRuleNumber() < b.GetRuleNumber();
    });
}

// Looks up OccurrenceName(name, number): ("Check", 2) gives "Check02", and any number below 2
// gives the bare name.
_smart_ptr_t<CSheetRule> CSheetRuleArray::GetByName(const CString& name, const long& number) const {
    return LookUp(m_nameMap, QorDat::Internal::OccurrenceName(name, number),
                  &CSheetRule::GetRuleName);
}

}  // namespace SCHEME
