#pragma once

// The ten reserve texts of a sheet or a result. One rule for all of them: indexes 0 to 9 work;
// any other index reads an empty text and a write to it stores nothing and says so.
#include "CString.h"
#include "WinTypes.h"

class SheetReserves {
public:
    static constexpr long ReserveAmount = 10;

    CString Get(long index) const { return IsValid(index) ? m_texts[index] : CString(); }
    BOOL Set(long index, const CString& value) {
        if (!IsValid(index))
            return FALSE;
        m_texts[index] = value;
        return TRUE;
    }
    void Clear() {
        for (CString& text : m_texts)
            text.Empty();
    }

private:
    static bool IsValid(long index) { return index >= 0 && index < ReserveAmount; }

    CString m_texts[ReserveAmount];
};
