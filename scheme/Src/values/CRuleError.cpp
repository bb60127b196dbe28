/*
 * Holds a rule error's text lines, copied only when given, and its field number; EmptyData resets
 * them to no lines and field -1.
 */
#include "CRuleError.h"

namespace MACRO {

CRuleError::CRuleError(const CStringArray* lines, long fieldNumber) : m_FieldNumber(fieldNumber) {
    if (lines)
        m_ErrorText = *lines;
}

CRuleError::~CRuleError() = default;

void CRuleError::EmptyData() {
    m_ErrorText.RemoveAll();
    m_FieldNumber = -1;
}

}  // namespace MACRO
