// Participants, their selectors and the paging of the lists, and human tests with their
// answers, marks, subtests and computer-delivered form data: clearing, display texts and copies.
#include <algorithm>

#include "CBaseSelector.h"
#include "CHumanTestArray.h"
#include "CParticipantArray.h"
#include "CParticipantSelector.h"
#include "NullGuid.h"

using QorUseLoad::Internal::NullGuid;

namespace {

// Empty parts are skipped and the space goes only between non-empty ones, so "A", "" and "C" give
// "A C".
void Join(CString& text, const CString& part) {
    if (part.IsEmpty())
        return;
    if (!text.IsEmpty())
        text += " ";
    text += part;
}

}  // namespace

// True only when the count is strictly over the limit: with a limit of 100, a count of 100 gives
// false and 101 gives true.
bool CBaseSelector::IsEnough(const long& count) const {
    return count > m_RowLimit;
}

// Clamps the count to the range 0 to the limit: 150 with a limit of 100 gives 100, and -5 gives 0.
long CBaseSelector::GetEnoughAmount(const long& count) const {
    return std::max(0L, std::min(count, m_RowLimit));
}

void CParticipantSelector::ClearData() {
    m_RegionCode = 0;
    m_ParticipantID = NullGuid();
    m_BarcodeR.Empty();
    m_ParticipantCode.Empty();
    m_AreaCode = 0;
    m_SchoolCode = 0;
    m_GraduateCode = 0;
    m_TestTypeCode = 0;
    m_WaveCode = 0;
    m_SubjectCode = 0;
    m_ExamDates.clear();
    m_CriterionCode = 0;
    m_Surname.Empty();
    m_Name.Empty();
    m_SecondName.Empty();
    m_DocumentTypeCode = 0;
    m_DocumentSeries.Empty();
    m_DocumentNumber.Empty();
    m_PhoneNumber.Empty();
    m_Start = 0;
    m_Stop = 0;
    m_SkipIsDeleted = 0;
    m_PropertyMedal = 0;
}

// Empties the texts, zeroes the codes and nulls the resolved pointers. `m_HumanTests`,
// `m_Properties`, `m_RegionCor` and `m_ActiveCorrection` are left as they are.
void CParticipant::ClearData() {
    for (CString* text : {&m_OlkAccapted,
                          &m_HasForeignEducation,
                          &m_AutonomicSchool,
                          &m_HasDisabilities,
                          &m_IsRefugee,
                          &m_CompositionPassed,
                          &m_CompositionFailed,
                          &m_IsApproved,
                          &m_OrderOfDismission,
                          &m_IsFromExUkraine,
                          &m_MedalPretender,
                          &m_ParticipantCode,
                          &m_Surname,
                          &m_Name,
                          &m_SecondName,
                          &m_DocumentSeries,
                          &m_DocumentNumber,
                          &m_DocumentHash,
                          &m_Class,
                          &m_BirthDay,
                          &m_Snils,
                          &m_SchoolNumber,
                          &m_PhoneNumber,
                          &m_SchoolOutCode})
        text->Empty();
    m_REGIONCODE = 0;
    m_ParticipantID = NullGuid();
    m_DocumentTypeCode = 0;
    m_ParticipantSexCode = 0;
    m_DeleteType = 0;
    m_GraduateCategoryCode = 0;
    m_SchoolFK = NullGuid();
    m_REGIONCODEFinish = 0;
    m_REGION = nullptr;
    m_School = nullptr;
    m_Area = nullptr;
    m_Region = nullptr;
    m_RegionFinish = nullptr;
    m_ParticipantSex = nullptr;
    m_GraduateCategory = nullptr;
    m_SkipIsDeleted = 0;
    m_PropertyMedal = 0;
}

// Builds "Surname Name SecondName (Series Number)", skipping empty parts and adding brackets only
// when a document part exists. Surname "A", name "B" and number "123" give "A B (123)".
CString CParticipant::ToString() const {
    CString text;
    Join(text, m_Surname);
    Join(text, m_Name);
    Join(text, m_SecondName);
    CString document;
    Join(document, m_DocumentSeries);
    Join(document, m_DocumentNumber);
    if (!document.IsEmpty())
        Join(text, "(" + document + ")");
    return text;
}

_smart_ptr_t<CParticipant> CParticipant::Create(const CParticipant& source) {
    return _smart_ptr_t<CParticipant>(new CParticipant(source));
}

void CAnswer::ClearData() {
    m_AnswerValue.Empty();
    m_ReplaceValue.Empty();
    m_CategoryValue = 0;
}

_smart_ptr_t<CAnswer> CAnswerArray::GetByNumber(const long& number) const {
    // The number is one-based, by position rather than stored task number: of three answers, 3
    // gives index 2, and 0, negatives or 4 give a null pointer.
    if (number < 1 || static_cast<unsigned long>(number) > Size())
        return _smart_ptr_t<CAnswer>();
    return Get(static_cast<unsigned long>(number - 1));
}

void CAnswersData::ClearData() {
    m_AnswersA = _smart_ptr_t<CAnswerArray>();
    m_AnswersB = _smart_ptr_t<CAnswerArray>();
    m_AnswersC = _smart_ptr_t<CAnswerArray>();
    m_AnswersD = _smart_ptr_t<CAnswerArray>();
}

// Types 0 to 3 stand for parts A to D, the same numbering `SetAnswers` and the TaskTypeCode column
// use; any other type gives null.
_smart_ptr_t<CAnswerArray> CAnswersData::GetAnswers(long type) const {
    switch (type) {
        case 0:
            return m_AnswersA;
        case 1:
            return m_AnswersB;
        case 2:
            return m_AnswersC;
        case 3:
            return m_AnswersD;
        default:
            return _smart_ptr_t<CAnswerArray>();
    }
}

int CAnswersData::SetAnswers(long type, const _smart_ptr_t<CAnswerArray>& answers) {
    _smart_ptr_t<CAnswerArray>* parts[] = {&m_AnswersA, &m_AnswersB, &m_AnswersC, &m_AnswersD};
    // Outside 0..3 nothing changes and 0 is returned.
    if (type < 0 || type > 3)
        return 0;
    *parts[type] = answers;
    return 1;
}

void CTestResult::ClearTestResult() {
    m_PrimaryMark = 0;
    m_TestResult.Empty();
}

void CMarksData::ClearMarksData() {
    m_PrimaryMark = 0;
    m_PercentMark = 0;
    m_Mark100 = 0;
    m_Mark5 = 0;
    m_MarkX = 0;
    m_Rating = 0;
    // Passing four empty pointers drops all part results.
    SetResults({}, {}, {}, {});
}

// A new subtest starts with an empty answer array, not a null one.
CSubTest::CSubTest()
    : m_RegionCode(0),
      m_SubTestID(CString()),
      m_HumanTestID(CString()),
      m_ParticipantFK(CString()),
      m_PackageFK(CString()),
      m_SubtestType(0),
      m_ModuleCode(0),
      m_TestTypeCode(0),
      m_WaveCode(0),
      m_SubjectCode(0),
      m_StationCode(0),
      m_VariantCode(0),
      m_ProcessCondition(0),
      m_PrimaryMark(0),
      m_Mark(0),
      m_RowCount(0),
      m_Answers(new CAnswerArray) {}

CSubTest::~CSubTest() {}

CTOvoExtendedData::CTOvoExtendedData()
    : m_AnswersCount(0), m_IsReserveStation(0), m_FinishType(0), m_StationType(0), m_loaded(0) {}

CTOvoExtendedData::~CTOvoExtendedData() {}

// Only the loaded fields and the resolved pointers are reset. `m_Answers`, `m_Marks`,
// `m_Complect`, `m_SubTest`, `m_Scaler` and `m_TovoData` are left as they are.
void CHumanTest::ClearData() {
    m_REGIONCODE = 0;
    m_HumanTestID = NullGuid();
    m_ParticipantFK = NullGuid();
    m_PackageFK = NullGuid();
    m_FileName.Empty();
    m_RegionCode = 0;
    m_DepartmentCode.Empty();
    m_TestTypeCode = 0;
    m_WaveCode = 0;
    m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_StationCode = 0;
    m_AuditoriumCode.Empty();
    m_VariantCode = 0;
    m_ProcessCondition = 0;
    m_ReplicationCondition = 0;
    m_Reserves.Clear();
    m_REGION = nullptr;
    m_Participant = nullptr;
    m_Package = nullptr;
    m_Region = nullptr;
    m_Department = nullptr;
    m_TestType = nullptr;
    m_Subject = nullptr;
    m_HumanTestOld = NullGuid();
    m_ExamID = 0;
}

namespace {

// A null source gives null. A null entry becomes an empty answer, so positions and `GetByNumber`
// numbers stay the same in the copy.
_smart_ptr_t<CAnswerArray> CopyAnswers(const CAnswerArray* source) {
    if (!source)
        return _smart_ptr_t<CAnswerArray>();
    _smart_ptr_t<CAnswerArray> copy(new CAnswerArray);
    for (const _smart_ptr_t<CAnswer>& answer : *source) {
        _smart_ptr_t<CAnswer> made(new CAnswer);
        if (answer) {
            made->SetAnswerValue(answer->GetAnswerValue());
            made->SetReplaceValue(answer->GetReplaceValue());
            made->SetCategoryValue(answer->GetCategoryValue());
        }
        copy->Add(made);
    }
    return copy;
}

// A null result stays null in the copy.
_smart_ptr_t<CTestResult> CopyResult(const _smart_ptr_t<CTestResult>& source) {
    if (!source)
        return _smart_ptr_t<CTestResult>();
    _smart_ptr_t<CTestResult> copy(new CTestResult);
    copy->SetPrimaryMark(source->GetPrimaryMark());
    copy->SetTestResult(source->GetTestResult());
    return copy;
}

}  // namespace

// The answers, marks, part results, subtest and scaler get new objects. The rest is assigned, so
// the copy can be changed without touching the original's results.
_smart_ptr_t<CHumanTest> CHumanTest::CopyDeep() const {
    _smart_ptr_t<CHumanTest> copy(new CHumanTest);
    CHumanTest& c = *copy;
    c.m_REGIONCODE = m_REGIONCODE;
    c.m_HumanTestID = m_HumanTestID;
    c.m_ParticipantFK = m_ParticipantFK;
    c.m_PackageFK = m_PackageFK;
    c.m_FileName = m_FileName;
    c.m_RegionCode = m_RegionCode;
    c.m_DepartmentCode = m_DepartmentCode;
    c.m_TestTypeCode = m_TestTypeCode;
    c.m_WaveCode = m_WaveCode;
    c.m_SubjectCode = m_SubjectCode;
    c.m_ExamDate = m_ExamDate;
    c.m_StationCode = m_StationCode;
    c.m_AuditoriumCode = m_AuditoriumCode;
    c.m_VariantCode = m_VariantCode;
    c.m_ProcessCondition = m_ProcessCondition;
    c.m_ReplicationCondition = m_ReplicationCondition;
    c.m_Reserves = m_Reserves;
    if (m_Answers) {
        // Built with the copy, not with `*this`, so the new answers belong to the copy.
        c.m_Answers = _smart_ptr_t<CAnswersData>(new CAnswersData(c));
        // All four parts are set; a part null in the source stays null.
        for (long type = 0; type < 4; ++type)
            c.m_Answers->SetAnswers(type, CopyAnswers(m_Answers->GetAnswers(type).get()));
    }
    if (m_Marks) {
        c.m_Marks = _smart_ptr_t<CMarksData>(new CMarksData(c));
        CMarksData& marks = *c.m_Marks;
        marks.SetPrimaryMark(m_Marks->GetPrimaryMark());
        marks.SetPercentMark(m_Marks->GetPercentMark());
        marks.SetMark100(m_Marks->GetMark100());
        marks.SetMark5(m_Marks->GetMark5());
        marks.SetMarkX(m_Marks->GetMarkX());
        marks.SetRating(m_Marks->GetRating());
        marks.SetResults(CopyResult(m_Marks->GetResultA()), CopyResult(m_Marks->GetResultB()),
                         CopyResult(m_Marks->GetResultC()), CopyResult(m_Marks->GetResultD()));
    }
    // The complect and the pointers into the register, the package list and the scheme are
    // shared: the copy is of the result, not of what it refers to.
    c.m_Complect = m_Complect;
    // The subtest is copied field by field, and its answers through `CopyAnswers` like the test's
    // own.
    if (m_SubTest) {
        const CSubTest& from = *m_SubTest;
        _smart_ptr_t<CSubTest> subTest(new CSubTest);
        CSubTest& to = *subTest;
        to.m_RegionCode = from.m_RegionCode;
        to.m_SubTestID = from.m_SubTestID;
        to.m_HumanTestID = from.m_HumanTestID;
        to.m_ParticipantFK = from.m_ParticipantFK;
        to.m_PackageFK = from.m_PackageFK;
        to.m_SubtestType = from.m_SubtestType;
        to.m_ModuleCode = from.m_ModuleCode;
        to.m_TestTypeCode = from.m_TestTypeCode;
        to.m_WaveCode = from.m_WaveCode;
        to.m_SubjectCode = from.m_SubjectCode;
        to.m_SubtestName = from.m_SubtestName;
        to.m_ExamDate = from.m_ExamDate;
        to.m_StationCode = from.m_StationCode;
        to.m_VariantCode = from.m_VariantCode;
        to.m_ProcessCondition = from.m_ProcessCondition;
        to.m_PrimaryMark = from.m_PrimaryMark;
        to.m_Mark = from.m_Mark;
        to.m_RowCount = from.m_RowCount;
        to.m_Answers = CopyAnswers(from.m_Answers.get());
        c.m_SubTest = subTest;
    }
    c.m_REGION = m_REGION;
    c.m_Participant = m_Participant;
    c.m_Package = m_Package;
    c.m_Region = m_Region;
    c.m_Department = m_Department;
    c.m_TestType = m_TestType;
    c.m_Subject = m_Subject;
    // A new scaler is copy-constructed only when the source has one.
    if (m_Scaler)
        c.m_Scaler = std::make_unique<Scaler>(*m_Scaler);
    c.m_HumanTestOld = m_HumanTestOld;
    c.m_ExamID = m_ExamID;
    // `m_TovoData` is assigned as it is.
    c.m_TovoData = m_TovoData;
    return copy;
}
