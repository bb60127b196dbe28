// A run of a compiled rule on one form. Whatever goes wrong inside a rule ends its run with
// failure here and never reaches the check that runs it.
#include <exception>

#include "BuiltIns.h"
#include "CException.h"
#include "CMacroTree.h"
#include "CRuleError.h"
#include "UtilErrors.h"

namespace QorDat::Internal {

MACRO::CRuleError* NewRuleError() {
    return new MACRO::CRuleError;
}

void DeleteRuleError(MACRO::CRuleError* error) {
    delete error;
}

}  // namespace QorDat::Internal

namespace MACRO {

int CMacroTree::Execute(const CSheetValue* sheet) {
    if (!m_MainParams || !m_MainParams->IsCompiled())
        return 0;
    m_MainParams->SetSheetValue(sheet);
    m_MainParams->GetRuleError()->EmptyData();
    m_MainParams->ResetSteps();
    try {
        return RunNode();
    } catch (const QorDat::Internal::RunFault& fault) {
        m_MainParams->SetErrorText(fault.text);
    } catch (CException* exception) {
        m_MainParams->SetErrorText(UTIL::GetExceptionMessage(exception));
        exception->Delete();
    } catch (const std::exception& exception) {
        m_MainParams->SetErrorText(exception.what());
    }
    return 0;
}

}  // namespace MACRO
