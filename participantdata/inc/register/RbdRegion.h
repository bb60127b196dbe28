#pragma once

// A region of the regional register with its areas (shared). Its clearing, display text and
// loading are the participant data library's.
#include "CAreaArray.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "WinTypes.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CRecordset;

namespace RBD {

class CRegionArray;

class QOR_USELOAD_API CRegion : public _non_copyable_t {
public:
    CRegion() : m_Areas(new CAreaArray) { ClearData(); }
    ~CRegion() override {}

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CString GetRegionName() const { return m_RegionName; }
    void SetRegionName(const CString& value) { m_RegionName = value; }
    _smart_ptr_t<CAreaArray> GetAreas() const { return m_Areas; }

    /// Code and name back to their empty state; the areas stay.
    void ClearData();
    /// "%02d - %s": code and name.
    CString ToString() const;

private:
    friend class CRegionArray;
    /// Reads the region's columns from `column` on (QorUseLoad).
    int _LoadRegion(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    long m_RegionCode = 0;
    CString m_RegionName;
    _smart_ptr_t<CAreaArray> m_Areas;
};

}  // namespace RBD
