#pragma once

// The rows of expert marks of one detailed-answer sheet.
#include "CMarksRow_E.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class CSheet_E;

class QOR_USELOAD_API CMarksData_E : public _smart_array_t<CMarksRow_E> {
public:
    explicit CMarksData_E(const CSheet_E& sheet) : m_sheet(sheet) {}
    CMarksData_E(const CMarksData_E&) = default;
    virtual ~CMarksData_E() {}

    const CSheet_E& GetSheet() const { return m_sheet; }

private:
    const CSheet_E& m_sheet;
};
