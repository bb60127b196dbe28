// Packages, package groups, their selectors and bundles, and the loaders: clearing, and
// pointing the loaded records at their packages.
#include <unordered_map>

#include "CCheckLoader.h"
#include "CComplectLoader.h"
#include "CHumanTestArray.h"
#include "CPackageExporter.h"
#include "CPackageGroup.h"
#include "CPackageGroupSelector.h"
#include "CPackageImporter.h"
#include "CPackageProtocol.h"
#include "CPackageSelector.h"
#include "CResultLoader.h"
#include "CScaleLoader.h"
#include "CTestLoader.h"
#include "NullGuid.h"

using QorUseLoad::Internal::NullGuid;

// Returns the package to an empty state that holds only fileName. Codes are zeroed, texts emptied
// and the ID set to the shared empty GUID. Every scheme pointer is nulled so that no stale region,
// subject or condition survives a reload.
void CPackage::ClearData(const CString& fileName) {
    m_REGIONCODE = 0;
    m_PackageID = NullGuid();
    m_FileName = fileName;
    m_RegionCode = 0;
    m_DepartmentCode.Empty();
    m_TestTypeCode = 0;
    m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_StationCode = 0;
    m_AuditoriumCode.Empty();
    m_ConditionCode = 0;
    m_CreateTime.Empty();
    m_UpdateTime.Empty();
    m_SheetsCount = 0;
    m_IsExported = 0;
    m_ProjectName.Empty();
    m_ProjectBatchID = 0;
    m_ProjectBatchName.Empty();
    m_IgnoreSettings = 0;
    m_REGION = nullptr;
    m_Region = nullptr;
    m_Department = nullptr;
    m_TestType = nullptr;
    m_Subject = nullptr;
    m_Condition = nullptr;
}

// Resets the group in the same way, including its three sheet counts and its scheme pointers.
void CPackageGroup::ClearData() {
    m_FileName.Empty();
    m_RegionCode = 0;
    m_DepartmentCode.Empty();
    m_TestTypeCode = 0;
    m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_StationCode = 0;
    m_AuditoriumCode.Empty();
    m_SheetsCountN = 0;
    m_SheetsCount1 = 0;
    m_SheetsCount2 = 0;
    m_Region = nullptr;
    m_Department = nullptr;
    m_TestType = nullptr;
    m_Subject = nullptr;
}

void CPackageGroupSelector::ClearData() {
    m_FileName.Empty();
    m_RegionCode = 0;
    m_SubjectCode = 0;
    m_StationCode = 0;
    m_AuditoriumCode.Empty();
}

void CPackageSelector::ClearData() {
    m_FileName.Empty();
    m_RegionCode = 0;
    m_TestTypeCode = 0;
    m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_StationCode = 0;
    m_AuditoriumCode.Empty();
    m_ConditionCode = 0;
    m_PackageType = 0;
    m_DepartmentCode.Empty();
}

void CPackageExporter::ClearData() {
    // The five arrays are replaced with new empty ones. The C and D sheets share the CSheetArray_E
    // type and are told apart by their letter.
    m_Package = _smart_ptr_t<CPackage>(new CPackage);
    m_SheetsAB = _smart_ptr_t<CSheetArray_AB>(new CSheetArray_AB);
    m_SheetsC = _smart_ptr_t<CSheetArray_E>(new CSheetArray_E('C'));
    m_SheetsR = _smart_ptr_t<CSheetArray_R>(new CSheetArray_R);
    m_SheetsD = _smart_ptr_t<CSheetArray_E>(new CSheetArray_E('D'));
}

void CPackageImporter::ClearData() {
    m_Package = _smart_ptr_t<CPackage>(new CPackage);
    m_SheetsAB = _smart_ptr_t<CSheetArray_AB>(new CSheetArray_AB);
    m_SheetsC = _smart_ptr_t<CSheetArray_E>(new CSheetArray_E('C'));
    m_SheetsR = _smart_ptr_t<CSheetArray_R>(new CSheetArray_R);
    m_SheetsD = _smart_ptr_t<CSheetArray_E>(new CSheetArray_E('D'));
}

void CPackageProtocol::ClearData() {
    // A fresh empty array, so m_Participants is never null after clearing.
    m_Participants = _smart_ptr_t<CParticipantArray>(new CParticipantArray);
}

void CBaseLoader::ClearData() {
    // A fresh empty array keeps m_Packages non-null after clearing, which _PackageOf and
    // InitPackages rely on.
    m_Packages = _smart_ptr_t<CPackageArray>(new CPackageArray);
    m_SheetsCount = 0;
    m_PackageNames.Empty();
}

int CBaseLoader::InitPackages(const CPackageArray& packages) {
    // The given array is copied into a new one held by the loader. The sheet count and names are
    // rebuilt from scratch, so repeated calls do not accumulate. For example, "a.pkg" with 3
    // sheets and "b.pkg" with 5 give m_SheetsCount 8 and names "a.pkg, b.pkg". Null entries are
    // skipped.
    m_Packages = _smart_ptr_t<CPackageArray>(new CPackageArray(packages));
    m_SheetsCount = 0;
    m_PackageNames.Empty();
    for (const _smart_ptr_t<CPackage>& package : packages) {
        if (!package)
            continue;
        m_SheetsCount += package->GetSheetsCount();
        if (!m_PackageNames.IsEmpty())
            m_PackageNames += ", ";
        m_PackageNames += package->GetFileName();
    }
    return 1;
}

const CPackage* CBaseLoader::_PackageOf(const CGuid& packageID) const {
    // A null ID, or no package array, gives nullptr. IDs are compared as text without case and the
    // first match wins. The returned pointer is to a package held in m_Packages.
    if (packageID.IsNull() || !m_Packages)
        return nullptr;
    for (const _smart_ptr_t<CPackage>& package : *m_Packages) {
        if (package && package->GetPackageID().AsText().CompareNoCase(packageID.AsText()) == 0)
            return package.get();
    }
    return nullptr;
}

void CBaseLoader::_PointAtPackages(CComplectArray& complects) const {
    for (const _smart_ptr_t<CComplect>& complect : complects) {
        if (!complect)
            continue;
        // Covers the five sheets a complect may hold; any that are absent are skipped. A sheet
        // whose PackageFK matches no loaded package gets a null package.
        for (CBaseSheet* sheet : {static_cast<CBaseSheet*>(complect->GetSheet_R().get()),
                                  static_cast<CBaseSheet*>(complect->GetSheet_RO().get()),
                                  static_cast<CBaseSheet*>(complect->GetSheet_AB().get()),
                                  static_cast<CBaseSheet*>(complect->GetSheet_C().get()),
                                  static_cast<CBaseSheet*>(complect->GetSheet_D().get())}) {
            if (sheet)
                sheet->SetPackage(_PackageOf(sheet->GetPackageFK()));
        }
    }
}

void CBaseLoader::_PointAtPackages(CParticipantArray& participants) const {
    for (const _smart_ptr_t<CParticipant>& participant : participants) {
        if (!participant || !participant->GetHumanTests())
            continue;
        for (const _smart_ptr_t<CHumanTest>& test : *participant->GetHumanTests()) {
            if (!test)
                continue;
            // The test is pointed at its own package. Its complect is then wrapped in a
            // one-element array so the complect overload can point that complect's sheets.
            test->m_Package = _PackageOf(test->GetPackageFK());
            if (const _smart_ptr_t<CComplect> complect = test->GetComplect()) {
                CComplectArray one;
                one.Add(complect);
                _PointAtPackages(one);
            }
        }
    }
}

void CComplectLoader::ClearData() {
    // The base part is cleared first, then the sheet array is replaced with a fresh empty one.
    CBaseLoader::ClearData();
    m_Sheets = _smart_ptr_t<CSheetDataArray>(new CSheetDataArray);
}

int CComplectLoader::InitPackages(const CPackageArray& packages) {
    CBaseLoader::InitPackages(packages);
    // InitPackages walks m_Sheets, so m_Sheets must already hold the loaded sheets when it is
    // called.
    for (const _smart_ptr_t<CSheetData>& sheet : *m_Sheets) {
        if (sheet)
            sheet->m_Package = _PackageOf(sheet->GetPackageFK());
    }
    return 1;
}

#define QOR_PARTICIPANT_LOADER(Loader)                                           \
    void Loader::ClearData() {                                                   \
        CBaseLoader::ClearData();                                                \
        m_Participants = _smart_ptr_t<CParticipantArray>(new CParticipantArray); \
    }                                                                            \
    int Loader::InitPackages(const CPackageArray& packages) {                    \
        CBaseLoader::InitPackages(packages);                                     \
        _PointAtPackages(*m_Participants);                                       \
        return 1;                                                                \
    }
// Each expansion gives one participant loader a ClearData that empties its participants, and an
// InitPackages that points those participants' tests and complects at the new packages.
QOR_PARTICIPANT_LOADER(CCheckLoader)
QOR_PARTICIPANT_LOADER(CScaleLoader)
QOR_PARTICIPANT_LOADER(CResultLoader)
#undef QOR_PARTICIPANT_LOADER

void CTestLoader::ClearData() {
    CBaseLoader::ClearData();
    m_HumanTestIndex.clear();
    m_Warning = 0;
    // The limit is reset to 0, which LoadPackageGroup treats as no limit.
    m_LimitHumanTests = 0;
    m_Complects = _smart_ptr_t<CComplectArray>(new CComplectArray);
    m_Participants = _smart_ptr_t<CParticipantArray>(new CParticipantArray);
}

int CTestLoader::InitPackages(const CPackageArray& packages) {
    CBaseLoader::InitPackages(packages);
    // Complects are pointed first, then the participants, whose tests point their own complects
    // again through the same lookup.
    _PointAtPackages(*m_Complects);
    _PointAtPackages(*m_Participants);
    return 1;
}
