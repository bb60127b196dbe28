/*
 * Links a rule to a sheet under a rule number, and moves that link between the sc_SheetRules
 * table, an archive and memory. The sheet and rule pointers are resolved by InitPointers and the
 * display name is set by CSheetRuleArray. All three are cleared when the values are replaced. IDs
 * come from CSheetRuleArray's shared counter, which NextID increments and loading raises to the
 * highest ID seen.
 */
#include "CSheetRule.h"

#include "CRuleArray.h"
#include "CSheetArray.h"
#include "CSheetRuleArray.h"
#include "Recordset.h"
#include "element/ElementRecord.h"

namespace SCHEME {

CSheetRule::CSheetRule() {
    ClearData();
}

CSheetRule::~CSheetRule() = default;

void CSheetRule::ClearData() {
    m_values = SHEETRULE();
    m_Sheet = nullptr;
    m_Rule = nullptr;
    m_RuleName.Empty();
}

// Empty until CSheetRuleArray::InitPointers has named the rule.
CString CSheetRule::ToString() const {
    return m_RuleName;
}

CSheetRule& CSheetRule::operator=(const SHEETRULE& record) {
    m_values = record;
    m_Sheet = nullptr;
    m_Rule = nullptr;
    m_RuleName.Empty();
    return *this;
}

CSheetRule::operator SHEETRULE() const {
    return m_values;
}

// An ID of 0 takes the next counter value (a counter at 4 gives ID 5); any other ID is kept.
_smart_ptr_t<CSheetRule> CSheetRule::Create(const SHEETRULE& record) {
    _smart_ptr_t<CSheetRule> rule(new CSheetRule);
    *rule = record;
    if (rule->m_values.SheetRuleID == 0)
        rule->m_values.SheetRuleID = NextID();
    return rule;
}

long CSheetRule::NextID() {
    return ++CSheetRuleArray::LastSheetRuleID;
}

// Reads four columns starting at column: ID, SheetFK, RuleFK and RuleNumber. column moves past all
// four before reading, so the caller's next read starts in the right place even on failure.
int CSheetRule::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CSheetRule::LoadDB");
    const short first = short(column);
    column += 4;
    return QorDat::Internal::Guarded(comment, [&] {
        isNull = !Recordset::GetFieldValue(recordset, first, m_values.SheetRuleID);
        if (!isNull) {
            Recordset::GetFieldValue(recordset, short(first + 1), m_values.SheetFK);
            Recordset::GetFieldValue(recordset, short(first + 2), m_values.RuleFK);
            Recordset::GetFieldValue(recordset, short(first + 3), m_values.RuleNumber);
        }
        // Keeps the shared counter at least as large as this ID, so later NextID values do not
        // repeat a loaded one.
        if (m_values.SheetRuleID > CSheetRuleArray::LastSheetRuleID)
            CSheetRuleArray::LastSheetRuleID = m_values.SheetRuleID;
    });
}

int CSheetRule::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheetRule::InsertDB");
    return QorDat::Internal::Execute(
        database,
        "INSERT INTO sc_SheetRules\n"
        "  (SheetRuleID, SheetFK, RuleFK, RuleNumber)\n"
        "VALUES(?, ?, ?, ?)",
        {m_values.SheetRuleID, m_values.SheetFK, m_values.RuleFK, m_values.RuleNumber}, comment);
}

// SheetRuleID is bound twice, for SET and for WHERE: five values for five placeholders.
int CSheetRule::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheetRule::UpdateDB");
    return QorDat::Internal::Execute(database,
                                     "UPDATE sc_SheetRules\n"
                                     "SET SheetRuleID = ?,\n"
                                     "    SheetFK = ?,\n"
                                     "    RuleFK = ?,\n"
                                     "    RuleNumber = ?\n"
                                     "WHERE (SheetRuleID = ?)",
                                     {m_values.SheetRuleID, m_values.SheetFK, m_values.RuleFK,
                                      m_values.RuleNumber, m_values.SheetRuleID},
                                     comment);
}

int CSheetRule::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheetRule::DeleteDB");
    return QorDat::Internal::Execute(database, "DELETE FROM sc_SheetRules WHERE (SheetRuleID = ?)",
                                     {m_values.SheetRuleID}, comment);
}

// Resolves the sheet first, then the rule, and returns 0 at the first unresolved reference with a
// message naming it and this record's ID. The stored pointers are raw and do not own the objects.
int CSheetRule::InitPointers(const CSheetArray& sheets, const CRuleArray& rules, CString* error) {
    CCommentCreater comment(error, "CSheetRule::InitPointers");
    m_Sheet = sheets.GetByID(m_values.SheetFK).get();
    if (!m_Sheet) {
        CString text;
        text.Format("Неверная ссылка на бланк (%d) для правила бланка (%d).", int(m_values.SheetFK),
                    int(m_values.SheetRuleID));
        comment.CreateComment(text, 0);
        return 0;
    }
    m_Rule = rules.GetByID(m_values.RuleFK).get();
    if (!m_Rule) {
        CString text;
        text.Format("Неверная ссылка на правило (%d) для правила бланка (%d).",
                    int(m_values.RuleFK), int(m_values.SheetRuleID));
        comment.CreateComment(text, 0);
        return 0;
    }
    return 1;
}

// Uses the same field order as operator<< and raises the shared counter the way LoadDB does.
CArchive& operator>>(CArchive& archive, CSheetRule& rule) {
    SHEETRULE& v = rule.m_values;
    QorDat::Internal::ReadRecord(
        archive, rule.m_IsValid, rule.m_ErrorMessage,
        [&] {
            archive >> v.SheetRuleID >> v.SheetFK >> v.RuleFK >> v.RuleNumber;
            if (v.SheetRuleID > CSheetRuleArray::LastSheetRuleID)
                CSheetRuleArray::LastSheetRuleID = v.SheetRuleID;
        },
        [&](ULONGLONG position, const CString&) {
            CString context;
            context.Format(
                "[%08X]: Ошибка при чтении правила бланка: %d (прд.: %d):", unsigned(position),
                int(v.SheetRuleID), int(CSheetRuleArray::LastSheetRuleID));
            return context;
        });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CSheetRule& rule) {
    const SHEETRULE v = rule;
    return archive << v.SheetRuleID << v.SheetFK << v.RuleFK << v.RuleNumber;
}

}  // namespace SCHEME
