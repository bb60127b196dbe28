#pragma once

// One answer of a computer-delivered exam, with the detailed-answer sheet it belongs to. Its
// construction and destruction are the participant data library's.
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class CSheet_E;

class QOR_USELOAD_API CTovoAnswer {
public:
    CTovoAnswer();
    ~CTovoAnswer();
    CTovoAnswer(const CTovoAnswer&) = delete;
    CTovoAnswer& operator=(const CTovoAnswer&) = delete;

    const CSheet_E* GetSheet() const { return m_Sheet; }

private:
    long m_RegionCode;
    CGuid m_AnswerID;
    CGuid m_SheetFK;
    long m_TaskTypeCode;
    long m_TaskNumber;
    CString m_AnswerValue;
    long m_PageNumber;
    long m_LineNumber;
    long m_ConditionCode;
    const CSheet_E* m_Sheet;
};

using CTovoAnswersArray = _smart_array_t<CTovoAnswer>;
