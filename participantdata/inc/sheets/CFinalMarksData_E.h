/*
 * A row of final marks tied by reference to its sheet.
 */
#pragma once

// The final marks of one detailed-answer sheet.
#include "CFinalMarksRow_E.h"
#include "QorUseLoadExport.h"

class CSheet_E;

class QOR_USELOAD_API CFinalMarksData_E : public CFinalMarksRow_E {
public:
    explicit CFinalMarksData_E(const CSheet_E& sheet) : m_sheet(sheet) {}
    // Copies refer to the same sheet, which must outlive them. The reference member also leaves
    // the class without copy assignment.
    CFinalMarksData_E(const CFinalMarksData_E&) = default;
    virtual ~CFinalMarksData_E() {}

    const CSheet_E& GetSheet() const { return m_sheet; }

private:
    const CSheet_E& m_sheet;
};
