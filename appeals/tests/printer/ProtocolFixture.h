#pragma once

// Appeals built in memory for the protocol pages: the participant with region and school, the
// human test with its subject, answers, marks, complect and computer-exam data, as the loaders
// and the scheme would link them. A spec says what varies; the fixture owns everything the appeal
// points at.
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "CAnswersData.h"
#include "CAppeal.h"
#include "CComplect.h"
#include "CHumanTest.h"
#include "CMarksData.h"
#include "CParticipant.h"
#include "CSchool.h"
#include "CSheet_AB.h"
#include "CSheet_E.h"
#include "CSheet_R.h"
#include "CSubject.h"
#include "CTOvoExtendedData.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTasksConfig.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "ProtocolWords.h"
#include "RbdRegion.h"

namespace PrinterTest {

/// One answer of a part; a null text leaves its number without an answer.
struct AnswerSpec {
    const char* text;
    long category;
};

/// One task of the variants: main number, task type, number within the type.
struct TaskSpec {
    long main, type, number;
};

struct AppealSpec {
    long appealType = 1;
    long region = 77;
    long subjectCode = 2;
    /// The human test's test type (5, 7 and 8 are the ЖАВ examinations).
    long testType = 1;
    /// The subject's variants, each with `tasks`; the human test names `variantCode`.
    std::vector<long> variantCodes = {11, 12};
    long variantCode = 12;
    std::vector<TaskSpec> tasks;
    /// The answers of task types 1, 2 and 3, by number from 1.
    std::vector<AnswerSpec> answersB, answersC, answersD;
    bool school = true;
    bool configuration = false;
    /// The complect's oral sheet (code 777) and oral registration sheet (variant 101).
    bool oralSheet = false;
    /// The complect's written sheet (with a sheet identifier), beside the oral one.
    bool writtenSheet = false;
    /// The oral sheet's own subject (code 29) with these tasks in its one variant.
    std::vector<TaskSpec> oralSubjectTasks;
    std::vector<CTOvoExtendedData::tovo_marks_data_t> computerAnswers;
};

class ProtocolAppeal {
public:
    explicit ProtocolAppeal(const AppealSpec& spec) {
        m_region.SetRegionCode(spec.region);
        m_region.SetRegionName("Москва");
        m_school.SetSchoolCode(123);
        m_school.SetSchoolName("Школа №1");

        m_subject = Subject(spec.subjectCode, "Математика", spec.variantCodes, spec.tasks);
        if (spec.configuration) {
            SCHEME::CTasksConfig& config = *m_subject->GetTasksConfig();
            config.AddExersise("Задание", "", 2, 1, 1, 1);
            config.AddCriterion(1, "К2", "", 2, 2, -1);
        }
        if (!spec.oralSubjectTasks.empty())
            m_oralSubject = Subject(29, "Устная часть", {1}, spec.oralSubjectTasks);

        _smart_ptr_t<CParticipant> participant(new CParticipant);
        participant->SetSurname("Иванов");
        participant->SetName("Иван");
        participant->SetSecondName("Иванович");
        participant->SetDocumentSeries("4500");
        participant->SetDocumentNumber("123456");
        participant->SetRegion(&m_region);
        participant->SetSchool(spec.school ? &m_school : nullptr);

        m_test = _smart_ptr_t<CHumanTest>(new CHumanTest);
        m_test->SetSubject(m_subject.get());
        m_test->SetTestTypeCode(spec.testType);
        m_test->SetVariantCode(spec.variantCode);
        m_test->SetExamDate("01.06.2026");
        m_test->SetAuditoriumCode("0101");
        _smart_ptr_t<CAnswersData> answers(new CAnswersData(*m_test));
        answers->SetAnswers(1, Answers(spec.answersB));
        answers->SetAnswers(2, Answers(spec.answersC));
        answers->SetAnswers(3, Answers(spec.answersD));
        m_test->SetAnswers(answers);
        _smart_ptr_t<CMarksData> marks(new CMarksData(*m_test));
        marks->SetPrimaryMark(15);
        marks->SetMark5(4);
        marks->SetResults(Result(0), Result(9), Result(6), Result(3));
        m_test->SetMarks(marks);

        _smart_ptr_t<CComplect> complect(new CComplect);
        complect->SetStuffCode("0042");
        complect->SetBarcode_R("R123");
        _smart_ptr_t<CSheet_R> registration(new CSheet_R);
        registration->SetStationCode(42);
        complect->SetSheet_R(registration);
        if (spec.oralSheet) {
            _smart_ptr_t<CSheet_E> oral(new CSheet_E('D'));
            oral->SetSheetID(CGuid::New());
            oral->SetSheetCode(777);
            oral->SetSubject(m_oralSubject ? m_oralSubject.get() : m_subject.get());
            complect->SetSheet_D(oral);
            _smart_ptr_t<CSheet_R> oralRegistration(new CSheet_R);
            oralRegistration->SetVariantCode(101);
            complect->SetSheet_RO(oralRegistration);
        }
        if (spec.writtenSheet) {
            _smart_ptr_t<CSheet_AB> written(new CSheet_AB);
            written->SetSheetID(CGuid::New());
            complect->SetSheet_AB(written);
        }
        m_test->SetComplect(complect);

        CTOvoExtendedData tovo;
        CString text = "box-7";
        tovo.SetContainerName(text);
        text = "answers.xml";
        tovo.SetFileName(text);
        text = "CRC1";
        tovo.SetCheckSum(text);
        text = "02.06.2026";
        tovo.SetAgreementDate(text);
        tovo.GetAnswers() = spec.computerAnswers;
        m_test->SetTovoData(tovo);

        m_appeal.SetAppealTypeCode(spec.appealType);
        m_appeal.SetREGIONCODE(spec.region);
        m_appeal.SetAppealID(CGuid(CString("0A1B2C3D-0000-0000-0000-000000000001")));
        m_appeal.SetIdentity(CObjectIdentity(1));
        m_appeal.SetParticipant(participant);
        m_appeal.SetHumanTest(m_test);
    }

    const CAppeal& Appeal() const { return m_appeal; }
    CHumanTest& Test() { return *m_test; }
    SCHEME::CSubject* OralSubject() const { return m_oralSubject.get(); }

private:
    static _smart_ptr_t<SCHEME::CSubject> Subject(long code, const char* name,
                                                  const std::vector<long>& variants,
                                                  const std::vector<TaskSpec>& tasks) {
        _smart_ptr_t<SCHEME::CSubject> subject(new SCHEME::CSubject);
        subject->SetSubjectCode(code);
        subject->SetSubjectName(name);
        for (long variantCode : variants) {
            _smart_ptr_t<SCHEME::CVariant> variant(new SCHEME::CVariant);
            variant->SetVariantCode(variantCode);
            for (const TaskSpec& t : tasks) {
                _smart_ptr_t<SCHEME::CTask> task(new SCHEME::CTask);
                // The variant's code is in the main numbers, so a test sees which variant it got.
                task->SetMainNumber(t.main + (variantCode == variants.front() ? 100 : 0));
                task->SetTaskTypeCode(t.type);
                task->SetTaskNumber(t.number);
                variant->GetTasks()->Add(task);
            }
            subject->GetVariants()->Add(variant);
        }
        return subject;
    }

    static _smart_ptr_t<CAnswerArray> Answers(const std::vector<AnswerSpec>& specs) {
        _smart_ptr_t<CAnswerArray> answers(new CAnswerArray);
        for (const AnswerSpec& spec : specs) {
            _smart_ptr_t<CAnswer> answer;
            if (spec.text) {
                answer = _smart_ptr_t<CAnswer>(new CAnswer);
                answer->SetAnswerValue(spec.text);
                answer->SetCategoryValue(spec.category);
            }
            answers->Add(answer);
        }
        return answers;
    }

    static _smart_ptr_t<CTestResult> Result(long primary) {
        _smart_ptr_t<CTestResult> result(new CTestResult);
        result->SetPrimaryMark(primary);
        return result;
    }

    RBD::CRegion m_region;
    RBD::CSchool m_school;
    _smart_ptr_t<SCHEME::CSubject> m_subject;
    _smart_ptr_t<SCHEME::CSubject> m_oralSubject;
    _smart_ptr_t<CHumanTest> m_test;
    CAppeal m_appeal;
};

// ---- the fixture appeals the protocol tests share ----

// Short answers 1, 2, 3, 25, 26 (3 unanswered, 25 answered empty), detailed answers 1 and 2, and
// oral answers 1, 3 and 8.
inline AppealSpec WrittenSpec() {
    AppealSpec s;
    s.tasks = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {25, 1, 25}, {26, 1, 26}, {27, 2, 1}, {28, 2, 2}};
    s.answersB.assign(26, {nullptr, 0});
    s.answersB[0] = {"12", 1};
    s.answersB[1] = {"абв", 0};
    s.answersB[24] = {"", 0};
    s.answersB[25] = {"7", 1};
    s.answersC = {{"2", 2}, {"", 0}};
    s.answersD = {{"2", 2},     {nullptr, 0}, {"1", 1},     {nullptr, 0},
                  {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {"0", 0}};
    return s;
}

// `s` as an appeal of `appealType` from `region`.
inline AppealSpec WithType(AppealSpec s, long appealType, long region = 77) {
    s.appealType = appealType;
    s.region = region;
    return s;
}

// Two oral tasks alone: the complect's oral sheet without a written one.
inline AppealSpec OralOnlySpec() {
    AppealSpec s = WrittenSpec();
    s.tasks = {{1, 3, 1}, {2, 3, 2}};
    s.oralSheet = true;
    return s;
}

// The oral sheet has its own subject, whose one variant holds oral task 1 (main number 5).
inline AppealSpec OralAndWrittenSpec() {
    AppealSpec s = WrittenSpec();
    s.oralSheet = true;
    s.writtenSheet = true;
    s.oralSubjectTasks = {{5, 3, 1}};
    return s;
}

// A computer-delivered exam: the answer records of tasks 24 and 25, the latter with two matrix
// rows out of key order.
inline AppealSpec ComputerDeliveredSpec() {
    AppealSpec s = WrittenSpec();
    s.testType = 9;
    s.computerAnswers.resize(2);
    s.computerAnswers[0].code = 24;
    s.computerAnswers[0].rows = {{1, {"не тот"}}};
    s.computerAnswers[1].code = 25;
    s.computerAnswers[1].rows = {{2, {"б"}}, {1, {"а", "в"}}};
    return s;
}

// Test type 5, a ЖАВ examination.
inline AppealSpec JavSpec() {
    AppealSpec s = WrittenSpec();
    s.testType = 5;
    return s;
}

/// Puts a fixed clock in place of the pages' clock for the guard's life.
class ClockGuard {
public:
    explicit ClockGuard(std::time_t now) : m_old(AppendixPrinterWords::ProtocolClock()) {
        AppendixPrinterWords::ProtocolClock() = [now] { return now; };
    }
    ~ClockGuard() { AppendixPrinterWords::ProtocolClock() = m_old; }
    ClockGuard(const ClockGuard&) = delete;
    ClockGuard& operator=(const ClockGuard&) = delete;

private:
    std::function<std::time_t()> m_old;
};

/// Noon of a day in UTC: the same date in every time zone the tests run in.
inline std::time_t Noon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return timegm(&t);
}

}  // namespace PrinterTest
