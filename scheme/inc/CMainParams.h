#pragma once

#include <memory>
#include <vector>

#include "CArgument.h"
#include "CFunction.h"
#include "CString.h"
#include "CVariable.h"
#include "QorDatExport.h"

class CSheetValue;

namespace MACRO {

class CRuleError;

/// What all nodes of one compiled rule share: the rule text, its variables, the table of
/// built-ins bound by its calls, the compile error, and the state of a run (the form, the
/// result, the error record the rule writes).
class QOR_DAT_API CMainParams {
public:
    /// Fills the table of built-ins.
    CMainParams();
    ~CMainParams();
    CMainParams(const CMainParams&) = delete;
    CMainParams& operator=(const CMainParams&) = delete;

    CString& GetText() { return m_Text; }
    const CString& GetText() const { return m_Text; }

    /// The variable of that name, or null.
    CVariable* FindVariable(const CString& name) const;
    CVariable* AddVariable(const CString& name, long type);
    const std::vector<std::unique_ptr<CVariable>>& GetVariables() const { return m_Variables; }

    long GetErrorStart() const { return m_ErrorStart; }
    long GetErrorEnd() const { return m_ErrorEnd; }
    const CString& GetError() const { return m_Error; }
    void SetError(long start, long end, const CString& text);
    void SetErrorText(const CString& text) { m_Error = text; }

    const std::vector<std::unique_ptr<CFunction>>& GetFunctions() const { return m_Functions; }

    const CArgument& GetResult() const { return m_Result; }
    CArgument& GetResult() { return m_Result; }
    const CSheetValue* GetSheetValue() const { return m_SheetValue; }
    void SetSheetValue(const CSheetValue* sheet) { m_SheetValue = sheet; }
    /// The error record of the current run: the lines the rule wrote and its field number.
    CRuleError* GetRuleError() const { return m_RuleError; }

    /// Whether the tree compiled and every call is bound, so that it may run.
    bool IsCompiled() const { return m_Compiled; }
    void SetCompiled(bool compiled) { m_Compiled = compiled; }

    /// Counts steps of a run; false once the run has used up its budget.
    bool Step(long steps = 1) {
        m_Steps += steps;
        return m_Steps <= StepBudget;
    }
    void ResetSteps() { m_Steps = 0; }

    /// Node runs one rule may take for one form, so that a loop in a rule cannot hang the check.
    static constexpr long StepBudget = 1000000;

private:
    CString m_Text;
    std::vector<std::unique_ptr<CVariable>> m_Variables;
    long m_ErrorStart = 0;
    long m_ErrorEnd = 0;
    CString m_Error;
    std::vector<std::unique_ptr<CFunction>> m_Functions;
    CArgument m_Result;
    const CSheetValue* m_SheetValue = nullptr;
    CRuleError* m_RuleError = nullptr;  // owned
    long m_Steps = 0;
    bool m_Compiled = false;
};

}  // namespace MACRO
