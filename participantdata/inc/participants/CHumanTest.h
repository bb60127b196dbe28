#pragma once

// One exam result of a participant: the exam, where and when it was written, its processing
// state, and its answers, marks, sheet complect and subtest (shared), with non-owning pointers
// into the register, the package list and the scheme, and its own copy of the subject's mark
// scaling. Clearing, initialising, loading on demand, the appeal check and deep copies are the
// participant data library's.
#include <functional>
#include <memory>

#include "CAnswersData.h"
#include "CComplect.h"
#include "CGuid.h"
#include "CMarksData.h"
#include "CString.h"
#include "CSubTest.h"
#include "CTOvoExtendedData.h"
#include "QorUseLoadExport.h"
#include "SheetReserves.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"
#include "subject_scaler_t.h"

class CDatabase;
class CPackage;
class CParticipant;
class CRecordset;

class QOR_USELOAD_API CHumanTest : public _non_copyable_t {
public:
    using Scaler = SCHEME::subject_scaler_t<std::less_equal<long>>;
    static constexpr long ReserveAmount = SheetReserves::ReserveAmount;

    CHumanTest()
        : m_HumanTestID(CString()),
          m_ParticipantFK(CString()),
          m_PackageFK(CString()),
          m_HumanTestOld(CString()) {
        ClearData();
    }
    ~CHumanTest() override {}

    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CGuid GetHumanTestID() const { return m_HumanTestID; }
    void SetHumanTestID(const CGuid& value) { m_HumanTestID = value; }
    CGuid GetParticipantFK() const { return m_ParticipantFK; }
    void SetParticipantFK(const CGuid& value) { m_ParticipantFK = value; }
    CGuid GetPackageFK() const { return m_PackageFK; }
    void SetPackageFK(const CGuid& value) { m_PackageFK = value; }
    CString GetFileName() const { return m_FileName; }
    void SetFileName(const CString& value) { m_FileName = value; }
    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CString GetDepartmentCode() const { return m_DepartmentCode; }
    void SetDepartmentCode(const CString& value) { m_DepartmentCode = value; }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    void SetTestTypeCode(const long& value) { m_TestTypeCode = value; }
    long GetWaveCode() const { return m_WaveCode; }
    void SetWaveCode(const long& value) { m_WaveCode = value; }
    long GetSubjectCode() const { return m_SubjectCode; }
    void SetSubjectCode(const long& value) { m_SubjectCode = value; }
    CString GetExamDate() const { return m_ExamDate; }
    void SetExamDate(const CString& value) { m_ExamDate = value; }
    long GetStationCode() const { return m_StationCode; }
    void SetStationCode(const long& value) { m_StationCode = value; }
    CString GetAuditoriumCode() const { return m_AuditoriumCode; }
    void SetAuditoriumCode(const CString& value) { m_AuditoriumCode = value; }
    long GetVariantCode() const { return m_VariantCode; }
    void SetVariantCode(const long& value) { m_VariantCode = value; }
    long GetProcessCondition() const { return m_ProcessCondition; }
    void SetProcessCondition(const long& value) { m_ProcessCondition = value; }
    long GetReplicationCondition() const { return m_ReplicationCondition; }
    void SetReplicationCondition(const long& value) { m_ReplicationCondition = value; }
    long GetExamID() const { return m_ExamID; }
    void SetExamID(const long& value) { m_ExamID = value; }
    CGuid GetHumanTestOld() const { return m_HumanTestOld; }
    void SetHumanTestOld(const CGuid& value) { m_HumanTestOld = value; }

    _smart_ptr_t<CAnswersData> GetAnswers() const { return m_Answers; }
    void SetAnswers(const _smart_ptr_t<CAnswersData>& value) { m_Answers = value; }
    _smart_ptr_t<CMarksData> GetMarks() const { return m_Marks; }
    void SetMarks(const _smart_ptr_t<CMarksData>& value) { m_Marks = value; }
    _smart_ptr_t<CComplect> GetComplect() const { return m_Complect; }
    void SetComplect(const _smart_ptr_t<CComplect>& value) { m_Complect = value; }
    _smart_ptr_t<CSubTest> GetSubTest() const { return m_SubTest; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CParticipant* GetParticipant() const { return m_Participant; }
    const CPackage* GetPackage() const { return m_Package; }
    const SCHEME::CRegion* GetRegion() const { return m_Region; }
    const SCHEME::CDepartment* GetDepartment() const { return m_Department; }
    const SCHEME::CTestType* GetTestType() const { return m_TestType; }
    const SCHEME::CSubject* GetSubject() const { return m_Subject; }
    /// InitHumanTest finds the subject in the scheme; this points at one held elsewhere.
    void SetSubject(const SCHEME::CSubject* value) { m_Subject = value; }
    const CTOvoExtendedData& GetTovoData() const { return m_TovoData; }
    void SetTovoData(const CTOvoExtendedData& value) { m_TovoData = value; }
    /// The reserve at `index` for 0 to 9; an empty text otherwise.
    CString GetReserve(long index) const { return m_Reserves.Get(index); }
    /// The human test's own copy of the subject's mark scaling; null until set.
    const Scaler* GetScaler() const { return m_Scaler.get(); }

    void SetSubTest(const _smart_ptr_t<CSubTest>& subTest) {
        if (subTest.get() != m_SubTest.get())
            m_SubTest = subTest;
    }
    void SetScaler(const Scaler& scaler) { m_Scaler = std::make_unique<Scaler>(scaler); }

    /// Every stored value back to its empty state, the pointers to null; the shared parts, the
    /// scaler and the form data stay. (QorUseLoad)
    void ClearData();
    /// Points the human test and its complect at the register and the scheme. (QorUseLoad)
    int InitHumanTest(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                      CString* error);
    /// Reads the human test's subtest with its answers. (QorUseLoad)
    int LoadSubtests(CDatabase& database, CString* error);
    /// Reads the data of its computer-delivered exam form. (QorUseLoad)
    int LoadTovoData(CDatabase& database, CString* error);
    /// `found` non-zero when the human test has an unfinished appeal (condition below 100).
    /// (QorUseLoad)
    int HasAppeals(CDatabase& database, int flag, int& found, CString* error) const;
    /// An independent copy: what the human test owns is copied (answers, marks, subtest,
    /// scaler, form data); the complect and the pointers are shared. (QorUseLoad)
    _smart_ptr_t<CHumanTest> CopyDeep() const;

private:
    friend class CParticipant;
    friend class CBaseLoader;
    int _LoadHumanTest(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    long m_REGIONCODE = 0;
    CGuid m_HumanTestID;
    CGuid m_ParticipantFK;
    CGuid m_PackageFK;
    CString m_FileName;
    long m_RegionCode = 0;
    CString m_DepartmentCode;
    long m_TestTypeCode = 0;
    long m_WaveCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    long m_VariantCode = 0;
    long m_ProcessCondition = 0;
    long m_ReplicationCondition = 0;
    SheetReserves m_Reserves;
    _smart_ptr_t<CAnswersData> m_Answers;
    _smart_ptr_t<CMarksData> m_Marks;
    _smart_ptr_t<CComplect> m_Complect;
    _smart_ptr_t<CSubTest> m_SubTest;
    const RBD::CRegion* m_REGION = nullptr;
    const CParticipant* m_Participant = nullptr;
    const CPackage* m_Package = nullptr;
    const SCHEME::CRegion* m_Region = nullptr;
    const SCHEME::CDepartment* m_Department = nullptr;
    const SCHEME::CTestType* m_TestType = nullptr;
    const SCHEME::CSubject* m_Subject = nullptr;
    std::unique_ptr<Scaler> m_Scaler;
    CGuid m_HumanTestOld;
    long m_ExamID = 0;
    CTOvoExtendedData m_TovoData;
};
