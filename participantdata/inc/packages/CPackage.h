/*
 * Keeps one package's stored values, filled from a database row only through _LoadPackage, which
 * CBaseLoader reaches as a friend, and reset by ClearData. Beside the codes, it holds non-owning
 * pointers into the register (RBD) and the scheme, plus a condition item. GetPackageType looks up
 * the two-digit code in the file name in a static table that is built on the first call. Packages
 * are non-copyable and travel as CPackageArray, a smart array of them.
 */
#pragma once

// A scanned package that sheets and human tests refer to. Its kind is read from its file name.
// Its clearing is the participant data library's.
#include <cstdlib>

#include "CEnum.h"
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

class CRecordset;

namespace RBD {
class CRegion;
}

namespace SCHEME {
class CDepartment;
class CRegion;
class CSubject;
class CTestType;
}  // namespace SCHEME

class QOR_USELOAD_API CPackage : public _non_copyable_t {
public:
    // The package ID starts from an empty text; ClearData then sets every field, with `text` as
    // the file name.
    explicit CPackage(const CString& text = CString()) : m_PackageID(CString()) { ClearData(text); }
    ~CPackage() override {}

    /// The kinds of package, by the code in a package file name.
    static const CEnum& GetPackageTypes() {
        // Built once on the first call and kept for the whole run, so pointers to its items stay
        // valid after the function returns.
        static const CEnum types = CEnum::CItem(0, "Неизвестный вид пакета") |
                                   CEnum::CItem(1, "Пакет бланков с кратким ответом") |
                                   CEnum::CItem(2, "Пакет бланков с развёрнутым ответом") |
                                   CEnum::CItem(3, "Пакет бланков регистрации") |
                                   CEnum::CItem(4, "Пакет протоколов проверки письменной части") |
                                   CEnum::CItem(5, "Пакет ответов устной части или дополнений") |
                                   CEnum::CItem(6, "Протоколы, ведомости и т.п.") |
                                   CEnum::CItem(9, "Пакет бланков регистрации (устный)") |
                                   CEnum::CItem(10, "Пакет ведомостей ППЭ №13") |
                                   CEnum::CItem(12, "Пакет форм ППЭ №18 МАШ") |
                                   CEnum::CItem(13, "Пакет ведомостей ППЭ №12") |
                                   CEnum::CItem(20, "Пакет протоколов проверки (№2)");
        return types;
    }

    /// The kind of package its file name carries at positions 9 and 10 (names longer than 11
    /// characters); the unknown kind otherwise.
    const CEnum::CItem* GetPackageType() const {
        const CEnum& types = GetPackageTypes();
        long code = 0;
        // Positions 9 and 10 are zero-based, so in a 12-character name the code is the 10th and
        // 11th characters. std::atol reads the leading digits and gives 0 when there are none, so
        // "07" gives 7 and "x5" gives 0.
        if (m_FileName.GetLength() > 11)
            code = std::atol(m_FileName.Mid(9, 2).GetString());
        // Taken by reference, so the pointer returned points into the static table rather than
        // into a loop copy.
        for (const CEnum::CItem& item : types) {
            if (item.code == code)
                return &item;
        }
        // Reached when the code matches no item, for example 7 or 11; the item at index 0 is
        // returned instead.
        return types.ByIndex(0);
    }

    long GetREGIONCODE() const { return m_REGIONCODE; }
    CGuid GetPackageID() const { return m_PackageID; }
    CString GetFileName() const { return m_FileName; }
    // Only some fields have setters; the others change only through ClearData, _LoadPackage or
    // CBaseLoader as a friend.
    void SetFileName(const CString& value) { m_FileName = value; }
    long GetRegionCode() const { return m_RegionCode; }
    CString GetDepartmentCode() const { return m_DepartmentCode; }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    long GetSubjectCode() const { return m_SubjectCode; }
    CString GetExamDate() const { return m_ExamDate; }
    void SetExamDate(const CString& value) { m_ExamDate = value; }
    long GetStationCode() const { return m_StationCode; }
    CString GetAuditoriumCode() const { return m_AuditoriumCode; }
    long GetConditionCode() const { return m_ConditionCode; }
    CString GetCreateTime() const { return m_CreateTime; }
    void SetCreateTime(const CString& value) { m_CreateTime = value; }
    CString GetUpdateTime() const { return m_UpdateTime; }
    long GetSheetsCount() const { return m_SheetsCount; }
    void SetSheetsCount(long value) { m_SheetsCount = value; }
    int GetIsExported() const { return m_IsExported; }
    CString GetProjectName() const { return m_ProjectName; }
    void SetProjectName(const CString& value) { m_ProjectName = value; }
    long GetProjectBatchID() const { return m_ProjectBatchID; }
    void SetProjectBatchID(long value) { m_ProjectBatchID = value; }
    CString GetProjectBatchName() const { return m_ProjectBatchName; }
    void SetProjectBatchName(const CString& value) { m_ProjectBatchName = value; }
    int GetIgnoreSettings() const { return m_IgnoreSettings; }
    void SetIgnoreSettings(int value) { m_IgnoreSettings = value; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const SCHEME::CRegion* GetRegion() const { return m_Region; }
    const SCHEME::CDepartment* GetDepartment() const { return m_Department; }
    const SCHEME::CTestType* GetTestType() const { return m_TestType; }
    const SCHEME::CSubject* GetSubject() const { return m_Subject; }
    const CEnum::CItem* GetCondition() const { return m_Condition; }

    /// Every value back to its empty state with `fileName` as the file name; the pointers to
    /// null. (QorUseLoad)
    void ClearData(const CString& fileName);

private:
    friend class CBaseLoader;
    // Has the same signature as CHumanTest::_LoadHumanTest and is reached only from CBaseLoader.
    int _LoadPackage(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    // Two region codes sit side by side, as do two region pointers of different types,
    // RBD::CRegion and SCHEME::CRegion.
    long m_REGIONCODE = 0;
    CGuid m_PackageID;
    CString m_FileName;
    long m_RegionCode = 0;
    CString m_DepartmentCode;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    long m_ConditionCode = 0;
    CString m_CreateTime;
    CString m_UpdateTime;
    long m_SheetsCount = 0;
    int m_IsExported = 0;
    CString m_ProjectName;
    long m_ProjectBatchID = 0;
    CString m_ProjectBatchName;
    int m_IgnoreSettings = 0;
    // Not owned: each points into data held elsewhere, which must outlive the package.
    const RBD::CRegion* m_REGION = nullptr;
    const SCHEME::CRegion* m_Region = nullptr;
    const SCHEME::CDepartment* m_Department = nullptr;
    const SCHEME::CTestType* m_TestType = nullptr;
    const SCHEME::CSubject* m_Subject = nullptr;
    const CEnum::CItem* m_Condition = nullptr;
};

using CPackageArray = _smart_array_t<CPackage>;
