/*
 * Implements CArgument's comparisons and arithmetic for the rule values used as arguments, results
 * and variable contents. The left operand's kind decides the comparison: ints compare by value,
 * anything else by text, and every relational operator yields false when the left operand is
 * neither int nor text. Arithmetic operators change the left operand in place and return it,
 * wrapping at 32 bits through WrapInt like the built-in functions.
 */
#include "CArgument.h"

#include <cstdint>

#include "BuiltIns.h"
#include "CVariable.h"

namespace MACRO {

using QorDat::Internal::WrapInt;

// A variable-kind argument reports the kind of the value its variable holds, or untyped when no
// variable is attached.
long CArgument::GetVarArgType() const {
    return m_Variable ? m_Variable->GetValue().GetArgumentType() : ArgUntyped;
}

// Only the text is stored; the kind is left as it was, which is why ConvertString sets ArgString
// before assigning.
CArgument& CArgument::operator=(const CString& text) {
    m_Text = text;
    return *this;
}

// Yields -1, 0 or 1 for ints; other kinds use CString's text comparison.
int CArgument::Compare(const CArgument& other) const {
    if (m_Type == ArgInt)
        return m_Value < other.m_Value ? -1 : (m_Value > other.m_Value ? 1 : 0);
    return m_Text.Compare(other.m_Text);
}

// Because of the kind guard, == and != are not each other's negation: for a bool or untyped left
// operand both give false.
bool CArgument::operator==(const CArgument& other) const {
    return (m_Type == ArgInt || m_Type == ArgString) && Compare(other) == 0;
}

bool CArgument::operator!=(const CArgument& other) const {
    return (m_Type == ArgInt || m_Type == ArgString) && Compare(other) != 0;
}

bool CArgument::operator<(const CArgument& other) const {
    return (m_Type == ArgInt || m_Type == ArgString) && Compare(other) < 0;
}

bool CArgument::operator<=(const CArgument& other) const {
    return (m_Type == ArgInt || m_Type == ArgString) && Compare(other) <= 0;
}

bool CArgument::operator>(const CArgument& other) const {
    return (m_Type == ArgInt || m_Type == ArgString) && Compare(other) > 0;
}

bool CArgument::operator>=(const CArgument& other) const {
    return (m_Type == ArgInt || m_Type == ArgString) && Compare(other) >= 0;
}

// A text operand appends; any other kind adds as ints with wrapping, so 2147483647 + 1 gives
// -2147483648.
CArgument& CArgument::operator+(const CArgument& other) {
    if (m_Type == ArgString)
        m_Text += other.m_Text;
    else
        m_Value = WrapInt(int64_t(m_Value) + other.m_Value);
    return *this;
}

CArgument& CArgument::operator-(const CArgument& other) {
    m_Value = WrapInt(int64_t(m_Value) - other.m_Value);
    return *this;
}

CArgument& CArgument::operator*(const CArgument& other) {
    m_Value = WrapInt(int64_t(m_Value) * other.m_Value);
    return *this;
}

CArgument& CArgument::operator/(const CArgument& other) {
    // The one quotient that does not fit wraps like the others.
    m_Value = WrapInt(int64_t(m_Value) / other.m_Value);
    return *this;
}

// Wraps, so INT_MAX becomes INT_MIN; this is what the ++ built-in calls.
void CArgument::PlusPlus() {
    m_Value = WrapInt(int64_t(m_Value) + 1);
}

void CArgument::MinusMinus() {
    m_Value = WrapInt(int64_t(m_Value) - 1);
}

}  // namespace MACRO
