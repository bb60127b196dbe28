#pragma once

// The packages of one exam point and date, with their sheet counts. Its clearing is the
// participant data library's.
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

namespace SCHEME {
class CDepartment;
class CRegion;
class CSubject;
class CTestType;
}  // namespace SCHEME

class CDatabase;
class CPackageGroupSelector;

class QOR_USELOAD_API CPackageGroup : public _non_copyable_t {
public:
    CPackageGroup() { ClearData(); }
    ~CPackageGroup() override {}

    CString GetFileName() const { return m_FileName; }
    long GetRegionCode() const { return m_RegionCode; }
    CString GetDepartmentCode() const { return m_DepartmentCode; }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    long GetSubjectCode() const { return m_SubjectCode; }
    CString GetExamDate() const { return m_ExamDate; }
    long GetStationCode() const { return m_StationCode; }
    CString GetAuditoriumCode() const { return m_AuditoriumCode; }
    long GetSheetsCountN() const { return m_SheetsCountN; }
    long GetSheetsCount1() const { return m_SheetsCount1; }
    long GetSheetsCount2() const { return m_SheetsCount2; }
    const SCHEME::CRegion* GetRegion() const { return m_Region; }
    const SCHEME::CDepartment* GetDepartment() const { return m_Department; }
    const SCHEME::CTestType* GetTestType() const { return m_TestType; }
    const SCHEME::CSubject* GetSubject() const { return m_Subject; }

    /// Every value back to its empty state; the pointers to null. (QorUseLoad)
    void ClearData();
    /// The package groups of the selector's region: packages by test type, subject, exam date,
    /// station and auditorium, filtered by the selector's values (0 or empty: any) and cut at
    /// its row limit; the sheet counts are of all sheets (N), registration sheets (1) and answer
    /// sheets (2). On failure `groups` stays as it was. (QorUseLoad)
    static int LoadPackageGroups(const CPackageGroupSelector& selector,
                                 _smart_array_t<CPackageGroup>& groups, CDatabase& database,
                                 CString* error);

private:
    CString m_FileName;
    long m_RegionCode = 0;
    CString m_DepartmentCode;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    long m_SheetsCountN = 0;
    long m_SheetsCount1 = 0;
    long m_SheetsCount2 = 0;
    const SCHEME::CRegion* m_Region = nullptr;
    const SCHEME::CDepartment* m_Department = nullptr;
    const SCHEME::CTestType* m_TestType = nullptr;
    const SCHEME::CSubject* m_Subject = nullptr;
};

using CPackageGroupArray = _smart_array_t<CPackageGroup>;
