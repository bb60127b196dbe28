#pragma once

// The appeal scheme: the demo scheme with the test types and subjects the appeal dialogs treat
// apart, each with one variant and one exam: the composition and the exposition (test type 3,
// subjects 20 and 21), the computer-delivered subject of the unified exam (test type 4, subject
// 25), the written exam of test type 5 and the final interview (test type 9), both subject 20, and
// a foreign language whose oral part is a subject of its own (9 and 29, test type 4). It is stored
// as a scheme version of the test process beside the demo scheme of RegionFixture; the exams keep
// their global IDs in every process, so whichever process's version is newest, the dialogs read
// the same rows. AppealResults puts participants, results and appeals of these exams into the
// fixture region; its rows leave with the region. A program that includes this links QorUseLoad
// (the register) and needs the check plug-ins of the build.
//
//   AppealTest::RegionFixture region(db);
//   ASSERT_TRUE(region.Build());
//   AppealTest::AppealSchemeFixture scheme(db);
//   ASSERT_TRUE(scheme.Build());
//   AppealTest::AppealResults results(region, db);
//   const auto result = results.AddResult(AppealTest::AppealScheme::InterviewExamID, "Сидоров");
//   const CString appeal = results.AddAppeal(result, AppealUtils::Composition, 10);
//   dialog.SetScheme(&scheme.Scheme());  dialog.SetRegionArray(&results.Register());
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "AppealFixture.h"
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CSchemeVersion.h"
#include "DemoScheme.h"
#include "RbdRegionArray.h"

namespace AppealTest {

namespace AppealScheme {

inline constexpr long CompositionTestTypeCode = QorTest::Demo::BasicTestTypeCode;  // 3
inline constexpr long UnifiedTestTypeCode = QorTest::Demo::UnifiedTestTypeCode;    // 4
inline constexpr long WrittenTestTypeCode = 5;
inline constexpr long InterviewTestTypeCode = 9;
inline constexpr long WrittenTestTypeID = 4;
inline constexpr long InterviewTestTypeID = 5;

/// Subject 20 is the composition in test type 3, the written exam in 5, the interview in 9.
inline constexpr long CompositionSubjectCode = 20;
inline constexpr long ExpositionSubjectCode = 21;
inline constexpr long ComputerSubjectCode = 25;
inline constexpr long LanguageSubjectCode = 9;
inline constexpr long OralLanguageSubjectCode = 29;

/// Oral answers (task type 3, D) of the oral language and the interview's criteria.
inline constexpr long OralCheckCode = 4;

/// The exams' global IDs (dat_Exams.ExamGlobalID).
inline constexpr long CompositionExamID = 501;
inline constexpr long ExpositionExamID = 502;
inline constexpr long ComputerExamID = 503;
inline constexpr long WrittenExamID = 504;
inline constexpr long InterviewExamID = 505;
inline constexpr long LanguageExamID = 506;
inline constexpr long OralLanguageExamID = 507;

/// Tasks of one type in a variant: `count` of them, numbered from 1; `maxMark` is the number
/// parameter of a detailed or oral task.
struct TaskRun {
    long type;
    long count;
    long checkCode;
    long maxMark;
};

/// One exam of the appeal scheme with its subject, its variant and its tasks.
struct Exam {
    long examID;
    long testTypeID;
    long testTypeCode;
    long subjectID;
    long subjectCode;
    const char* subjectName;
    const char* dativeName;
    const char* examDate;
    long variantCode;
    std::vector<TaskRun> tasks;
};

/// The exams in the order their subjects join their test types.
inline const std::vector<Exam>& Exams() {
    using QorTest::Demo::BasicTestTypeID;
    using QorTest::Demo::DefaultCheckCode;
    using QorTest::Demo::DichotomicCheckCode;
    using QorTest::Demo::UnifiedTestTypeID;
    // clang-format off
    static const std::vector<Exam> exams = {
        {CompositionExamID, BasicTestTypeID, CompositionTestTypeCode, 41, CompositionSubjectCode,
         "Сочинение", "Сочинению", "2026.12.03", 501, {{2, 5, DefaultCheckCode, 1}}},
        {ExpositionExamID, BasicTestTypeID, CompositionTestTypeCode, 42, ExpositionSubjectCode,
         "Изложение", "Изложению", "2026.12.03", 502, {{2, 5, DefaultCheckCode, 1}}},
        {ComputerExamID, UnifiedTestTypeID, UnifiedTestTypeCode, 43, ComputerSubjectCode,
         "Информатика (КЕГЭ)", "Информатике", "2026.06.19", 503, {{1, 4, DichotomicCheckCode, 0}}},
        {LanguageExamID, UnifiedTestTypeID, UnifiedTestTypeCode, 44, LanguageSubjectCode,
         "Английский язык", "Английскому языку", "2026.06.10", 506,
         {{1, 3, DichotomicCheckCode, 0}, {2, 2, DefaultCheckCode, 14}}},
        {OralLanguageExamID, UnifiedTestTypeID, UnifiedTestTypeCode, 45, OralLanguageSubjectCode,
         "Английский язык (устный)", "Английскому языку (устному)", "2026.06.15", 507,
         {{3, 4, OralCheckCode, 7}}},
        {WrittenExamID, WrittenTestTypeID, WrittenTestTypeCode, 46, CompositionSubjectCode,
         "Русский язык (письменный)", "Русскому языку (письменному)", "2026.06.03", 504,
         {{2, 3, DefaultCheckCode, 3}}},
        {InterviewExamID, InterviewTestTypeID, InterviewTestTypeCode, 47, CompositionSubjectCode,
         "Итоговое собеседование", "Итоговому собеседованию", "2026.02.11", 505,
         {{2, 5, DefaultCheckCode, 3}, {3, 13, OralCheckCode, 1}}},
    };
    // clang-format on
    return exams;
}

/// The exam of that global ID; null for one the appeal scheme does not add.
inline const Exam* FindExam(long examID) {
    for (const Exam& exam : Exams())
        if (exam.examID == examID)
            return &exam;
    return nullptr;
}

/// Empties `scheme` and fills it with the appeal scheme, not yet linked.
inline void BuildScheme(SCHEME::CScheme& scheme) {
    using namespace QorTest::Demo::Detail;
    QorTest::Demo::BuildScheme(scheme);
    AddCheckType(scheme, OralCheckCode, 3, "Устный ответ", "ProbeC.dll", "CheckDefault",
                 "0123456789");
    // Test types join in code order, as linking sorts them: 5 and 9 after the demo's 4.
    AddTestType(scheme, WrittenTestTypeID, WrittenTestTypeCode, "ГВЭ", {});
    AddTestType(scheme, InterviewTestTypeID, InterviewTestTypeCode, "Итоговое собеседование", {});
    for (const Exam& exam : Exams()) {
        _smart_ptr_t<SCHEME::CSubject> subject =
            Subject(exam.subjectID, exam.testTypeID, exam.subjectCode, exam.subjectName,
                    exam.dativeName, exam.variantCode, 0);
        _smart_ptr_t<SCHEME::CVariant> variant(new SCHEME::CVariant);
        const long variantID = exam.subjectID * 10;
        variant->SetVariantID(variantID);
        variant->SetTestTypeFK(exam.testTypeID);
        variant->SetSubjectFK(exam.subjectID);
        variant->SetVariantCode(exam.variantCode);
        long amounts[4] = {0, 0, 0, 0};
        long main = 0;
        for (const TaskRun& run : exam.tasks) {
            amounts[run.type] = run.count;
            for (long number = 1; number <= run.count; ++number) {
                ++main;
                _smart_ptr_t<SCHEME::CTask> task = Task(variantID * 100 + main, variantID, main,
                                                        run.type, number, run.checkCode, "1");
                task->SetNumberParam(run.maxMark);
                variant->GetTasks()->Add(task);
            }
        }
        variant->SetTaskAmountA(amounts[0]);
        variant->SetTaskAmountB(amounts[1]);
        variant->SetTaskAmountC(amounts[2]);
        variant->SetTaskAmountD(amounts[3]);
        subject->SetTaskAmountA(amounts[0]);
        subject->SetTaskAmountB(amounts[1]);
        subject->SetTaskAmountC(amounts[2]);
        subject->SetTaskAmountD(amounts[3]);
        subject->GetVariants()->Add(variant);
        // Not linked yet, so the arrays have no index: found by walking.
        for (const auto& testType : *scheme.GetTestTypes())
            if (testType->GetTestTypeID() == exam.testTypeID)
                testType->GetSubjects()->Add(subject);
        CString variants;
        variants.Format("%ld", exam.variantCode);
        AddExam(scheme, exam.examID, exam.testTypeID, exam.subjectID, exam.examDate, variants);
    }
}

/// The appeal scheme, linked; an empty pointer when it does not link, with the reason in `error`.
inline _smart_ptr_t<SCHEME::CScheme> MakeScheme(CString* error = nullptr) {
    _smart_ptr_t<SCHEME::CScheme> scheme(new SCHEME::CScheme);
    BuildScheme(*scheme);
    if (!scheme->InitPointers(error))
        return _smart_ptr_t<SCHEME::CScheme>();
    return scheme;
}

}  // namespace AppealScheme

/// This process's version of the appeal scheme: above the demo scheme's of the process
/// (ProcessSchemeVersion), below the scheme tests' newest versions (from 2e9).
inline double ProcessAppealSchemeVersion() {
    return 1600000000.0 + static_cast<double>(getpid());
}

/// The appeal scheme, linked in memory and stored as this process's scheme version; the
/// destructor removes the version.
class AppealSchemeFixture {
public:
    explicit AppealSchemeFixture(CDatabase& db) : m_db(db) {}
    ~AppealSchemeFixture() {
        if (m_db.IsOpen())
            RemoveSchemeVersion(m_db, ProcessAppealSchemeVersion());
    }
    AppealSchemeFixture(const AppealSchemeFixture&) = delete;
    AppealSchemeFixture& operator=(const AppealSchemeFixture&) = delete;

    /// Links the scheme and stores it. False (with a test failure added) when either fails.
    bool Build() {
        const double version = ProcessAppealSchemeVersion();
        RemoveSchemeVersion(m_db, version);
        CString error;
        m_scheme = AppealScheme::MakeScheme(&error);
        if (!m_scheme) {
            ADD_FAILURE() << "the appeal scheme does not link: " << error.GetString();
            return false;
        }
        CString id;
        id.Format("%.0f", version);
        if (!SCHEME::CSchemeVersion::CreateDB(*m_scheme, 0, id, "01.06.2026", SchemeType::Keys,
                                              m_db, &error)) {
            ADD_FAILURE() << "the appeal scheme is not stored: " << error.GetString();
            return false;
        }
        return true;
    }

    /// The linked scheme a host hands to the dialogs (valid after Build).
    SCHEME::CScheme& Scheme() { return *m_scheme; }
    _smart_ptr_t<SCHEME::CScheme> SchemePointer() const { return m_scheme; }

private:
    CDatabase& m_db;
    _smart_ptr_t<SCHEME::CScheme> m_scheme;
};

/// The register statement of the fixture's two regions (bind both region codes).
inline const char* RegisterQuery() {
    return "SELECT r.*, a.*, s.* FROM rbdc_Regions AS r"
           " LEFT JOIN rbd_Areas AS a ON a.Region = r.REGION AND a.IsDeleted = 0"
           " LEFT JOIN rbd_Schools AS s ON s.AreaFK = a.AreaID AND s.REGION = a.REGION AND"
           " s.DeleteType = 0 WHERE r.REGION IN (?, ?) ORDER BY r.REGION, a.AreaCode, s.SchoolCode";
}

/// Participants with results of the appeal scheme's exams and appeals on them, in the fixture
/// region (its first area's first school); the region fixture removes the rows.
class AppealResults {
public:
    struct Result {
        CString participantId;
        CString humanTestId;
        long examId = 0;
        /// The participant's region (0 for the fixture region).
        long region = 0;
    };

    AppealResults(RegionFixture& region, CDatabase& db) : m_region(region), m_db(db) {}

    /// Where a participant is registered: a region of the fixture and one of its schools.
    struct Place {
        long region = 0;
        CString schoolId;
    };
    /// The fixture region's first area's first school, where AddResult registers.
    Place DefaultPlace() const { return {m_region.withAreas, m_region.areas[1].schools[0].id}; }
    /// An area with one school in the fixture's second region, which has none of its own, so a
    /// participant can be registered in a region the register lists second. Call it before the
    /// first Register(). An empty school (and a test failure) when a statement failed.
    Place AddSchoolInSecondRegion() {
        Place place{m_region.withoutAreas, RegionFixture::NewId()};
        const CString area = RegionFixture::NewId();
        const bool ok =
            Exec(m_db,
                 "INSERT INTO dbo.rbd_Areas (REGION, AreaID, AreaCode, AreaName) "
                 "VALUES (?, ?, 1, 'Район второго региона')",
                 {CDatabaseParam(place.region), CDatabaseParam(area)}) &&
            Exec(m_db,
                 "INSERT INTO dbo.rbd_Schools (REGION, SchoolID, SchoolCode, SchoolName, AreaFK) "
                 "VALUES (?, ?, 201, 'Школа второго региона', ?)",
                 {CDatabaseParam(place.region), CDatabaseParam(place.schoolId),
                  CDatabaseParam(area)});
        if (!ok)
            place.schoolId.Empty();
        return place;
    }

    /// A participant registered for `examId` (an exam of the appeal scheme or of the demo) with
    /// a checked result of it: marks, one answer per task type of the variant, process
    /// condition `condition`. Empty IDs (and a test failure) when a statement failed.
    Result AddResult(long examId, const CString& surname, const CString& name = "Иван",
                     const CString& secondName = "Петрович", long condition = 6) {
        return AddResultAt(DefaultPlace(), examId, surname, name, secondName, condition);
    }

    /// The same, with the participant registered at `place`.
    Result AddResultAt(const Place& place, long examId, const CString& surname,
                       const CString& name = "Иван", const CString& secondName = "Петрович",
                       long condition = 6) {
        Result result;
        const CString participant = RegionFixture::NewId();
        if (!Exec(
                m_db,
                "INSERT INTO dbo.rbd_Participants (REGION, ParticipantID, Surname, Name, "
                "SecondName, DocumentSeries, DocumentNumber, SchoolRegistration) "
                "VALUES (?, ?, ?, ?, ?, '4502', '111222', ?)",
                {CDatabaseParam(place.region), CDatabaseParam(participant), CDatabaseParam(surname),
                 CDatabaseParam(name), CDatabaseParam(secondName), CDatabaseParam(place.schoolId)}))
            return result;
        result.participantId = participant;
        result.region = place.region;
        return AddResultOf(result, examId, condition);
    }

    /// Another result of the participant of `of`, registered for `examId` (an exam of the
    /// appeal scheme or of the demo), in `condition`, with marks and answers as AddResult's.
    Result AddResultOf(const Result& of, long examId, long condition = 6) {
        Result result;
        Codes codes{m_region.testTypeCode, m_region.subjectCode, m_region.examDate, 101};
        std::vector<long> types = {1};
        if (const AppealScheme::Exam* exam = AppealScheme::FindExam(examId)) {
            codes = {exam->testTypeCode, exam->subjectCode, exam->examDate, exam->variantCode};
            types.clear();
            for (const AppealScheme::TaskRun& run : exam->tasks)
                types.push_back(run.type);
        } else if (examId != m_region.examId) {
            ADD_FAILURE() << "no exam " << examId << " in the appeal scheme";
            return result;
        }
        if (!Exec(m_db,
                  "INSERT INTO dbo.rbd_ParticipantsExams (REGION, ParticipantID, ExamGlobalID) "
                  "VALUES (?, ?, ?)",
                  {CDatabaseParam(RegionOf(of)), CDatabaseParam(of.participantId),
                   CDatabaseParam(examId)}))
            return result;
        result = AddTest(of, codes, condition, examId);
        bool ok = !result.humanTestId.IsEmpty();
        for (long type : types)
            ok = ok && Exec(m_db,
                            "INSERT INTO dbo.res_Answers (HumanTestFK, REGION, TaskTypeCode, "
                            "TaskNumber, AnswerValue) VALUES (?, ?, ?, 1, '1')",
                            {CDatabaseParam(result.humanTestId), CDatabaseParam(RegionOf(of)),
                             CDatabaseParam(type)});
        return ok ? result : Result();
    }

    /// What a result is of, when it is of no exam the appeal scheme holds.
    struct Codes {
        long testType = 0;
        long subject = 0;
        CString examDate;
        long variant = 0;
    };
    /// A result of the participant of `of` with those codes (subject and test type need not be
    /// the scheme's), in `condition`, with marks (primary 10, 100-point 50) and no answers.
    Result AddTest(const Result& of, const Codes& codes, long condition = 6, long examId = 0) {
        Result result;
        const CString test = RegionFixture::NewId();
        const bool ok =
            Exec(m_db,
                 "INSERT INTO dbo.res_HumanTests (HumanTestID, REGION, ParticipantFK, "
                 "SubjectCode, TestTypeCode, ExamDate, VariantCode, ExamID, ProcessCondition) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {CDatabaseParam(test), CDatabaseParam(RegionOf(of)),
                  CDatabaseParam(of.participantId), CDatabaseParam(codes.subject),
                  CDatabaseParam(codes.testType), CDatabaseParam(codes.examDate),
                  CDatabaseParam(codes.variant), CDatabaseParam(examId),
                  CDatabaseParam(condition)}) &&
            Exec(m_db,
                 "INSERT INTO dbo.res_Marks (HumanTestID, REGION, PrimaryMark, Mark100, Mark5) "
                 "VALUES (?, ?, 10, 50, 4)",
                 {CDatabaseParam(test), CDatabaseParam(RegionOf(of))});
        if (ok) {
            result.participantId = of.participantId;
            result.humanTestId = test;
            result.examId = examId;
            result.region = RegionOf(of);
        }
        return result;
    }

    /// Sets a result's marks: primary and 100-point mark and the texts of results A to D.
    bool SetMarks(const Result& result, long primary, long mark100, const CString& resultA = "",
                  const CString& resultB = "", const CString& resultC = "",
                  const CString& resultD = "") {
        return Exec(m_db,
                    "UPDATE dbo.res_Marks SET PrimaryMark = ?, Mark100 = ?, TestResultA = ?, "
                    "TestResultB = ?, TestResultC = ?, TestResultD = ? WHERE HumanTestID = ?",
                    {CDatabaseParam(primary), CDatabaseParam(mark100), CDatabaseParam(resultA),
                     CDatabaseParam(resultB), CDatabaseParam(resultC), CDatabaseParam(resultD),
                     CDatabaseParam(result.humanTestId)});
    }

    /// An exam of the appeal scheme's stored version, `daysAgo` days before today, of a test
    /// type and subject the scheme holds; its global ID is this process's own. It leaves with
    /// the scheme version. 0 (and a test failure) when it is not stored.
    long AddRecentExam(long testType, long subject, int daysAgo = 0) {
        const long examId = 100000000L + 10L * static_cast<long>(getpid()) + m_recentExams++;
        const std::time_t when = std::time(nullptr) - std::time_t(daysAgo) * 24 * 60 * 60;
        std::tm day{};
        localtime_r(&when, &day);
        char date[16];
        std::strftime(date, sizeof date, "%Y.%m.%d", &day);
        return Exec(m_db,
                    "INSERT INTO dbo.dat_Exams (ExamGlobalID, SchemeVersionID, TestTypeCode, "
                    "SubjectCode, ExamDate) VALUES (?, ?, ?, ?, ?)",
                    {CDatabaseParam(examId), CDatabaseParam(ProcessAppealSchemeVersion()),
                     CDatabaseParam(testType), CDatabaseParam(subject), CDatabaseParam(date)})
                   ? examId
                   : 0;
    }

    /// The oral part of a written language result: a subtest of the oral subject on the oral
    /// exam's date, under the written result; its identifier goes to `subtestId` when given.
    bool AddOralPart(const Result& written, CString* subtestId = nullptr) {
        const AppealScheme::Exam& oral = *AppealScheme::FindExam(AppealScheme::OralLanguageExamID);
        const CString id = RegionFixture::NewId();
        if (subtestId)
            *subtestId = id;
        return Exec(m_db,
                    "INSERT INTO dbo.res_SubTests (REGION, SubtestID, HumanTestID, ParticipantFK, "
                    "SubtestType, TestTypeCode, SubjectCode, SubtestName, ExamDate, VariantCode, "
                    "ProcessCondition) VALUES (?, ?, ?, ?, 2, ?, ?, 'Устная часть', ?, ?, 6)",
                    {CDatabaseParam(RegionOf(written)), CDatabaseParam(id),
                     CDatabaseParam(written.humanTestId), CDatabaseParam(written.participantId),
                     CDatabaseParam(oral.testTypeCode), CDatabaseParam(oral.subjectCode),
                     CDatabaseParam(oral.examDate), CDatabaseParam(oral.variantCode)});
    }

    /// An appeal of `appealType` (1 to 5, AppealUtils::Types) in `condition` on the result (also
    /// the result it was made on, which the list finds related appeals by), with its identity
    /// (object type 2 for rechecks, else 1) and the decision row naming the exam; its
    /// identifier, empty (and a test failure) when a statement failed.
    CString AddAppeal(const Result& result, long appealType, long condition) {
        const CString appeal = RegionFixture::NewId();
        const long region = RegionOf(result);
        const long objectType = appealType == 3 || appealType == 4 ? 2 : 1;
        const bool ok =
            Exec(m_db,
                 "INSERT INTO dbo.ac_Appeals (REGION, AppealID, HumanTestFK, HumanTestOld, "
                 "AppealType, AppealCondition) VALUES (?, ?, ?, ?, ?, ?)",
                 {CDatabaseParam(region), CDatabaseParam(appeal),
                  CDatabaseParam(result.humanTestId), CDatabaseParam(result.humanTestId),
                  CDatabaseParam(appealType), CDatabaseParam(condition)}) &&
            Exec(m_db,
                 "INSERT INTO dbo.ac_AppealIdentities (AppealID, REGION, ObjectType) "
                 "VALUES (?, ?, ?)",
                 {CDatabaseParam(appeal), CDatabaseParam(region), CDatabaseParam(objectType)}) &&
            Exec(m_db,
                 "INSERT INTO dbo.ac_AppealDecisions (REGION, AppealID, ExamID, ParticipantFK) "
                 "VALUES (?, ?, ?, ?)",
                 {CDatabaseParam(region), CDatabaseParam(appeal), CDatabaseParam(result.examId),
                  CDatabaseParam(result.participantId)});
        return ok ? appeal : CString();
    }

    /// An appeal's mark change: old and new primary and 100-point marks, and when it was made
    /// and last changed ("YYYY-MM-DD hh:mm:ss").
    struct MarkChange {
        long oldPrimary = 10;
        long newPrimary = 12;
        long oldMark100 = 50;
        long newMark100 = 56;
        const char* createDate = "2026-06-20 10:00:00";
        const char* updateDate = "2026-06-21 11:30:00";
    };
    bool AddMarkChange(const Result& result, const CString& appealId, const MarkChange& change) {
        return Exec(m_db,
                    "INSERT INTO dbo.ac_AppealChanges (REGION, AppealID, OldPrimaryMark, "
                    "OldMark100, NewPrimaryMark, NewMark100, CreateDate, UpdateDate) "
                    "VALUES (?, ?, ?, ?, ?, ?, CAST(? AS timestamp), CAST(? AS timestamp))",
                    {CDatabaseParam(RegionOf(result)), CDatabaseParam(appealId),
                     CDatabaseParam(change.oldPrimary), CDatabaseParam(change.oldMark100),
                     CDatabaseParam(change.newPrimary), CDatabaseParam(change.newMark100),
                     CDatabaseParam(change.createDate), CDatabaseParam(change.updateDate)});
    }

    /// One appeal of a set AddAppeals stores.
    struct FixtureAppeal {
        long type = 0;
        long condition = 0;
        Result result;
        CString id;
    };
    /// The exam an appeal of `type` is about in the sets: the written exam for appeals (1, 2),
    /// the language exam for rechecks (3, 4), the final interview for its review (5).
    static long ExamOfAppealType(long type) {
        return type == 3 || type == 4 ? AppealScheme::LanguageExamID
               : type == 5            ? AppealScheme::InterviewExamID
                                      : AppealScheme::WrittenExamID;
    }
    /// The conditions an appeal of `type` passes through: the codes of its condition table
    /// (CAppeal.h: the recheck table for types 3 and 4, the appeal table otherwise).
    static std::vector<long> ConditionsOf(long type) {
        const CEnum& table =
            type == 3 || type == 4 ? RecheckingConditionTexts() : AppealConditionTexts();
        std::vector<long> codes;
        for (const CEnum::CItem& item : table)
            codes.push_back(item.code);
        return codes;
    }
    /// An appeal of `type` (1 to 5) in each condition of ConditionsOf(type), in that order, each
    /// on a result of its own participant (surname `surname`) of ExamOfAppealType(type); a
    /// satisfied one (100) carries the default MarkChange, for type 5 with the pass marks 0 and 1
    /// ("незач." to "зач."). Stops at the first failed statement (with a test failure).
    std::vector<FixtureAppeal> AddAppeals(long type, const CString& surname = "Апеллянтов") {
        std::vector<FixtureAppeal> appeals;
        for (long condition : ConditionsOf(type)) {
            FixtureAppeal appeal{type, condition, AddResult(ExamOfAppealType(type), surname), ""};
            if (appeal.result.humanTestId.IsEmpty())
                break;
            appeal.id = AddAppeal(appeal.result, type, condition);
            if (appeal.id.IsEmpty())
                break;
            if (condition == 100) {
                MarkChange change;
                if (type == AppealUtils::Composition)
                    change.oldMark100 = 0, change.newMark100 = 1;
                if (!AddMarkChange(appeal.result, appeal.id, change))
                    break;
            }
            appeals.push_back(appeal);
        }
        return appeals;
    }

    /// The register of the fixture's two regions, loaded at the first call.
    RBD::CRegionArray& Register() {
        if (m_register.Size() == 0) {
            CString error;
            if (!m_register.LoadDB(
                    RegisterQuery(),
                    {CDatabaseParam(m_region.withAreas), CDatabaseParam(m_region.withoutAreas)},
                    m_db, &error))
                ADD_FAILURE() << "the register does not load: " << error.GetString();
        }
        return m_register;
    }

private:
    long RegionOf(const Result& result) const {
        return result.region ? result.region : m_region.withAreas;
    }

    RegionFixture& m_region;
    CDatabase& m_db;
    RBD::CRegionArray m_register;
    long m_recentExams = 0;
};

}  // namespace AppealTest
