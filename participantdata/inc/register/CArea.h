#pragma once

// An area of the regional register with its schools (shared) and a non-owning pointer to its
// region. Its clearing, display text and loading are the participant data library's.
#include "CGuid.h"
#include "CSchoolArray.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "WinTypes.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CRecordset;

namespace RBD {

class CRegion;
class CRegionArray;

class QOR_USELOAD_API CArea : public _non_copyable_t {
public:
    CArea() : m_AreaID(CString()), m_Schools(new CSchoolArray) { ClearData(); }
    ~CArea() override {}

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CGuid GetAreaID() const { return m_AreaID; }
    void SetAreaID(const CGuid& value) { m_AreaID = value; }
    long GetAreaCode() const { return m_AreaCode; }
    void SetAreaCode(const long& value) { m_AreaCode = value; }
    CString GetAreaName() const { return m_AreaName; }
    void SetAreaName(const CString& value) { m_AreaName = value; }
    _smart_ptr_t<CSchoolArray> GetSchools() const { return m_Schools; }
    const CRegion* GetRegion() const { return m_Region; }

    /// Every stored value back to its empty state; the schools and the region stay.
    void ClearData();
    /// "%03d - %s": code and name.
    CString ToString() const;

private:
    friend class CRegionArray;
    /// Reads the area's columns from `column` on (QorUseLoad).
    int _LoadArea(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    long m_RegionCode = 0;
    CGuid m_AreaID;
    long m_AreaCode = 0;
    CString m_AreaName;
    _smart_ptr_t<CSchoolArray> m_Schools;
    const CRegion* m_Region = nullptr;
};

}  // namespace RBD
