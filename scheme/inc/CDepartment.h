#pragma once

#include "CArchive.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace SCHEME {

class CScheme;
class CRegion;
class CCurator;
class CRegionArray;
class CCuratorArray;

/// A department (a processing point of a region) of the scheme's dictionary. Once its pointers
/// are set up it refers to its region and curator in the arrays of the same scheme.
class QOR_DAT_API CDepartment {
public:
    CDepartment();
    /// Copies every member, the resolved region and curator included.
    CDepartment(const CDepartment& other) = default;
    /// Copies the code, name, region and curator codes and description; the resolved region and
    /// curator are cleared.
    CDepartment& operator=(const CDepartment& other);
    virtual ~CDepartment();

    void ClearData();

    CString GetDepartmentCode() const { return m_DepartmentCode; }
    void SetDepartmentCode(const CString& code) { m_DepartmentCode = code; }
    CString GetDepartmentName() const { return m_DepartmentName; }
    void SetDepartmentName(const CString& name) { m_DepartmentName = name; }
    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& code) { m_RegionCode = code; }
    long GetCuratorCode() const { return m_CuratorCode; }
    void SetCuratorCode(const long& code) { m_CuratorCode = code; }
    CString GetDescription() const { return m_Description; }
    void SetDescription(const CString& text) { m_Description = text; }
    const CRegion* GetRegion() const { return m_Region; }
    const CCurator* GetCurator() const { return m_Curator; }
    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// "Code - Name".
    CString ToString() const;
    /// A new shared department with the source's values (not its resolved pointers).
    static _smart_ptr_t<CDepartment> Create(const CDepartment& source);

    /// Reads one row from `column` on (code, name, region code, curator code, description) and
    /// moves `column` past it; `isNull` tells whether the code column was empty (nothing else is
    /// then read).
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);
    int InsertDB(CDatabase& database, CString* error) const;
    /// Writes the row with this department's code.
    int UpdateDB(CDatabase& database, CString* error) const;
    int DeleteDB(CDatabase& database, CString* error) const;
    /// Finds the department's region and curator among the scheme's; 0 with a message naming the
    /// missing one.
    int InitPointers(const CRegionArray& regions, const CCuratorArray& curators, CString* error);
    /// The same against the scheme's regions and curators.
    int InitPointers(const CScheme& scheme, CString* error);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CDepartment& department);

private:
    CString m_DepartmentCode;
    CString m_DepartmentName;
    long m_RegionCode = 0;
    long m_CuratorCode = 0;
    CString m_Description;
    const CRegion* m_Region = nullptr;
    const CCurator* m_Curator = nullptr;
    int m_IsValid = 1;
    CString m_ErrorMessage;
};

/// The record: the code, the name, the region code and curator code (32 bits each), the
/// description.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CDepartment& department);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CDepartment& department);

}  // namespace SCHEME
