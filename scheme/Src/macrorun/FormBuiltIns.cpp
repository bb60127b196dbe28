#include "BuiltIns.h"
#include "CMacroTree.h"

namespace QorDat::Internal {

void AddFormBuiltIns(FunctionTable&) {}

MACRO::CRuleError* NewRuleError() {
    return nullptr;
}

void DeleteRuleError(MACRO::CRuleError*) {}

}  // namespace QorDat::Internal

namespace MACRO {

int CMacroTree::Execute(const CSheetValue* sheet) {
    m_MainParams->SetSheetValue(sheet);
    m_MainParams->ResetSteps();
    try {
        return Execute();
    } catch (const QorDat::Internal::RunFault& fault) {
        m_MainParams->SetErrorText(fault.text);
    }
    return 0;
}

}  // namespace MACRO
