#pragma once

#include "CString.h"
#include "QorDatExport.h"

namespace MACRO {

class CVariable;

/// Kinds of the values of the rule language; a table entry's argument of kind ArgUntyped
/// accepts any kind.
enum ArgumentType : long {
    ArgBool = 1,
    ArgInt = 2,
    ArgString = 3,
    ArgUntyped = 4,
    ArgVariable = 5,
    ArgReturn = 6,
};

/// A typed value of the rule language: a bool, a 32-bit int, a text, or a reference to a
/// declared variable. Arithmetic wraps at 32 bits, as the stored rules expect.
class QOR_DAT_API CArgument {
public:
    CArgument() = default;
    CArgument(const CArgument& other) = default;
    ~CArgument() = default;

    long GetArgumentType() const { return m_Type; }
    /// Takes a new kind; an int restarts at 0, a text at the empty text, other kinds keep the
    /// value they had.
    void SetArgumentType(long type) {
        if (m_Type == ArgString || type == ArgString)
            m_Text.Empty();
        m_Type = type;
        if (type == ArgInt)
            m_Value = 0;
    }

    int GetBool() const { return m_Value; }
    int GetInt() const { return m_Value; }
    CVariable* GetVariable() const { return m_Variable; }
    CString GetString() const { return m_Text; }
    /// The text without a copy.
    const CString& Text() const { return m_Text; }
    /// The kind of the variable a variable reference points at (ArgUntyped for none).
    long GetVarArgType() const;

    /// Copies by the kind of this side: bool, int and variable copy the value, a text its text,
    /// other kinds nothing. The kind stays.
    CArgument& operator=(const CArgument& other) {
        if (m_Type == ArgBool || m_Type == ArgInt)
            m_Value = other.m_Value;
        else if (m_Type == ArgVariable)
            m_Variable = other.m_Variable;
        else if (m_Type == ArgString && this != &other)
            m_Text = other.m_Text;
        return *this;
    }
    CArgument& operator=(int value) {
        m_Value = value;
        return *this;
    }
    CArgument& operator=(long value) {
        m_Value = static_cast<int>(value);
        return *this;
    }
    CArgument& operator=(CVariable* variable) {
        m_Variable = variable;
        return *this;
    }
    CArgument& operator=(const CString& text);

    /// Equal ints or equal texts (case-sensitive); false for every other kind.
    bool operator==(const CArgument& other) const;
    bool operator!=(const CArgument& other) const;
    /// The value against a number, whatever the kind.
    bool operator==(int value) const { return m_Value == value; }
    bool operator<(const CArgument& other) const;
    bool operator<=(const CArgument& other) const;
    bool operator>(const CArgument& other) const;
    bool operator>=(const CArgument& other) const;

    /// These change this argument and return it: ints compute (wrapping; "/" truncates toward
    /// zero and must not be given a zero divisor), texts append.
    CArgument& operator+(const CArgument& other);
    CArgument& operator-(const CArgument& other);
    CArgument& operator*(const CArgument& other);
    CArgument& operator/(const CArgument& other);
    void PlusPlus();
    void MinusMinus();

private:
    int Compare(const CArgument& other) const;

    long m_Type = ArgUntyped;
    int m_Value = 0;
    CVariable* m_Variable = nullptr;
    CString m_Text;
};

}  // namespace MACRO
