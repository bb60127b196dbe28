/*
 * Holds one subtest of a human test together with its answers. Only the friend CHumanTest can fill
 * the private fields, because every field except the process condition has no setter. Copying is
 * deleted, so a subtest is passed around only by reference or pointer.
 */
#pragma once

// The subtest of a human test (the oral or computer part) with its answers. Its construction,
// destruction and loading are the participant data library's.
#include "CAnswersData.h"
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_smart_ptr_t.h"

class QOR_USELOAD_API CSubTest {
public:
    CSubTest();
    ~CSubTest();
    CSubTest(const CSubTest&) = delete;
    CSubTest& operator=(const CSubTest&) = delete;

    // The getters return const references into this object, so they stay valid only as long as the
    // subtest exists.
    const long& GetRegionCode() const { return m_RegionCode; }
    const CGuid& GetSubTestID() const { return m_SubTestID; }
    const CGuid& GetHumanTestID() const { return m_HumanTestID; }
    const CGuid& GetParticipantFK() const { return m_ParticipantFK; }
    const CGuid& GetPackageFK() const { return m_PackageFK; }
    const long& GetSubtestType() const { return m_SubtestType; }
    const long& GetTestTypeCode() const { return m_TestTypeCode; }
    const long& GetSubjectCode() const { return m_SubjectCode; }
    const CString& GetSubtestName() const { return m_SubtestName; }
    const CString& GetExamDate() const { return m_ExamDate; }
    const long& GetVariantCode() const { return m_VariantCode; }
    const long& GetProcessCondition() const { return m_ProcessCondition; }
    void SetProcessCondition(long value) { m_ProcessCondition = value; }
    long GetRowCount() const { return m_RowCount; }
    // Returns the raw pointer held by m_Answers without handing over ownership; the subtest still
    // owns the answers.
    CAnswerArray* GetAnswers() const { return m_Answers.get(); }

private:
    friend class CHumanTest;

    long m_RegionCode;
    CGuid m_SubTestID;
    CGuid m_HumanTestID;
    CGuid m_ParticipantFK;
    CGuid m_PackageFK;
    long m_SubtestType;
    // ModuleCode, WaveCode, StationCode, PrimaryMark and Mark have no getter, so only CHumanTest
    // can reach them.
    long m_ModuleCode;
    long m_TestTypeCode;
    long m_WaveCode;
    long m_SubjectCode;
    CString m_SubtestName;
    CString m_ExamDate;
    long m_StationCode;
    long m_VariantCode;
    long m_ProcessCondition;
    long m_PrimaryMark;
    long m_Mark;
    long m_RowCount;
    _smart_ptr_t<CAnswerArray> m_Answers;
};
