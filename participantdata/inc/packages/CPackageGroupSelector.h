/*
 * Carries the values a list of package groups is filtered by, on top of the row limit from
 * CBaseSelector. Unlike the non-copyable classes beside it, the selector can be copied and moved
 * through defaulted members. PACKAGEGROUPSELECTOR is a plain struct with the same values plus
 * Flags and no row limit.
 */
#pragma once

// The filter of a list of package groups, and its plain record.
#include "CBaseSelector.h"
#include "CString.h"
#include "QorUseLoadExport.h"

class QOR_USELOAD_API CPackageGroupSelector : public CBaseSelector {
public:
    // The qualified call runs this class's ClearData directly; inside a constructor no derived
    // override could run anyway.
    CPackageGroupSelector() { CPackageGroupSelector::ClearData(); }
    CPackageGroupSelector(const CPackageGroupSelector&) = default;
    CPackageGroupSelector(CPackageGroupSelector&&) = default;
    CPackageGroupSelector& operator=(const CPackageGroupSelector&) = default;
    CPackageGroupSelector& operator=(CPackageGroupSelector&&) = default;
    ~CPackageGroupSelector() override {}

    /// Every filter value back to "any". (QorUseLoad)
    void ClearData() override;

    CString GetFileName() const { return m_FileName; }
    long GetRegionCode() const { return m_RegionCode; }
    long GetSubjectCode() const { return m_SubjectCode; }
    long GetStationCode() const { return m_StationCode; }
    CString GetAuditoriumCode() const { return m_AuditoriumCode; }
    void SetFileName(const CString& value) { m_FileName = value; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    void SetSubjectCode(const long& value) { m_SubjectCode = value; }
    void SetStationCode(const long& value) { m_StationCode = value; }
    void SetAuditoriumCode(const CString& value) { m_AuditoriumCode = value; }

private:
    CString m_FileName;
    long m_RegionCode = 0;
    long m_SubjectCode = 0;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
};

struct QOR_USELOAD_API PACKAGEGROUPSELECTOR {
    CString FileName;
    long RegionCode = 0;
    long SubjectCode = 0;
    long StationCode = 0;
    CString AuditoriumCode;
    // Has no counterpart in CPackageGroupSelector.
    long Flags = 0;
};
