// Running a compiled rule: the statements, int and bool operators and variable access are
// computed in place from the children's values; every other call evaluates its arguments into a
// short list of its own and calls its bound built-in directly. Names were looked up once, at
// compilation.
#include <cstdint>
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

namespace {

[[noreturn]] void ThrowTooLong() {
    QorDat::Internal::ThrowRunFault("Правило выполняется слишком долго.");
}

}  // namespace

int CMacroTree::RunNode() {
    using namespace QorDat::Internal;
    if (!m_MainParams->Step())
        ThrowTooLong();
    // A child the built-in asks for: 1 when a return statement ran in it. A literal or a variable
    // reference has its value already and takes no step.
    const auto run = [this](long k) {
        CMacroTree* child = m_Children[k];
        return child->m_Kind != RunLeaf && child->RunNode();
    };
    // Each further argument a control built-in asks for takes a step of its own.
    const auto step = [this] {
        if (!m_MainParams->Step())
            ThrowTooLong();
    };
    const auto value = [this](long k) -> const CArgument& { return m_Children[k]->m_Value; };
    switch (m_Kind) {
        case RunLeaf:
            return 0;
        case RunSequence:
            for (CMacroTree* child : m_Children)
                if (child->RunNode())
                    return 1;
            return 0;
        case RunCall:
            return RunBuiltIn();
        case RunReturn: {
            if (run(0))
                return 1;
            CArgument& result = m_MainParams->GetResult();
            result.SetArgumentType(value(0).GetArgumentType());
            result = value(0);
            return 1;
        }
        case RunIf:
            if (run(0))
                return 1;
            if (value(0).GetBool()) {
                step();
                return run(1);
            }
            return 0;
        case RunIfElse: {
            if (run(0))
                return 1;
            const long branch = value(0).GetBool() ? 1 : 2;
            step();
            return run(branch);
        }
        case RunFor:
            if (run(0) || run(1))
                return 1;
            while (value(1).GetBool()) {
                step();
                if (run(3))
                    return 1;
                step();
                if (run(2))
                    return 1;
                step();
                if (run(1))
                    return 1;
            }
            return 0;
        case RunOr:
        case RunAnd: {
            if (run(0))
                return 1;
            // || asks for its right side after a false left one, && after a true one; otherwise
            // the left side decides.
            const int goOn = m_Kind == RunOr ? 0 : 1;
            if (value(0).GetBool() == goOn) {
                step();
                if (run(1))
                    return 1;
                m_Value = value(1).GetBool();
            } else {
                m_Value = 1 - goOn;
            }
            return 0;
        }
        case RunNot:
            if (run(0))
                return 1;
            m_Value = int(value(0).GetBool() == 0);
            return 0;
        case RunGet:
            m_Value = value(0).GetVariable()->GetValue();
            return 0;
        case RunSet:
            if (run(1))
                return 1;
            value(0).GetVariable()->GetValue() = value(1);
            m_Value = value(1);
            return 0;
        case RunIncrement:
        case RunDecrement: {
            CArgument& variable = value(0).GetVariable()->GetValue();
            m_Value = variable.GetInt();
            if (m_Kind == RunIncrement)
                variable.PlusPlus();
            else
                variable.MinusMinus();
            return 0;
        }
        default:
            break;
    }
    // The rest are int operators: both operands first, left to right.
    if (run(0) || run(1))
        return 1;
    const int left = value(0).GetInt();
    const int right = value(1).GetInt();
    switch (m_Kind) {
        case RunAdd:
            m_Value = WrapInt(int64_t(left) + right);
            break;
        case RunSubtract:
            m_Value = WrapInt(int64_t(left) - right);
            break;
        case RunMultiply:
            m_Value = WrapInt(int64_t(left) * right);
            break;
        case RunDivide:
            m_Value = DivideInts(left, right);
            break;
        case RunLess:
            m_Value = int(left < right);
            break;
        case RunGreater:
            m_Value = int(left > right);
            break;
        case RunLessEqual:
            m_Value = int(left <= right);
            break;
        case RunGreaterEqual:
            m_Value = int(left >= right);
            break;
        case RunEqual:
            m_Value = int(left == right);
            break;
        case RunNotEqual:
            m_Value = int(left != right);
            break;
        default:
            break;
    }
    return 0;
}

int CMacroTree::RunBuiltIn() {
    const CFunction& function = *m_Function;
    const long count = function.GetArgCount();
    ArgumentList list(function.GetArgTypes(), count);
    CArgument* args = list.Data();
    const long first = function.GetFirstCount();
    for (long k = 0; k < first; ++k) {
        CMacroTree* child = m_Children[k];
        // A literal or a variable reference has its value already.
        if (child->m_Kind != QorDat::Internal::RunLeaf && child->RunNode())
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
            ThrowTooLong();
        last = answer;
        CMacroTree* child = m_Children[last];
        if (child->m_Kind != QorDat::Internal::RunLeaf && child->RunNode())
            return 1;
        args[last] = child->m_Value;
    }
    if (m_Value.GetArgumentType() == ArgString) {
        // Long texts count as many steps, so no loop can copy without end.
        if (!m_MainParams->Step(m_Value.Text().GetLength() / 256))
            ThrowTooLong();
    }
    return 0;
}

}  // namespace MACRO
