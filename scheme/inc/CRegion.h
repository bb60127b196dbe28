#pragma once

#include "CArchive.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace SCHEME {

class CScheme;

/// A region's own values, as the scheme conversion passes them.
struct REGION {
    long RegionCode = 0;
    CString RegionName;
};

/// A region of the scheme's dictionary: a number and a name.
class QOR_DAT_API CRegion : public _non_copyable_t {
public:
    CRegion();
    ~CRegion() override;

    void ClearData();

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& code) { m_RegionCode = code; }
    CString GetRegionName() const { return m_RegionName; }
    void SetRegionName(const CString& name) { m_RegionName = name; }
    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// "07 - Name".
    CString ToString() const;

    CRegion& operator=(const REGION& record);
    operator REGION() const;
    /// A new shared region with the record's code and name.
    static _smart_ptr_t<CRegion> Create(const REGION& record);

    /// Reads one row from `column` on (code, name) and moves `column` past it; `isNull` tells
    /// whether the code column was empty (the name is then not read).
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);
    int InsertDB(CDatabase& database, CString* error) const;
    /// Writes the name of the row with this region's code.
    int UpdateDB(CDatabase& database, CString* error) const;
    int DeleteDB(CDatabase& database, CString* error) const;
    /// A region refers to nothing: always 1.
    int InitPointers(const CScheme& scheme, CString* error);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CRegion& region);

private:
    long m_RegionCode = 0;
    CString m_RegionName;
    int m_IsValid = 1;
    CString m_ErrorMessage;
};

/// The record: the code (32 bits), then the name.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CRegion& region);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CRegion& region);

}  // namespace SCHEME
