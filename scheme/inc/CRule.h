#pragma once

#include "CArchive.h"
#include "CEnum.h"
#include "CMacroTree.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace SCHEME {

class CScheme;

/// A rule's own values, as the scheme conversion passes them.
struct RULE {
    long RuleID = 0;
    CString RuleName;
    long RuleTypeCode = 0;
    int IsCritical = 0;
    CString RuleText;
};

/// One check of the answer forms, written in the rule language. The rule holds its compiled
/// tree, which the form checks share through GetInterpreter.
class QOR_DAT_API CRule : public _non_copyable_t {
public:
    CRule();
    ~CRule() override;

    /// Empties the values and gives the rule a new empty tree; whoever shares the old tree keeps
    /// it.
    void ClearData();

    /// The rule types, codes 0 to 2.
    static CEnum* GetRuleTypes();

    long GetRuleID() const { return m_values.RuleID; }
    void SetRuleID(const long& id) { m_values.RuleID = id; }
    CString GetRuleName() const { return m_values.RuleName; }
    void SetRuleName(const CString& name) { m_values.RuleName = name; }
    long GetRuleTypeCode() const { return m_values.RuleTypeCode; }
    void SetRuleTypeCode(const long& code) { m_values.RuleTypeCode = code; }
    int GetIsCritical() const { return m_values.IsCritical; }
    void SetIsCritical(const int& flag) { m_values.IsCritical = flag; }
    CString GetRuleText() const { return m_values.RuleText; }
    /// The tree is rebuilt from the new text only by InitPointers.
    void SetRuleText(const CString& text) { m_values.RuleText = text; }
    /// The type's table entry once the pointers are set up; null before.
    const CEnum::CItem* GetRuleType() const { return m_RuleType; }
    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// The rule's tree itself (not a copy), shared with the caller.
    _smart_ptr_t<MACRO::CMacroTree> GetInterpreter() const { return m_Interpreter; }

    /// The rule's name.
    CString ToString() const;

    /// Takes the record's five values; the resolved type is cleared, the tree stays.
    CRule& operator=(const RULE& record);
    operator RULE() const;
    /// A new shared rule with the record's values; ID 0 takes the next free ID.
    static _smart_ptr_t<CRule> Create(const RULE& record);
    /// The next rule ID (one above the highest seen or given out).
    static long NextID();

    /// Reads one row from `column` on (five columns) and moves `column` past it; `isNull` tells
    /// whether the ID column was empty (nothing else is then read). A rule text stored in its
    /// XML wrapper is unwrapped.
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);
    int InsertDB(CDatabase& database, CString* error) const;
    /// Writes the row with this rule's ID.
    int UpdateDB(CDatabase& database, CString* error) const;
    int DeleteDB(CDatabase& database, CString* error) const;
    /// Finds the type in its table and builds the tree from the rule text; 0 with a message for
    /// an unknown type or a text that does not compile.
    int InitPointers(const CScheme& scheme, CString* error);
    int InitPointers(CString* error);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CRule& rule);

private:
    RULE m_values;  // the five values of the record
    _smart_ptr_t<MACRO::CMacroTree> m_Interpreter;
    const CEnum::CItem* m_RuleType = nullptr;
    int m_IsValid = 1;
    CString m_ErrorMessage;
};

/// The record: ID, name, type code, critical flag (numbers 32 bits each), the rule text as the
/// rule holds it.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CRule& rule);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CRule& rule);

}  // namespace SCHEME
