#pragma once

// An ordered list of mark texts: one row of marks of a detailed-answer sheet.
#include "CString.h"
#include "_smart_array_t.h"

class CFinalMarksRow_E : public _smart_array_t<CString> {
public:
    /// The number of marks of one row.
    static constexpr long MarkAmount = 20;
};
