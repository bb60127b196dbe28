#pragma once

// The stored part of a detailed-answer sheet that experts check. Its clearing is the participant
// data library's.
#include "CBaseSheet.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"

// The image number is the CBaseSheet part's: one value, read through the same getter.
class QOR_USELOAD_API CSheetData_E : public _non_copyable_t, public CBaseSheet {
public:
    CSheetData_E() { CSheetData_E::ClearData(); }
    ~CSheetData_E() override {}
    /// Every stored value back to its empty state; the pointers to null. (QorUseLoad)
    virtual void ClearData();

    long GetSheetCode() const { return m_SheetCode; }
    void SetSheetCode(const long& value) { m_SheetCode = value; }
    CString GetResponsibleCode() const { return m_ResponsibleCode; }
    void SetResponsibleCode(const CString& value) { m_ResponsibleCode = value; }
    int GetIsEmpty() const { return m_IsEmpty; }
    void SetIsEmpty(const int& value) { m_IsEmpty = value; }
    void SetImageNumber(const long& value) { m_ImageNumber = value; }
    CString GetImagePaths() const { return m_ImagePaths; }
    void SetImagePaths(const CString& value) { m_ImagePaths = value; }
    CString GetProtocolCodes() const { return m_ProtocolCodes; }
    void SetProtocolCodes(const CString& value) { m_ProtocolCodes = value; }

protected:
    long m_SheetCode = 0;
    CString m_ResponsibleCode;
    int m_IsEmpty = 0;
    CString m_ImagePaths;
    CString m_ProtocolCodes;
};
