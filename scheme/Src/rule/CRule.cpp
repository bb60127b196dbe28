/*
 * Keeps one rule record, the RULE values, and gives it three uses: rows of sc_Rules read,
 * inserted, updated and deleted by RuleID; archive records read and written in the same five-field
 * order; and a resolved form. Values can arrive by LoadDB, by assignment from a RULE, or from an
 * archive. After any of these, InitPointers must run to look the type code up in the fixed type
 * table and build the macro tree from the rule text; until then the type pointer is null.
 * CRuleArray::LastRuleID is a shared high-water mark that loads and reads raise, and NextID hands
 * out the ID above it.
 */
#include "CRule.h"

#include "CMacroTree.h"
#include "CRuleArray.h"
#include "Recordset.h"
#include "element/ElementRecord.h"
#include "rule/RuleText.h"

namespace SCHEME {

// High-water mark of rule IDs seen by LoadDB and archive reads. It starts at 0, so the first ID
// NextID gives in a fresh process is 1.
long CRuleArray::LastRuleID = 0;

CRule::CRule() {
    // Starts from the same state ClearData gives, including a fresh macro tree, so the interpreter
    // pointer is never null.
    ClearData();
}

CRule::~CRule() = default;

void CRule::ClearData() {
    // Back to a default RULE; the type pointer, which pointed into the type table for the old
    // code, is dropped with it.
    m_values = RULE();
    m_RuleType = nullptr;
    // A new tree, not the old one emptied: a form check may still be running the old one.
    m_Interpreter = _smart_ptr_t<MACRO::CMacroTree>(new MACRO::CMacroTree);
}

CEnum* CRule::GetRuleTypes() {
    // Built once, on the first call, and shared by every rule; codes 0, 1 and 2 are the only ones
    // InitPointers accepts.
    static CEnum types = CEnum::CItem(0, "Правило проверки") | CEnum::CItem(1, "Скрипт проверки") |
                         CEnum::CItem(2, "Автовыполняемое правило");
    return &types;
}

CString CRule::ToString() const {
    return m_values.RuleName;
}

CRule& CRule::operator=(const RULE& record) {
    m_values = record;
    // The new values may carry another type code, so the resolved type is dropped; the macro tree
    // keeps the old text until InitPointers rebuilds it.
    m_RuleType = nullptr;
    return *this;
}

CRule::operator RULE() const {
    return m_values;
}

_smart_ptr_t<CRule> CRule::Create(const RULE& record) {
    _smart_ptr_t<CRule> rule(new CRule);
    *rule = record;
    // A record without an ID gets the next one: with LastRuleID at 41 it becomes 42 and the mark
    // moves to 42. A nonzero ID is kept as given, and Create does not raise the mark for it.
    if (rule->m_values.RuleID == 0)
        rule->m_values.RuleID = NextID();
    return rule;
}

long CRule::NextID() {
    return ++CRuleArray::LastRuleID;
}

int CRule::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CRule::LoadDB");
    const short first = short(column);
    // The five columns are claimed before reading, so the caller's column moves past them even
    // when the ID is null or a read throws. With column 3 the fields come from 3 to 7 and column
    // is left at 8.
    column += 5;
    return QorDat::Internal::Guarded(comment, [&] {
        // A null RuleID marks the whole row as null, and the other four fields are not read.
        isNull = !Recordset::GetFieldValue(recordset, first, m_values.RuleID);
        if (!isNull) {
            Recordset::GetFieldValue(recordset, short(first + 1), m_values.RuleName);
            Recordset::GetFieldValue(recordset, short(first + 2), m_values.RuleTypeCode);
            Recordset::GetFieldValue(recordset, short(first + 3), m_values.IsCritical);
            Recordset::GetFieldValue(recordset, short(first + 4), m_values.RuleText);
            // A stored text that is an XML script wrapper is cut down to its macro text; any other
            // text passes through as it is.
            m_values.RuleText = QorDat::Internal::UnwrapRuleText(m_values.RuleText);
        }
        // Keeps the mark at or above every loaded ID, so NextID returns an ID above each of them.
        if (m_values.RuleID > CRuleArray::LastRuleID)
            CRuleArray::LastRuleID = m_values.RuleID;
    });
}

int CRule::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CRule::InsertDB");
    // The parameters bind in the order of the column list.
    return QorDat::Internal::Execute(database,
                                     "INSERT INTO sc_Rules\n"
                                     "  (RuleID, RuleName, RuleTypeCode, IsCritical, RuleText)\n"
                                     "VALUES(?, ?, ?, ?, ?)",
                                     {m_values.RuleID, m_values.RuleName, m_values.RuleTypeCode,
                                      m_values.IsCritical, m_values.RuleText},
                                     comment);
}

int CRule::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CRule::UpdateDB");
    // Six parameters for six placeholders: the same RuleID fills both the SET list and the WHERE
    // clause.
    return QorDat::Internal::Execute(database,
                                     "UPDATE sc_Rules\n"
                                     "   SET RuleID = ?, RuleName = ?, RuleTypeCode = ?,\n"
                                     "       IsCritical = ?, RuleText = ?\n"
                                     " WHERE (RuleID = ?)",
                                     {m_values.RuleID, m_values.RuleName, m_values.RuleTypeCode,
                                      m_values.IsCritical, m_values.RuleText, m_values.RuleID},
                                     comment);
}

int CRule::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CRule::DeleteDB");
    return QorDat::Internal::Execute(database, "DELETE FROM sc_Rules WHERE (RuleID = ?)",
                                     {m_values.RuleID}, comment);
}

int CRule::InitPointers(const CScheme&, CString* error) {
    // The scheme is not needed, because a rule looks up nothing outside its own values and the
    // type table.
    return InitPointers(error);
}

int CRule::InitPointers(CString* error) {
    CCommentCreater comment(error, "CRule::InitPointers");
    // The table throws for a code it lacks: ask first, so the message below is what the user
    // sees.
    const CEnum* types = GetRuleTypes();
    if (!types->Exists(m_values.RuleTypeCode)) {
        CString text;
        text.Format("Неверная ссылка на тип правила (%d) для правила (%d, '%s').",
                    int(m_values.RuleTypeCode), int(m_values.RuleID),
                    m_values.RuleName.GetString());
        // Returns 0 with the type pointer still null and the macro tree untouched.
        comment.CreateComment(text, 0);
        return 0;
    }
    m_RuleType = types->ByCode(m_values.RuleTypeCode);
    // Parses the rule text into the tree made by ClearData. If this fails, the type is already
    // resolved, and the message carries the tree's own error text.
    if (!m_Interpreter->CreateTree(m_values.RuleText)) {
        CString text;
        text.Format("Ошибка инициализации интерпретатора для правила (%d, '%s'):\r\n%s",
                    int(m_values.RuleID), m_values.RuleName.GetString(),
                    m_Interpreter->GetError().GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    return 1;
}

CArchive& operator>>(CArchive& archive, CRule& rule) {
    // ReadRecord is given the rule's validity flag and message, a lambda that reads the fields,
    // and a lambda that builds a context text from a stream position.
    QorDat::Internal::ReadRecord(
        archive, rule.m_IsValid, rule.m_ErrorMessage,
        [&] {
            // The field order must match operator<< below; changing one without the other breaks
            // every file.
            archive >> rule.m_values.RuleID >> rule.m_values.RuleName >>
                rule.m_values.RuleTypeCode >> rule.m_values.IsCritical >> rule.m_values.RuleText;
            if (rule.m_values.RuleID > CRuleArray::LastRuleID)
                CRuleArray::LastRuleID = rule.m_values.RuleID;
        },
        [&](ULONGLONG position, const CString&) {
            CString context;
            // The context shows the position as eight hex digits, the ID read so far and the
            // current high-water mark.
            context.Format("[%08X]: Ошибка при чтении справочного правила (бланка): %d (прд.: %d):",
                           unsigned(position), int(rule.m_values.RuleID),
                           int(CRuleArray::LastRuleID));
            return context;
        });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CRule& rule) {
    // Writes the same five fields in the same order that operator>> reads them.
    return archive << rule.GetRuleID() << rule.GetRuleName() << rule.GetRuleTypeCode()
                   << rule.GetIsCritical() << rule.GetRuleText();
}

}  // namespace SCHEME
