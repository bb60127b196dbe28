#pragma once

#include "CString.h"
#include "Collections.h"
#include "QorDatExport.h"

namespace MACRO {

/// One error a form's check found: the lines of its text (in the markup CSheetValueError reads)
/// and the number of the field it concerns.
class QOR_DAT_API CRuleError {
public:
    /// No lines, field number 0.
    CRuleError() = default;
    /// Copies the lines (none for null) and takes the field number.
    explicit CRuleError(const CStringArray* lines, long fieldNumber = 0);
    CRuleError(const CRuleError& other) = default;
    CRuleError& operator=(const CRuleError& other) = default;
    virtual ~CRuleError();

    CStringArray& GetErrorText() { return m_ErrorText; }
    const CStringArray& GetErrorText() const { return m_ErrorText; }
    /// Appends one line.
    void SetErrorText(const CString& line) { m_ErrorText.Add(line); }
    long GetFieldNumber() const { return m_FieldNumber; }
    void SetFieldNumber(const long& number) { m_FieldNumber = number; }
    /// No lines, field number -1.
    void EmptyData();
    long GetObjectID() const { return 0; }

private:
    CStringArray m_ErrorText;
    long m_FieldNumber = 0;
};

}  // namespace MACRO
