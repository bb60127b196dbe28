#pragma once

#include "CArgument.h"
#include "CString.h"
#include "QorDatExport.h"

namespace MACRO {

/// A variable declared in a rule; its kind is fixed by the declaration and its value lives as
/// long as the compiled rule.
class QOR_DAT_API CVariable {
public:
    CVariable(const CString& name, long type) : m_Name(name) { m_Value.SetArgumentType(type); }

    const CString& GetName() const { return m_Name; }
    CArgument& GetValue() { return m_Value; }
    const CArgument& GetValue() const { return m_Value; }

private:
    CString m_Name;
    CArgument m_Value;
};

}  // namespace MACRO
