/*
 * Holds the codes, texts and GUIDs that identify one computer-delivered exam sheet, together with
 * const pointers to the package, region, department, test type, subject and entered value it is
 * linked to. The stored values have getter and setter pairs. The two reserve texts and the seven
 * linked pointers have getters only, so nothing in this class fills them. The constructor starts
 * both GUIDs from an empty text and then calls ClearData, so a new sheet starts in the same state
 * as one that has been cleared. Copying is forbidden through _non_copyable_t.
 */
#pragma once

// A sheet of the computer-delivered exam form. Its construction and clearing are the participant
// data library's.
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

// Forward declarations are enough because the sheet holds these types only through pointers.
class CPackage;
class CSheetValue;
class CSheetValueArray;

namespace RBD {
// RBD::CRegion and SCHEME::CRegion are different types; the sheet keeps one pointer to each.
class CRegion;
}

namespace SCHEME {
class CDepartment;
class CRegion;
class CSubject;
class CTestType;
}  // namespace SCHEME

class QOR_USELOAD_API CTovoSheet : public _non_copyable_t {
public:
    // The initializers only give the GUIDs a starting value. ClearData, defined in the library,
    // then sets every value to empty and every pointer to null, overwriting the in-class defaults
    // below.
    CTovoSheet() : m_SheetID(CString()), m_PackageFK(CString()) { ClearData(); }
    // The destructor is empty, so it never deletes the linked objects the pointers refer to.
    ~CTovoSheet() override {}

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
    CString GetCRC() const { return m_CRC; }
    void SetCRC(const CString& value) { m_CRC = value; }
    long GetImageCode() const { return m_ImageCode; }
    void SetImageCode(const long& value) { m_ImageCode = value; }
    long GetImageNumber() const { return m_ImageNumber; }
    void SetImageNumber(const long& value) { m_ImageNumber = value; }
    long GetSheetNumber() const { return m_SheetNumber; }
    void SetSheetNumber(const long& value) { m_SheetNumber = value; }
    long GetSheetsAmount() const { return m_SheetsAmount; }
    void SetSheetsAmount(const long& value) { m_SheetsAmount = value; }
    long GetConditionCode() const { return m_ConditionCode; }
    void SetConditionCode(const long& value) { m_ConditionCode = value; }
    long GetProjectBatchID() const { return m_ProjectBatchID; }
    void SetProjectBatchID(const long& value) { m_ProjectBatchID = value; }
    // The reserve texts have no setters here. Outside ClearData, only code with access to the
    // private members can change them.
    CString GetReserve01() const { return m_Reserve01; }
    CString GetReserve02() const { return m_Reserve02; }
    // GetREGION returns the RBD region and GetRegion returns the SCHEME region. The two names
    // differ only in case, so check which one a caller needs.
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CPackage* GetPackage() const { return m_Package; }
    const SCHEME::CRegion* GetRegion() const { return m_Region; }
    const SCHEME::CDepartment* GetDepartment() const { return m_Department; }
    const SCHEME::CTestType* GetTestType() const { return m_TestType; }
    const SCHEME::CSubject* GetSubject() const { return m_Subject; }
    const CSheetValue* GetSheetValue() const { return m_SheetValue; }

    /// Every stored value back to its empty state; the pointers to null. (QorUseLoad)
    void ClearData();

private:
    // The in-class defaults match what ClearData is documented to restore: zero for numbers and
    // empty for texts.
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
    long m_ImageCode = 0;
    long m_ImageNumber = 0;
    long m_SheetNumber = 0;
    long m_SheetsAmount = 0;
    long m_ConditionCode = 0;
    long m_ProjectBatchID = 0;
    CString m_Reserve01;
    CString m_Reserve02;
    // The sheet does not own these pointers. They stay null until something with access to the
    // private members sets them, so every caller must check for null before dereferencing.
    const RBD::CRegion* m_REGION = nullptr;
    const CPackage* m_Package = nullptr;
    const SCHEME::CRegion* m_Region = nullptr;
    const SCHEME::CDepartment* m_Department = nullptr;
    const SCHEME::CTestType* m_TestType = nullptr;
    const SCHEME::CSubject* m_Subject = nullptr;
    const CSheetValue* m_SheetValue = nullptr;
};
