/*
 * Holds the callbacks behind the rule language's built-in functions, registers them with their
 * signatures in FillBuiltIns, and maps some of them to in-place run kinds in RunKindOf. Plain
 * callbacks read arguments that are already evaluated, write one result and return FunctionDone.
 * Control callbacks get the index of the argument evaluated last and return the index of the next
 * one to evaluate, or FunctionDone to finish, so they decide which children run and how often. Int
 * arithmetic wraps at 32 bits through WrapInt, while division by zero and overlong texts end the
 * run by throwing RunFault. RunKindOf recognises callbacks by comparing function pointers, so its
 * lists name the same functions FillBuiltIns registers.
 */
#include "BuiltIns.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <utility>

#include "CVariable.h"
#include "CodePage.h"
#include "UtilText.h"

namespace QorDat::Internal {

using MACRO::CArgument;
using MACRO::CFunction;
using MACRO::FunctionDone;

// Throwing instead of returning lets DivideInts and CheckLength stop a whole run from inside a
// callback that can only return a step index.
void ThrowRunFault(const CString& text) {
    throw RunFault{text};
}

// C++ truncates the quotient toward zero, so -7 / 2 gives -3 and 7 / -2 gives -3.
int DivideInts(int dividend, int divisor) {
    // The check has to come before the division, because an int division by zero is undefined and
    // would never reach WrapInt.
    if (divisor == 0)
        ThrowRunFault("Деление на ноль в правиле.");
    // The one quotient that does not fit wraps like the others.
    return WrapInt(int64_t(dividend) / divisor);
}

namespace {

using namespace ArgKinds;

// Control forms: `last` is the argument evaluated last.

int For(long last, CArgument* args, CArgument&) {
    // Children are init (0), condition (1), step (2) and body (3), and the first count of 2
    // evaluates init and condition before the first call. The loop then runs condition, body,
    // step, condition and so on, until the condition is false.
    switch (last) {
        case 1:  // the condition
            return args[1].GetBool() ? 3 : FunctionDone;
        case 3:  // the body, then the step
            return 2;
        case 2:
            return 1;
        default:
            return FunctionDone;
    }
}

int If(long last, CArgument* args, CArgument&) {
    // With a first count of 1 the condition is already evaluated when the first call comes, so
    // last is 0. A true condition asks for the then-part, and the call that follows it (last 1)
    // ends.
    return last == 0 && args[0].GetBool() ? 1 : FunctionDone;
}

// After the condition, either branch 1 or branch 2 runs, never both; the call after that branch
// ends.
int IfElse(long last, CArgument* args, CArgument&) {
    if (last != 0)
        return FunctionDone;
    return args[0].GetBool() ? 1 : 2;
}

// Short-circuit: the second operand is evaluated only when the first is false. Otherwise the
// result is 1 and the second child never runs.
int Or(long last, CArgument* args, CArgument& result) {
    if (last == 0) {
        if (args[0].GetBool() == 0)
            return 1;
        result = 1;
    } else {
        result = args[1].GetBool();
    }
    return FunctionDone;
}

// Mirror of Or: a false first operand gives 0 without evaluating the second.
int And(long last, CArgument* args, CArgument& result) {
    if (last == 0) {
        if (args[0].GetBool() == 1)
            return 1;
        result = 0;
    } else {
        result = args[1].GetBool();
    }
    return FunctionDone;
}

// Plain forms.

// Comparisons: ints compare as signed numbers, texts in byte order, case-sensitive.
template <class Compare>
int CompareInts(CArgument* args, CArgument& result) {
    // The standard functor yields a bool, stored as 0 or 1; for example 3 < 5 stores 1.
    result = int(Compare()(args[0].GetInt(), args[1].GetInt()));
    return FunctionDone;
}

template <class Compare>
int CompareTexts(CArgument* args, CArgument& result) {
    // The three-way text comparison is compared with 0, so 'abc' < 'abd' becomes less(negative,
    // 0), which stores 1.
    result = int(Compare()(args[0].Text().Compare(args[1].Text()), 0));
    return FunctionDone;
}

int Not(CArgument* args, CArgument& result) {
    result = int(args[0].GetBool() == 0);
    return FunctionDone;
}

// Returns the variable's current value as the result, so later changes to the variable do not
// alter this result.
int GetVariable(CArgument* args, CArgument& result) {
    result = args[0].GetVariable()->GetValue();
    return FunctionDone;
}
// Writes through the reference into the variable's stored value and also makes the value the
// result, so an assignment can be nested, as in a = b = 1.
int SetVariable(CArgument* args, CArgument& result) {
    args[0].GetVariable()->GetValue() = args[1];
    result = args[1];
    return FunctionDone;
}
// Postfix behaviour: with x equal to 5 the result is 5 and x becomes 6; at INT_MAX the variable
// wraps to INT_MIN.
int PlusPlus(CArgument* args, CArgument& result) {
    CArgument& value = args[0].GetVariable()->GetValue();
    result = value.GetInt();
    value.PlusPlus();
    return FunctionDone;
}
int MinusMinus(CArgument* args, CArgument& result) {
    CArgument& value = args[0].GetVariable()->GetValue();
    result = value.GetInt();
    value.MinusMinus();
    return FunctionDone;
}
// Leaves the result untouched; it backs the comment statements and Return, whose effect is decided
// by the run kind rather than the callback.
int Nothing(CArgument*, CArgument&) {
    return FunctionDone;
}

// Called with the summed lengths before the texts are joined, so an oversized text is never built.
void CheckLength(int length) {
    if (length > MaxRuleTextLength)
        ThrowRunFault("Слишком длинный текст в правиле.");
}

// The sum is formed in 64 bits and then wrapped, so 2147483647 + 1 gives -2147483648 instead of
// undefined overflow.
int Add(CArgument* args, CArgument& result) {
    result = WrapInt(int64_t(args[0].GetInt()) + args[1].GetInt());
    return FunctionDone;
}
int Concatenate(CArgument* args, CArgument& result) {
    CheckLength(args[0].Text().GetLength() + args[1].Text().GetLength());
    result = args[0].Text() + args[1].Text();
    return FunctionDone;
}
int Subtract(CArgument* args, CArgument& result) {
    result = WrapInt(int64_t(args[0].GetInt()) - args[1].GetInt());
    return FunctionDone;
}
int Multiply(CArgument* args, CArgument& result) {
    result = WrapInt(int64_t(args[0].GetInt()) * args[1].GetInt());
    return FunctionDone;
}
int Divide(CArgument* args, CArgument& result) {
    result = DivideInts(args[0].GetInt(), args[1].GetInt());
    return FunctionDone;
}

int Str(CArgument* args, CArgument& result) {
    CString text;
    // Plain decimal, with a leading '-' for negatives: -42 becomes '-42'.
    text.Format("%d", args[0].GetInt());
    result = text;
    return FunctionDone;
}

// Leading blanks are skipped, then an optional sign and the digits that follow, stopping at the
// first non-digit. For example '  -12abc' gives -12, and '' or 'abc' gives 0.
int Int(CArgument* args, CArgument& result) {
    const CString& text = args[0].Text();
    int i = 0;
    const int length = text.GetLength();
    while (i < length && CodePage::IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < length && CodePage::IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 keeps value * 10 far from 64-bit overflow and still lets
        // '-2147483648' reach INT_MIN exactly once it is negated.
        if (value > int64_t(INT_MAX) + 1)
            value = int64_t(INT_MAX) + 1;  // a number too long stops at the limit
    }
    if (negative)
        value = -value;
    // Clamps both ends, so '99999999999' gives INT_MAX and '-99999999999' gives INT_MIN.
    result = static_cast<int>(value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : value));
    return FunctionDone;
}

int Len(CArgument* args, CArgument& result) {
    result = args[0].Text().GetLength();
    return FunctionDone;
}
// The count goes straight to CString, so its handling of negative or overlong counts decides the
// result.
int Left(CArgument* args, CArgument& result) {
    result = args[0].Text().Left(args[1].GetInt());
    return FunctionDone;
}
int Right(CArgument* args, CArgument& result) {
    result = args[0].Text().Right(args[1].GetInt());
    return FunctionDone;
}
int MidFrom(CArgument* args, CArgument& result) {
    result = args[0].Text().Mid(args[1].GetInt());
    return FunctionDone;
}
int Mid(CArgument* args, CArgument& result) {
    result = args[0].Text().Mid(args[1].GetInt(), args[2].GetInt());
    return FunctionDone;
}
int IsFromAlphabet(CArgument* args, CArgument& result) {
    result = int(UTIL::IsFromAlphabet(args[0].Text(), args[1].Text()) != 0);
    return FunctionDone;
}
int IsNumber(CArgument* args, CArgument& result) {
    result = int(UTIL::IsNumber(args[0].Text()) != 0);
    return FunctionDone;
}
int IsDouble(CArgument* args, CArgument& result) {
    const CString& separator = args[1].Text();
    // Only the first character of the second argument is the decimal separator; an empty second
    // argument passes '\0'.
    result = int(UTIL::IsDouble(separator.IsEmpty() ? '\0' : separator[0], args[0].Text()) != 0);
    return FunctionDone;
}
int LowerCase(CArgument* args, CArgument& result) {
    // The argument is copied first because the case change works in place, and the argument must
    // stay unchanged.
    CString text = args[0].Text();
    result = text.MakeLower();
    return FunctionDone;
}
int UpperCase(CArgument* args, CArgument& result) {
    CString text = args[0].Text();
    result = text.MakeUpper();
    return FunctionDone;
}
int False(CArgument*, CArgument& result) {
    result = 0;
    return FunctionDone;
}
int True(CArgument*, CArgument& result) {
    result = 1;
    return FunctionDone;
}
int FormatText(CArgument* args, CArgument& result) {
    result = args[0].Text();
    return FunctionDone;
}
int FormatOne(CArgument* args, CArgument& result) {
    // args + 1 skips the format text, and the count matches the registered signature: one value
    // after the format here, two in FormatTwo.
    result = FormatRuleText(args[0].Text(), args + 1, 1);
    return FunctionDone;
}
int FormatTwo(CArgument* args, CArgument& result) {
    result = FormatRuleText(args[0].Text(), args + 1, 2);
    return FunctionDone;
}

// Fixing the parameter type instantiates AddBuiltIn with exactly PlainCallback, which its type
// checks compare against to choose the form.
void Plain(FunctionTable& table, long result, const char* name, std::vector<unsigned> args,
           MACRO::PlainCallback callback) {
    AddBuiltIn(table, result, name, std::move(args), callback);
}

// Same as Plain for control callbacks; first is the number of arguments evaluated before the first
// call.
void Control(FunctionTable& table, long result, const char* name, std::vector<unsigned> args,
             long first, MACRO::ControlCallback callback) {
    AddBuiltIn(table, result, name, std::move(args), callback, first);
}

}  // namespace

void FillBuiltIns(FunctionTable& table) {
    // Clearing first keeps a refill from duplicating entries. Binding takes the first entry whose
    // name, argument count and kinds fit, so entries sharing a name are told apart by kinds, as
    // with < on ints and texts, or by count, as with the two Mid forms.
    table.clear();
    table.reserve(89);
    // A (untyped) matches a child of any kind, so the init, step and body parts of For need not be
    // of one type.
    Control(table, A, "For", {A, B, A, A}, 2, For);
    Control(table, A, "If", {B, A}, 1, If);
    Control(table, A, "IfElse", {B, A, A}, 1, IfElse);
    Plain(table, B, "<", {I, I}, CompareInts<std::less<>>);
    Plain(table, B, "<", {S, S}, CompareTexts<std::less<>>);
    Plain(table, B, ">", {I, I}, CompareInts<std::greater<>>);
    Plain(table, B, ">", {S, S}, CompareTexts<std::greater<>>);
    Plain(table, B, "<=", {I, I}, CompareInts<std::less_equal<>>);
    Plain(table, B, "<=", {S, S}, CompareTexts<std::less_equal<>>);
    Plain(table, B, ">=", {I, I}, CompareInts<std::greater_equal<>>);
    Plain(table, B, ">=", {S, S}, CompareTexts<std::greater_equal<>>);
    Plain(table, B, "==", {I, I}, CompareInts<std::equal_to<>>);
    Plain(table, B, "==", {S, S}, CompareTexts<std::equal_to<>>);
    Plain(table, B, "!=", {I, I}, CompareInts<std::not_equal_to<>>);
    Plain(table, B, "!=", {S, S}, CompareTexts<std::not_equal_to<>>);
    Plain(table, B, "!", {B}, Not);
    // As control forms with a first count of 1, || and && get only their left operand evaluated
    // before the callback, which gives them short-circuit behaviour.
    Control(table, B, "||", {B, B}, 1, Or);
    Control(table, B, "&&", {B, B}, 1, And);
    Plain(table, I, "GetI", {V}, GetVariable);
    Plain(table, I, "SetI", {V, I}, SetVariable);
    Plain(table, S, "GetS", {V}, GetVariable);
    Plain(table, S, "SetS", {V, S}, SetVariable);
    Plain(table, B, "GetB", {V}, GetVariable);
    Plain(table, B, "SetB", {V, B}, SetVariable);
    Plain(table, I, "++", {V}, PlusPlus);
    Plain(table, I, "--", {V}, MinusMinus);
    // Comment statements: the text argument is parsed and bound but never used.
    Plain(table, B, "//", {S}, Nothing);
    Plain(table, B, "#", {S}, Nothing);
    Plain(table, I, "+", {I, I}, Add);
    Plain(table, S, "+", {S, S}, Concatenate);
    Plain(table, I, "-", {I, I}, Subtract);
    Plain(table, I, "*", {I, I}, Multiply);
    Plain(table, I, "/", {I, I}, Divide);
    Plain(table, S, "Str", {I}, Str);
    Plain(table, I, "Int", {S}, Int);
    Plain(table, I, "Len", {S}, Len);
    Plain(table, S, "Left", {S, I}, Left);
    Plain(table, S, "Right", {S, I}, Right);
    Plain(table, S, "Mid", {S, I}, MidFrom);
    Plain(table, S, "Mid", {S, I, I}, Mid);
    Plain(table, B, "IsFromAlphabet", {S, S}, IsFromAlphabet);
    Plain(table, B, "IsNumber", {S}, IsNumber);
    Plain(table, B, "IsDouble", {S, S}, IsDouble);
    Plain(table, S, "LowerCase", {S}, LowerCase);
    Plain(table, S, "UpperCase", {S}, UpperCase);
    // Return's result kind is ArgReturn; its node gets RunReturn by name when bound, not from this
    // callback.
    Plain(table, MACRO::ArgReturn, "Return", {B}, Nothing);
    Plain(table, B, "false", {}, False);
    Plain(table, B, "true", {}, True);
    Plain(table, S, "Format", {S}, FormatText);
    Plain(table, S, "Format", {S, I}, FormatOne);
    Plain(table, S, "Format", {S, S}, FormatOne);
    Plain(table, S, "Format", {S, I, I}, FormatTwo);
    Plain(table, S, "Format", {S, I, S}, FormatTwo);
    Plain(table, S, "Format", {S, S, I}, FormatTwo);
    Plain(table, S, "Format", {S, S, S}, FormatTwo);
    // Form built-ins are appended after these, so for an identical name and signature the entries
    // above are bound first.
    AddFormBuiltIns(table);
}

RunKind RunKindOf(const CFunction& function) {
    // Texts are left to the call: their copies count steps by length.
    if (function.GetResultType() == S)
        return RunCall;
    // Control callbacks are recognised by function pointer; any other control form runs as an
    // ordinary call.
    if (function.control) {
        const std::pair<MACRO::ControlCallback, RunKind> kinds[] = {
            {For, RunFor}, {If, RunIf}, {IfElse, RunIfElse}, {Or, RunOr}, {And, RunAnd}};
        for (const auto& [callback, kind] : kinds)
            if (function.control == callback)
                return kind;
        return RunCall;
    }
    // Only the int comparisons are listed, so text comparisons, which also return bool, fall
    // through to RunCall. GetS and SetS share callbacks with the int and bool forms, but the text
    // check above has already sent them to RunCall.
    const std::pair<MACRO::PlainCallback, RunKind> kinds[] = {
        {Not, RunNot},
        {GetVariable, RunGet},
        {SetVariable, RunSet},
        {PlusPlus, RunIncrement},
        {MinusMinus, RunDecrement},
        {Add, RunAdd},
        {Subtract, RunSubtract},
        {Multiply, RunMultiply},
        {Divide, RunDivide},
        {CompareInts<std::less<>>, RunLess},
        {CompareInts<std::greater<>>, RunGreater},
        {CompareInts<std::less_equal<>>, RunLessEqual},
        {CompareInts<std::greater_equal<>>, RunGreaterEqual},
        {CompareInts<std::equal_to<>>, RunEqual},
        {CompareInts<std::not_equal_to<>>, RunNotEqual},
    };
    for (const auto& [callback, kind] : kinds)
        if (function.plain && function.plain == callback)
            return kind;
    return RunCall;
}

}  // namespace QorDat::Internal
