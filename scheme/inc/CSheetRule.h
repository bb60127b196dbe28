#pragma once

#include "CArchive.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace SCHEME {

class CScheme;

class CRule;
class CRuleArray;
class CSheet;
class CSheetArray;

/// A sheet rule's own values, as the scheme conversion passes them.
struct SHEETRULE {
    long SheetRuleID = 0;
    long SheetFK = 0;
    long RuleFK = 0;
    long RuleNumber = 0;
};

/// One rule run on the forms of an answer sheet, with its number on the sheet (the forms are
/// checked in number order).
class QOR_DAT_API CSheetRule : public _non_copyable_t {
public:
    CSheetRule();
    ~CSheetRule() override;

    void ClearData();

    long GetSheetRuleID() const { return m_values.SheetRuleID; }
    long GetSheetFK() const { return m_values.SheetFK; }
    long GetRuleFK() const { return m_values.RuleFK; }
    long GetRuleNumber() const { return m_values.RuleNumber; }
    /// The sheet and the rule once the pointers are set up; null before.
    const CSheet* GetSheet() const { return m_Sheet; }
    const CRule* GetRule() const { return m_Rule; }
    /// The rule's name, with its occurrence number ("%02d") when the rule stands on the sheet
    /// more than once; empty until the sheet's rules are set up.
    CString GetRuleName() const { return m_RuleName; }
    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// The display name.
    CString ToString() const;

    /// Takes the record's four values; the resolved pointers and the display name are cleared.
    CSheetRule& operator=(const SHEETRULE& record);
    operator SHEETRULE() const;
    /// A new shared sheet rule with the record's values; ID 0 takes the next free ID.
    static _smart_ptr_t<CSheetRule> Create(const SHEETRULE& record);
    /// The next sheet rule ID (one above the highest seen or given out).
    static long NextID();

    /// Reads one row from `column` on (four columns) and moves `column` past it; `isNull` tells
    /// whether the ID column was empty (nothing else is then read).
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);
    int InsertDB(CDatabase& database, CString* error) const;
    /// Writes the row with this sheet rule's ID.
    int UpdateDB(CDatabase& database, CString* error) const;
    int DeleteDB(CDatabase& database, CString* error) const;
    /// Finds the sheet of SheetFK and the rule of RuleFK; 0 with a message in place of the error
    /// text for either that is missing.
    int InitPointers(const CSheetArray& sheets, const CRuleArray& rules, CString* error);
    /// The same against the scheme's sheets and rules.
    int InitPointers(const CScheme& scheme, CString* error);

    friend class CSheetRuleArray;
    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CSheetRule& rule);

private:
    SHEETRULE m_values;  // the four values of the record
    const CSheet* m_Sheet = nullptr;
    const CRule* m_Rule = nullptr;
    CString m_RuleName;
    int m_IsValid = 1;
    CString m_ErrorMessage;
};

/// The record: the four values in member order, 32 bits each.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CSheetRule& rule);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CSheetRule& rule);

}  // namespace SCHEME
