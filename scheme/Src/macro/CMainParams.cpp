/*
 * Holds the shared state of one rule run: the built-in table and a rule error record made at
 * construction, the variables, and the last error's span and text.
 */
#include "CMainParams.h"

#include "BuiltIns.h"

namespace MACRO {

CMainParams::CMainParams() {
    QorDat::Internal::FillBuiltIns(m_Functions);
    m_RuleError = QorDat::Internal::NewRuleError();
}

CMainParams::~CMainParams() {
    QorDat::Internal::DeleteRuleError(m_RuleError);
}

CVariable* CMainParams::FindVariable(const CString& name) const {
    // Returns the first match, so a variable added again under the same name is never found.
    for (const auto& variable : m_Variables)
        if (variable->GetName() == name)
            return variable.get();
    return nullptr;
}

CVariable* CMainParams::AddVariable(const CString& name, long type) {
    m_Variables.push_back(std::make_unique<CVariable>(name, type));
    return m_Variables.back().get();
}

void CMainParams::SetError(long start, long end, const CString& text) {
    m_ErrorStart = start;
    m_ErrorEnd = end;
    m_Error = text;
}

}  // namespace MACRO
