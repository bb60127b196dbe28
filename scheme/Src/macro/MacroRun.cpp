// Running a compiled rule: every call node evaluates its arguments into a short list of its own
// and calls its bound built-in directly; names were looked up once, at compilation.
#include "BuiltIns.h"
#include "CFunction.h"
#include "CMacroTree.h"

namespace MACRO {

namespace {

constexpr long MaxArguments = 4;

}  // namespace

int CMacroTree::Execute() {
    if (!m_MainParams->Step())
        QorDat::Internal::ThrowRunFault("Правило выполняется слишком долго.");
    switch (m_Kind) {
        case NodeLeaf:
            return 0;
        case NodeSequence:
            for (CMacroTree* child : m_Children)
                if (child->Execute())
                    return 1;
            return 0;
        default:
            break;
    }
    const CFunction& function = *m_Function;
    const long count = function.GetArgCount();
    CArgument args[MaxArguments];
    const std::vector<unsigned>& types = function.GetArgTypes();
    for (long k = 0; k < count; ++k)
        args[k].SetArgumentType(types[k]);
    const long first = function.GetFirstCount();
    for (long k = 0; k < first; ++k) {
        if (m_Children[k]->Execute())
            return 1;
        args[k] = m_Children[k]->m_Value;
    }
    long last = first - 1;
    for (;;) {
        int answer = FunctionDone;
        switch (function.GetForm()) {
            case FormPlain:
                answer = function.plain(args, m_Value);
                break;
            case FormSheet:
                answer = function.sheet(args, m_Value, m_MainParams->GetSheetValue());
                break;
            case FormViewer:
                answer = function.viewer(args, m_Value, m_MainParams->GetRuleError());
                break;
            case FormControl:
                answer = function.control(last, args, m_Value);
                break;
            default:
                break;
        }
        if (answer == FunctionDone)
            break;
        if (answer < 0 || answer >= count)
            QorDat::Internal::ThrowRunFault("Неверный номер аргумента встроенной функции.");
        if (!m_MainParams->Step())
            QorDat::Internal::ThrowRunFault("Правило выполняется слишком долго.");
        last = answer;
        if (m_Children[last]->Execute())
            return 1;
        args[last] = m_Children[last]->m_Value;
    }
    if (m_Value.GetArgumentType() == ArgString) {
        // Long texts count as many steps, so no loop can copy without end.
        if (!m_MainParams->Step(m_Value.Text().GetLength() / 256))
            QorDat::Internal::ThrowRunFault("Правило выполняется слишком долго.");
    }
    if (m_Kind == NodeReturn) {
        CArgument& result = m_MainParams->GetResult();
        result.SetArgumentType(m_Children[0]->GetArgType());
        result = m_Children[0]->m_Value;
        return 1;
    }
    return 0;
}

}  // namespace MACRO
