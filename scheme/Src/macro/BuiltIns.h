#pragma once

// The table of the rule language's built-in functions and what its callbacks share.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "CArgument.h"
#include "CFunction.h"
#include "CString.h"

namespace QorDat::Internal {

/// One-letter argument kinds for the built-ins' signature tables.
namespace ArgKinds {
inline constexpr unsigned B = MACRO::ArgBool;
inline constexpr unsigned I = MACRO::ArgInt;
inline constexpr unsigned S = MACRO::ArgString;
inline constexpr unsigned A = MACRO::ArgUntyped;
inline constexpr unsigned V = MACRO::ArgVariable;
}  // namespace ArgKinds

using FunctionTable = std::vector<std::unique_ptr<MACRO::CFunction>>;

/// Appends one entry; the callback's type tells its form. A control form evaluates `first`
/// arguments before its first call.
template <class Callback>
void AddBuiltIn(FunctionTable& table, long result, const char* name, std::vector<unsigned> args,
                Callback callback, long first = -1) {
    long form = MACRO::FormPlain;
    if constexpr (std::is_same_v<Callback, MACRO::SheetCallback>)
        form = MACRO::FormSheet;
    else if constexpr (std::is_same_v<Callback, MACRO::ViewerCallback>)
        form = MACRO::FormViewer;
    else if constexpr (std::is_same_v<Callback, MACRO::ControlCallback>)
        form = MACRO::FormControl;
    auto function = std::make_unique<MACRO::CFunction>(result, name, std::move(args), form, first);
    if constexpr (std::is_same_v<Callback, MACRO::SheetCallback>)
        function->sheet = callback;
    else if constexpr (std::is_same_v<Callback, MACRO::ViewerCallback>)
        function->viewer = callback;
    else if constexpr (std::is_same_v<Callback, MACRO::ControlCallback>)
        function->control = callback;
    else
        function->plain = callback;
    table.push_back(std::move(function));
}

/// How a node of a compiled rule runs. A leaf has its value already, a sequence runs its
/// statements one by one, a call evaluates its arguments into a list and calls its built-in. The
/// kinds after RunCall are the built-ins most rules are made of (statements, int and bool
/// operators, variable access): a run computes them in place from its children's values, with
/// the same steps, results and errors as the call would give.
enum RunKind : int {
    RunLeaf,
    RunSequence,
    RunCall,
    RunReturn,
    RunIf,
    RunIfElse,
    RunFor,
    RunOr,
    RunAnd,
    RunNot,
    RunGet,
    RunSet,
    RunIncrement,
    RunDecrement,
    RunAdd,
    RunSubtract,
    RunMultiply,
    RunDivide,
    RunLess,
    RunGreater,
    RunLessEqual,
    RunGreaterEqual,
    RunEqual,
    RunNotEqual,
};

/// How a call bound to this entry of the table runs: an in-place kind, or RunCall.
RunKind RunKindOf(const MACRO::CFunction& function);

/// Int arithmetic of the rules: it wraps at 32 bits, as the stored rules expect.
inline int WrapInt(int64_t value) {
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
/// The quotient truncated toward zero; a zero divisor is a run error.
int DivideInts(int dividend, int divisor);

/// Fills a compiled rule's own table, in the order calls are bound by.
void FillBuiltIns(FunctionTable& table);
/// Appends the built-ins that read or write the form and the rule's error record; they live with
/// the sheet values.
void AddFormBuiltIns(FunctionTable& table);

/// A run error: the rule cannot go on (division by zero, a bad format, a run that does not end).
/// It ends the run with failure and never leaves the library.
struct RunFault {
    CString text;
};
[[noreturn]] void ThrowRunFault(const CString& text);

/// Longest text a rule may build; a run that goes beyond it fails instead of eating memory.
constexpr int MaxRuleTextLength = 1 << 20;

/// Rule error records are sheet-value records; the main parameters own one through these.
MACRO::CRuleError* NewRuleError();
void DeleteRuleError(MACRO::CRuleError* error);

/// printf-style formatting restricted to what the rules need: %%, and d i u o x X c for numbers
/// and s for texts with flags, width and precision. Each conversion must match the kind of its
/// argument; anything else is a run error.
CString FormatRuleText(const CString& format, const MACRO::CArgument* args, int count);

}  // namespace QorDat::Internal
