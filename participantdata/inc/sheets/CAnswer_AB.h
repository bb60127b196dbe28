#pragma once

// One answer of a short-answer sheet: what the participant wrote and what replaced it.
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

class QOR_USELOAD_API CAnswer_AB : public _non_copyable_t {
public:
    CAnswer_AB() = default;
    ~CAnswer_AB() override {}

    CString GetAnswerValue() const { return m_AnswerValue; }
    CString GetReplaceValue() const { return m_ReplaceValue; }
    void SetData(CString answer, CString replace) {
        m_AnswerValue = answer;
        m_ReplaceValue = replace;
    }

private:
    CString m_AnswerValue;
    CString m_ReplaceValue;
};

using CAnswerArray_AB = _smart_array_t<CAnswer_AB>;
