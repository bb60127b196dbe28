#pragma once

// An information centre of the regional register, shaped like an area: its schools (shared) and a
// non-owning pointer to its region. Its clearing is the participant data library's.
#include "CGuid.h"
#include "CSchoolArray.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "WinTypes.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

namespace RBD {

class CRegion;

class QOR_USELOAD_API CInfoCenter : public _non_copyable_t {
public:
    CInfoCenter() : m_CenterID(CString()), m_Schools(new CSchoolArray) { ClearData(); }
    ~CInfoCenter() override {}

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CGuid GetCenterID() const { return m_CenterID; }
    void SetCenterID(const CGuid& value) { m_CenterID = value; }
    long GetCenterCode() const { return m_CenterCode; }
    void SetCenterCode(const long& value) { m_CenterCode = value; }
    CString GetCenterName() const { return m_CenterName; }
    void SetCenterName(const CString& value) { m_CenterName = value; }
    _smart_ptr_t<CSchoolArray> GetSchools() const { return m_Schools; }
    const CRegion* GetRegion() const { return m_Region; }

    /// Every stored value back to its empty state; the schools and the region stay.
    void ClearData();

private:
    long m_RegionCode = 0;
    CGuid m_CenterID;
    long m_CenterCode = 0;
    CString m_CenterName;
    _smart_ptr_t<CSchoolArray> m_Schools;
    const CRegion* m_Region = nullptr;
};

}  // namespace RBD
