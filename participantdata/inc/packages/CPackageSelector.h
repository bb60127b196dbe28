#pragma once

// The filter of a list of packages.
#include "CBaseSelector.h"
#include "CString.h"
#include "QorUseLoadExport.h"

class QOR_USELOAD_API CPackageSelector : public CBaseSelector {
public:
    CPackageSelector() { CPackageSelector::ClearData(); }
    CPackageSelector(const CPackageSelector&) = default;
    ~CPackageSelector() override {}

    /// Every filter value back to "any". (QorUseLoad)
    void ClearData() override;

private:
    CString m_FileName;
    long m_RegionCode = 0;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    long m_ConditionCode = 0;
    long m_PackageType = 0;
    CString m_DepartmentCode;
};
