// Running a compiled rule: every call node evaluates its arguments into a short list of its own
// and calls its bound built-in directly; names were looked up once, at compilation.
#include <new>

#include "BuiltIns.h"
#include "CFunction.h"
#include "CMacroTree.h"

namespace MACRO {

namespace {

constexpr long MaxArguments = 4;

// The short argument list of one call: only as many arguments as the built-in takes are made,
// and they go whatever way the call ends.
class ArgumentList {
public:
    ArgumentList(const std::vector<unsigned>& types, long count) : m_Count(count) {
        for (long k = 0; k < count; ++k)
            new (&At(k)) CArgument;
        for (long k = 0; k < count; ++k)
            At(k).SetArgumentType(types[k]);
    }
    ~ArgumentList() {
        for (long k = 0; k < m_Count; ++k)
            At(k).~CArgument();
    }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    CArgument* Data() { return reinterpret_cast<CArgument*>(m_Storage); }
    CArgument& At(long k) { return Data()[k]; }

private:
    alignas(CArgument) unsigned char m_Storage[MaxArguments * sizeof(CArgument)];
    long m_Count;
};

}  // namespace

int CMacroTree::Execute() {
    return RunNode();
}

int CMacroTree::RunNode() {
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
    ArgumentList list(function.GetArgTypes(), count);
    CArgument* args = list.Data();
    const long first = function.GetFirstCount();
    for (long k = 0; k < first; ++k) {
        CMacroTree* child = m_Children[k];
        // A literal or a variable reference has its value already.
        if (child->m_Kind != NodeLeaf && child->RunNode())
            return 1;
        args[k] = child->m_Value;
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
        CMacroTree* child = m_Children[last];
        if (child->m_Kind != NodeLeaf && child->RunNode())
            return 1;
        args[last] = child->m_Value;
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
