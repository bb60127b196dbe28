#pragma once

// A scanned sheet of any kind as a package's loader lists it. Its clearing is the participant
// data library's.
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

class CPackage;

namespace RBD {
class CRegion;
}

class QOR_USELOAD_API CSheetData : public _non_copyable_t {
public:
    CSheetData() : m_SheetID(CString()), m_PackageFK(CString()) { ClearData(); }
    ~CSheetData() override {}

    long GetREGIONCODE() const { return m_REGIONCODE; }
    CGuid GetSheetID() const { return m_SheetID; }
    CGuid GetPackageFK() const { return m_PackageFK; }
    CString GetFileName() const { return m_FileName; }
    CString GetSheetType() const { return m_SheetType; }
    CString GetBarcode() const { return m_Barcode; }
    long GetVariantCode() const { return m_VariantCode; }
    long GetCrossType() const { return m_CrossType; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CPackage* GetPackage() const { return m_Package; }

    /// Every stored value back to its empty state; the pointers to null. (QorUseLoad)
    void ClearData();

private:
    friend class CComplectLoader;

    long m_REGIONCODE = 0;
    CGuid m_SheetID;
    CGuid m_PackageFK;
    CString m_FileName;
    CString m_SheetType;
    CString m_Barcode;
    long m_VariantCode = 0;
    long m_CrossType = 0;
    CString m_ImagePath;
    const RBD::CRegion* m_REGION = nullptr;
    const CPackage* m_Package = nullptr;
};

using CSheetDataArray = _smart_array_t<CSheetData>;
