#pragma once

// The common part of the stored answer sheets: where a sheet was scanned, what exam it belongs
// to, its reserves, and non-owning pointers into the register, the package list and the scheme
// that the participant data library sets when it initialises a loaded sheet. Its construction,
// destruction and loading are that library's.
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "SheetReserves.h"
#include "WinTypes.h"

class CPackage;
class CRecordset;
class CSheetValue;
class CComplect;

namespace QorUseLoad {
class CRowReader;
}

namespace RBD {
class CRegion;
class CRegionArray;
}  // namespace RBD

namespace SCHEME {
class CDepartment;
class CRegion;
class CScheme;
class CSubject;
class CTestType;
}  // namespace SCHEME

class QOR_USELOAD_API CBaseSheet {
public:
    static constexpr long ReserveAmount = SheetReserves::ReserveAmount;

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CGuid GetSheetID() const { return m_SheetID; }
    void SetSheetID(const CGuid& value) { m_SheetID = value; }
    CGuid GetPackageFK() const { return m_PackageFK; }
    void SetPackageFK(const CGuid& value) { m_PackageFK = value; }
    CString GetFileName() const { return m_FileName; }
    void SetFileName(const CString& value) { m_FileName = value; }
    CString GetDepartmentCode() const { return m_DepartmentCode; }
    void SetDepartmentCode(const CString& value) { m_DepartmentCode = value; }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    void SetTestTypeCode(const long& value) { m_TestTypeCode = value; }
    long GetSubjectCode() const { return m_SubjectCode; }
    void SetSubjectCode(const long& value) { m_SubjectCode = value; }
    CString GetExamDate() const { return m_ExamDate; }
    void SetExamDate(const CString& value) { m_ExamDate = value; }
    long GetStationCode() const { return m_StationCode; }
    void SetStationCode(const long& value) { m_StationCode = value; }
    CString GetAuditoriumCode() const { return m_AuditoriumCode; }
    void SetAuditoriumCode(const CString& value) { m_AuditoriumCode = value; }
    CString GetBarcode() const { return m_Barcode; }
    void SetBarcode(const CString& value) { m_Barcode = value; }
    void SetInfo(CString& value) { m_Info = value; }
    CString GetCRC() const { return m_CRC; }
    void SetCRC(const CString& value) { m_CRC = value; }
    long GetVariantCode() const { return m_VariantCode; }
    void SetVariantCode(const long& value) { m_VariantCode = value; }
    long GetImageNumber() const { return m_ImageNumber; }
    long GetConditionCode() const { return m_ConditionCode; }
    void SetConditionCode(const long& value) { m_ConditionCode = value; }
    long GetProjectBatchID() const { return m_ProjectBatchID; }
    void SetProjectBatchID(const long& value) { m_ProjectBatchID = value; }

    /// Reserve `index` for 0 to 9; an empty text otherwise.
    CString GetReserve(long index) const { return m_Reserves.Get(index); }
    /// Stores `value` and returns TRUE for 0 to 9; FALSE, storing nothing, otherwise.
    BOOL SetReserve(long index, CString value) { return m_Reserves.Set(index, value); }

    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CPackage* GetPackage() const { return m_Package; }
    void SetPackage(const CPackage* package) { m_Package = package; }
    const SCHEME::CRegion* GetRegion() const { return m_Region; }
    const SCHEME::CDepartment* GetDepartment() const { return m_Department; }
    const SCHEME::CTestType* GetTestType() const { return m_TestType; }
    const SCHEME::CSubject* GetSubject() const { return m_Subject; }
    /// The scheme links the subject on initialisation; this points at one held elsewhere.
    void SetSubject(const SCHEME::CSubject* value) { m_Subject = value; }
    const CSheetValue* GetSheetValue() const { return m_SheetValue; }

protected:
    friend class CComplect;

    CBaseSheet();
    // Never deleted through the base: the sheets own their destruction.
    ~CBaseSheet();
    CBaseSheet(const CBaseSheet&) = delete;
    CBaseSheet& operator=(const CBaseSheet&) = delete;

    /// Every stored value back to its empty state; the pointers to null.
    void ClearData();
    /// Reads the CBaseSheet part of a sheet row, the first columns of the sheet table's layout.
    void _LoadBase(QorUseLoad::CRowReader& row);
    /// Points the sheet at its register region and its scheme objects by its codes; a code the
    /// register or the scheme lacks leaves that pointer null and is named in `error`.
    int _InitBase(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions, CString* error);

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
    CString m_Info;
    CString m_CRC;
    long m_ImageNumber = 0;
    long m_VariantCode = 0;
    long m_ConditionCode = 0;
    long m_ProjectBatchID = 0;
    SheetReserves m_Reserves;
    const RBD::CRegion* m_REGION = nullptr;
    const CPackage* m_Package = nullptr;
    const SCHEME::CRegion* m_Region = nullptr;
    const SCHEME::CDepartment* m_Department = nullptr;
    const SCHEME::CTestType* m_TestType = nullptr;
    const SCHEME::CSubject* m_Subject = nullptr;
    const CSheetValue* m_SheetValue = nullptr;
};
