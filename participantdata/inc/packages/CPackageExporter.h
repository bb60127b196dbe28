#pragma once

// A package with its sheets on their way out of the database. Its clearing is the
// participant data library's.
#include "CPackage.h"
#include "CSheetArray_AB.h"
#include "CSheetArray_E.h"
#include "CSheetArray_R.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class QOR_USELOAD_API CPackageExporter : public _non_copyable_t {
public:
    CPackageExporter() { ClearData(); }
    ~CPackageExporter() override {}

    _smart_ptr_t<CPackage> GetPackage() const { return m_Package; }
    _smart_ptr_t<CSheetArray_AB> GetSheetsAB() const { return m_SheetsAB; }
    _smart_ptr_t<CSheetArray_E> GetSheetsC() const { return m_SheetsC; }
    _smart_ptr_t<CSheetArray_R> GetSheetsR() const { return m_SheetsR; }
    _smart_ptr_t<CSheetArray_E> GetSheetsD() const { return m_SheetsD; }

    /// A new empty package and empty sheet lists. (QorUseLoad)
    void ClearData();

private:
    _smart_ptr_t<CPackage> m_Package;
    _smart_ptr_t<CSheetArray_AB> m_SheetsAB;
    _smart_ptr_t<CSheetArray_E> m_SheetsC;
    _smart_ptr_t<CSheetArray_R> m_SheetsR;
    _smart_ptr_t<CSheetArray_E> m_SheetsD;
};
