#pragma once

// CSheet: one row of the sheet table as it is written back. A concrete row says what kind of
// sheet it is and gives its entered values; the merge statement that writes it (with parameter
// markers, the values bound where it runs) is the participant data library's.
#include <map>
#include <vector>

#include "CDatabaseParam.h"
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"

class CDatabase;
class CPackage;
class CSheetValue;

namespace RBD {
class CRegion;
}

namespace SCHEME {
class CDepartment;
class CRegion;
class CSubject;
class CTestType;
}  // namespace SCHEME

class QOR_USELOAD_API CSheet {
public:
    explicit CSheet(const CString& dbTable = CString())
        : m_DbTable(dbTable), m_SheetID(CString()), m_PackageFK(CString()) {}
    CSheet(const CSheet&) = default;
    CSheet(CSheet&&) = default;
    CSheet& operator=(const CSheet&) = default;
    CSheet& operator=(CSheet&&) = default;
    virtual ~CSheet() {}

    /// The code stored in the table's SheetType column.
    virtual long GetSheetType() const = 0;
    /// The entered values as the table's SheetValues column keeps them.
    virtual CString GetSheetValuesText() const = 0;
    /// The statement that writes this row, with a `?` marker per value of GetMergeParams; empty
    /// until the first Merge fills it for its server. (QorUseLoad)
    virtual CString& GetMergeSQL();

    /// The values of the merge statement's markers, in its order. (QorUseLoad)
    std::vector<CDatabaseParam> GetMergeParams() const;
    /// Inserts the row, or updates it when its SheetID is stored, in the caller's transaction.
    /// (QorUseLoad)
    int Merge(CDatabase& database, CString* error);

    CString GetDbTable() const { return m_DbTable; }
    long GetRegionCode() const { return m_RegionCode; }
    CGuid GetSheetID() const { return m_SheetID; }
    CGuid GetPackageFK() const { return m_PackageFK; }
    CString GetFileName() const { return m_FileName; }
    CString GetDepartmentCode() const { return m_DepartmentCode; }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    long GetSubjectCode() const { return m_SubjectCode; }
    CString GetExamDate() const { return m_ExamDate; }
    long GetStationCode() const { return m_StationCode; }
    CString GetAuditoriumCode() const { return m_AuditoriumCode; }
    CString GetBarcode() const { return m_Barcode; }
    CString GetCRC() const { return m_CRC; }
    long GetImageNumber() const { return m_ImageNumber; }
    long GetVariantCode() const { return m_VariantCode; }
    int GetHasSignature() const { return m_HasSignature; }
    long GetConditionCode() const { return m_ConditionCode; }
    long GetProjectBatchID() const { return m_ProjectBatchID; }
    const RBD::CRegion* GetRbdRegion() const { return m_RbdRegion; }
    const CPackage* GetPackage() const { return m_Package; }
    const SCHEME::CRegion* GetScaRegion() const { return m_ScaRegion; }
    const SCHEME::CDepartment* GetDepartment() const { return m_Department; }
    const SCHEME::CTestType* GetTestType() const { return m_TestType; }
    const SCHEME::CSubject* GetSubject() const { return m_Subject; }
    const CSheetValue* GetSheetValue() const { return m_SheetValue; }

protected:
    CString m_DbTable;
    CString m_MergeSQL;
    long m_RegionCode = 0;
    CGuid m_SheetID;
    CGuid m_PackageFK;
    CString m_FileName;
    CString m_DepartmentCode;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    CString m_Barcode;
    CString m_CRC;
    long m_ImageNumber = 0;
    long m_VariantCode = 0;
    int m_HasSignature = 0;
    long m_ConditionCode = 0;
    long m_ProjectBatchID = 0;
    const RBD::CRegion* m_RbdRegion = nullptr;
    const CPackage* m_Package = nullptr;
    const SCHEME::CRegion* m_ScaRegion = nullptr;
    const SCHEME::CDepartment* m_Department = nullptr;
    const SCHEME::CTestType* m_TestType = nullptr;
    const SCHEME::CSubject* m_Subject = nullptr;
    const CSheetValue* m_SheetValue = nullptr;
    /// The row's further columns by name, for the loaders that know them.
    std::map<CString, CString> m_Columns;
};
