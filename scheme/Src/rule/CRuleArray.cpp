/*
 * Loads every sc_Rules row into the array in RuleID order through LoadTable. InitPointers then
 * resolves each rule, sorts the array by RuleID and rebuilds the ID and name indexes. The sort and
 * the index rebuild happen only once every rule has initialized.
 */
#include "CRuleArray.h"

#include "ModelTables.h"
#include "element/ElementRecord.h"

namespace SCHEME {

int CRuleArray::LoadDB(const long& schemeType, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CRuleArray::LoadDB");
    return QorDat::Internal::LoadTable<CRule>(*this, schemeType, SchemeType::Sheets, database,
                                              "[sc_Rules]",
                                              "SELECT * FROM sc_Rules ORDER BY RuleID",
                                              "Ошибка загрузки данных правила.", comment, error);
}

int CRuleArray::InitPointers(const CScheme&, CString* error) {
    return InitPointers(error);
}

int CRuleArray::InitPointers(CString* error) {
    CCommentCreater comment(error, "CRuleArray::InitPointers");
    // Null slots are skipped. The first rule that fails stops the loop, leaving the array unsorted
    // and both indexes as they were.
    for (const _smart_ptr_t<CRule>& rule : m_elements) {
        if (rule && !rule->InitPointers(error)) {
            comment.AddError("Ошибка инициализации массива правил.");
            return 0;
        }
    }
    DoSort();
    RebuildIndex(m_idMap, &CRule::GetRuleID);
    RebuildIndex(m_nameMap, &CRule::GetRuleName);
    return 1;
}

void CRuleArray::DoSort() {
    // Ascending RuleID, the same order the LoadDB query uses.
    SortElements([](const CRule& a, const CRule& b) { return a.GetRuleID() < b.GetRuleID(); });
}

}  // namespace SCHEME
