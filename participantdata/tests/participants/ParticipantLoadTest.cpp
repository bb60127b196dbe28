// Participants and their results from the test server: a caller's statement with a bound
// surname holding an apostrophe, initialisation against the register and the demo scheme, the
// reload with results, answers and marks, the appeal and correction checks, the subtest and
// form data loaded on demand, and a deep copy changed apart from its source.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppealFixture.h"
#include "CParticipantArray.h"
#include "CSchool.h"
#include "CSubject.h"
#include "CTestType.h"
#include "DbTestServer.h"
#include "ParticipantFixture.h"
#include "ParticipantQueries.h"
#include "RbdRegionArray.h"
#include "TaskAnswers.h"

namespace ParticipantLoadTest {
namespace {

// Each test gets a built region and participant fixture, plus two things that InitParticipant and
// InitParticipantArray resolve codes against. One is the register for the region, with its areas
// and schools. The other is the demo scheme.
class ParticipantLoad : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        results = std::make_unique<AppealTest::ParticipantFixture>(*region, db);
        ASSERT_TRUE(results->Build());
        CString error;
        // The LEFT JOINs keep a region that has no areas, and an area that has no schools.
        // Ordering by area and school code fixes the order that tests index into, such as
        // areas[1].schools[1].
        ASSERT_EQ(regions.LoadDB("SELECT r.*, a.*, s.* FROM rbdc_Regions AS r LEFT JOIN rbd_Areas "
                                 "AS a ON a.REGION = r.REGION LEFT JOIN rbd_Schools AS s ON "
                                 "s.AreaFK = a.AreaID WHERE r.REGION = ? "
                                 "ORDER BY a.AreaCode, s.SchoolCode",
                                 {CDatabaseParam(region->withAreas)}, db, &error),
                  1)
            << error.GetString();
        // An empty scheme pointer fails setup, and the message carries the reason MakeScheme wrote
        // into error.
        scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
    }
    void TearDown() override {
        results.reset();
        region.reset();
    }

    /// The participants of this process's region with the surname, loaded by the caller's
    /// statement.
    int LoadBySurname(CParticipantArray& participants, const CString& surname, CString* error) {
        // Region and surname go in as bound parameters and are never pasted into the statement
        // text. The apostrophe surname and the statement-breaking text in the first test depend on
        // this.
        return participants.LoadParticipantArray(
            "SELECT " + QorUseLoad::ParticipantSelectList("p") +
                " FROM dbo.rbd_Participants AS p WHERE p.REGION = ? AND p.Surname = ?",
            {CDatabaseParam(region->withAreas), CDatabaseParam(surname)}, db, error);
    }
    // Reloaded finds the fixture's participant by surname and then reloads it, which brings in its
    // results. Any match count other than one returns an empty pointer, so every caller checks the
    // pointer with ASSERT_TRUE before using it.
    _smart_ptr_t<CParticipant> Reloaded() {
        CParticipantArray participants;
        CString error;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(LoadBySurname(participants, results->surname, &error), 1) << error.GetString();
        if (participants.Size() != 1)
            return _smart_ptr_t<CParticipant>();
        const _smart_ptr_t<CParticipant> participant = participants.Get(0UL);
        // ReloadParticipant is what fills the human tests. A participant loaded by the statement
        // alone has an empty list.
        EXPECT_EQ(participant->ReloadParticipant(db, &error), 1) << error.GetString();
        return participant;
    }

    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::ParticipantFixture> results;
    RBD::CRegionArray regions;
    _smart_ptr_t<SCHEME::CScheme> scheme;
};

TEST_F(ParticipantLoad, CallersStatementFindsAnApostropheSurnameAndInitialises) {
    CParticipantArray participants;
    CString error;
    ASSERT_EQ(LoadBySurname(participants, results->surname, &error), 1) << error.GetString();
    ASSERT_EQ(participants.Size(), 1u);
    const _smart_ptr_t<CParticipant> p = participants.Get(0UL);
    // The surname with an apostrophe comes back whole through the bound parameter.
    EXPECT_EQ(p->GetSurname(), "О'Коннор");
    EXPECT_EQ(p->GetName(), "Мэри");
    EXPECT_EQ(p->GetParticipantID().AsText(), results->participantId);
    EXPECT_EQ(p->GetClass(), "11А");
    EXPECT_EQ(p->GetIsRefugee(), "Нет");
    EXPECT_EQ(p->GetMedalPretender(), "Да");
    EXPECT_EQ(p->GetPropertyMedal(), 1);
    // ToString puts surname, then name, then the document in parentheses, as the records test also
    // shows.
    EXPECT_EQ(p->ToString(), "О'Коннор Мэри (4501 654321)");
    ASSERT_TRUE(p->GetHumanTests());
    // The human test list exists but is empty until a reload.
    EXPECT_EQ(p->GetHumanTests()->Size(), 0u) << "results come with the reload";

    // After InitParticipantArray the participant holds pointers into regions and into the scheme.
    // The checks below compare those pointers, not copies.
    ASSERT_EQ(participants.InitParticipantArray(*scheme, regions, &error), 1) << error.GetString();
    const RBD::CRegion* registerRegion = regions.GetByCode(region->withAreas).get();
    // GetREGION and GetRegion both point at the very register region object held in regions.
    EXPECT_EQ(p->GetREGION(), registerRegion);
    ASSERT_NE(p->GetSchool(), nullptr);
    // The expected school is the fixture's second school of its second area, in the order the
    // register query sorts them.
    EXPECT_EQ(p->GetSchool()->GetSchoolName(), region->areas[1].schools[1].name);
    ASSERT_NE(p->GetArea(), nullptr);
    EXPECT_EQ(p->GetRegion(), registerRegion);
    ASSERT_NE(p->GetRegionFinish(), nullptr) << "77 is a region of the demo scheme";
    ASSERT_NE(p->GetParticipantSex(), nullptr);
    EXPECT_EQ(p->GetParticipantSex()->name, "Женский");
    ASSERT_NE(p->GetGraduateCategory(), nullptr);
    EXPECT_EQ(p->GetGraduateCategory()->code, results->categoryCode);
    EXPECT_EQ(p->GetGraduateCategory()->name, "Выпускник текущего года");

    // The surname is a bound value: a statement-breaking text finds nothing and fails nothing.
    ASSERT_EQ(LoadBySurname(participants, "' OR ''='", &error), 1) << error.GetString();
    EXPECT_EQ(participants.Size(), 0u);
}

// A reload brings one human test with its answers, marks and package key. InitParticipant then
// resolves the test's scheme references.
TEST_F(ParticipantLoad, ReloadBringsResultsAnswersAndMarks) {
    const _smart_ptr_t<CParticipant> p = Reloaded();
    ASSERT_TRUE(p && p->GetHumanTests());
    ASSERT_EQ(p->GetHumanTests()->Size(), 1u);
    const _smart_ptr_t<CHumanTest> test = p->GetHumanTests()->Get(0UL);
    EXPECT_EQ(test->GetHumanTestID().AsText(), results->humanTestId);
    // The human test points back at the very participant it was loaded under.
    EXPECT_EQ(test->GetParticipant(), p.get());
    EXPECT_EQ(test->GetExamDate(), region->examDate);
    EXPECT_EQ(test->GetProcessCondition(), 6);
    EXPECT_EQ(test->GetReplicationCondition(), 2);
    EXPECT_EQ(test->GetExamID(), region->examId);
    // Reserve indices 0 to 9 hold values. Index 10 is outside that range and gives empty text
    // rather than an error.
    EXPECT_EQ(test->GetReserve(0), "р1");
    EXPECT_EQ(test->GetReserve(9), "р10");
    EXPECT_EQ(test->GetReserve(10), "");
    EXPECT_EQ(test->GetPackageFK().AsText(), region->packageId);

    ASSERT_TRUE(test->GetAnswers());
    const _smart_ptr_t<CAnswerArray> partA = test->GetAnswers()->GetAnswersA();
    ASSERT_TRUE(partA);
    ASSERT_EQ(partA->Size(), 3u);
    // Task numbers start at 1: number 1 gives "A1", up to number 3 giving "A3".
    for (long number = 1; number <= 3; ++number) {
        CString expected;
        expected.Format("A%ld", number);
        EXPECT_EQ(partA->GetByNumber(number)->GetAnswerValue(), expected) << "in task order";
    }
    const _smart_ptr_t<CAnswerArray> partB = test->GetAnswers()->GetAnswersB();
    ASSERT_TRUE(partB && partB->Size() == 1u);
    EXPECT_EQ(partB->GetByNumber(1)->GetReplaceValue(), "B1*");
    // No part C answers are stored, so that array is absent rather than empty.
    EXPECT_FALSE(test->GetAnswers()->GetAnswersC());

    const _smart_ptr_t<CMarksData> marks = test->GetMarks();
    ASSERT_TRUE(marks);
    // The marks hold a reference back to the same human test object.
    EXPECT_EQ(&marks->GetHumanTest(), test.get());
    EXPECT_EQ(marks->GetPrimaryMark(), 20);
    EXPECT_EQ(marks->GetPercentMark(), 55);
    EXPECT_EQ(marks->GetMark100(), 70);
    EXPECT_EQ(marks->GetMark5(), 4);
    EXPECT_EQ(marks->GetMarkX(), 3);
    EXPECT_DOUBLE_EQ(marks->GetRating(), 1.5);
    EXPECT_EQ(marks->GetResultA()->GetPrimaryMark(), 5);
    EXPECT_EQ(marks->GetResultA()->GetTestResult(), "++-");
    EXPECT_EQ(marks->GetResultD()->GetPrimaryMark(), 2);

    CString error;
    // Test type, subject and department stay unresolved until InitParticipant runs against the
    // scheme.
    ASSERT_EQ(p->InitParticipant(*scheme, regions, &error), 1) << error.GetString();
    ASSERT_NE(test->GetTestType(), nullptr);
    EXPECT_EQ(test->GetTestType()->GetTestTypeCode(), region->testTypeCode);
    ASSERT_NE(test->GetSubject(), nullptr);
    EXPECT_NE(test->GetDepartment(), nullptr);

    // A copy shares the results: a human test added through one is seen through the other.
    const _smart_ptr_t<CParticipant> copy = CParticipant::Create(*p);
    // Create copies the participant but keeps the same human test array object. Adding through the
    // copy raises the source's count from 1 to 2.
    EXPECT_EQ(copy->GetHumanTests().get(), p->GetHumanTests().get());
    copy->GetHumanTests()->Add(_smart_ptr_t<CHumanTest>(new CHumanTest));
    EXPECT_EQ(p->GetHumanTests()->Size(), 2u);
}

TEST_F(ParticipantLoad, AppealsAndCorrectionsCountOnlyWhileUnfinished) {
    CParticipantArray participants;
    CString error;
    // All three of the region's participants are loaded, ordered by surname.
    ASSERT_EQ(participants.LoadParticipantArray(
                  "SELECT " + QorUseLoad::ParticipantSelectList("p") +
                      " FROM dbo.rbd_Participants AS p WHERE p.REGION = ? ORDER BY p.Surname",
                  {CDatabaseParam(region->withAreas)}, db, &error),
              1)
        << error.GetString();
    // clang-format off
    const struct { CString id; int appeals; int corrections; } cases[] = {
        {region->participants[0].id, 1, 0},  // an appeal in condition 10
        {region->participants[1].id, 0, 1},  // a correction in condition 10
        {results->participantId,     0, 0},  // appeals in 100 and 150, a correction in 100
    };
    // clang-format on
    ASSERT_EQ(participants.Size(), 3u);
    // Each case is matched by participant ID rather than by position, so the surname order has no
    // bearing on it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.GetString());
        _smart_ptr_t<CParticipant> p;
        for (const _smart_ptr_t<CParticipant>& each : participants)
            if (each->GetParticipantID().AsText() == c.id)
                p = each;
        ASSERT_TRUE(p);
        // found starts at -1, so a call that never writes it cannot pass as a count of 0.
        int found = -1;
        // HasAppeals returns 1 when the query ran and puts the count in found. As the table shows,
        // only the first participant's appeal is counted, and none of the third participant's.
        ASSERT_EQ(p->HasAppeals(db, 0, found, &error), 1) << error.GetString();
        EXPECT_EQ(found, c.appeals);
        found = -1;
        ASSERT_EQ(p->HasCorrections(db, 0, found, &error), 1) << error.GetString();
        EXPECT_EQ(found, c.corrections);
    }
    // A bare human test with only its region and ID set is enough for HasAppeals to find the first
    // participant's appeal.
    CHumanTest test;
    test.SetREGIONCODE(region->withAreas);
    test.SetHumanTestID(CGuid(region->participants[0].humanTest));
    int found = 0;
    ASSERT_EQ(test.HasAppeals(db, 0, found, &error), 1) << error.GetString();
    EXPECT_EQ(found, 1);
}

// Subtests and form data are not part of the reload. Each comes in only through its own load call.
TEST_F(ParticipantLoad, SubtestsAndFormDataLoadOnDemand) {
    const _smart_ptr_t<CParticipant> p = Reloaded();
    ASSERT_TRUE(p && p->GetHumanTests() && p->GetHumanTests()->Size() == 1u);
    const _smart_ptr_t<CHumanTest> test = p->GetHumanTests()->Get(0UL);
    // Before LoadSubtests there is no subtest, and before LoadTovoData the form data reports it is
    // not loaded.
    EXPECT_FALSE(test->GetSubTest());
    EXPECT_EQ(test->GetTovoData().IsLoaded(), 0);
    CString error;
    ASSERT_EQ(test->LoadSubtests(db, &error), 1) << error.GetString();
    const _smart_ptr_t<CSubTest> oral = test->GetSubTest();
    ASSERT_TRUE(oral);
    EXPECT_EQ(oral->GetSubtestType(), 2);
    EXPECT_EQ(oral->GetSubtestName(), "Устная часть");
    EXPECT_EQ(oral->GetHumanTestID().AsText(), results->humanTestId);
    EXPECT_EQ(oral->GetVariantCode(), 301);
    EXPECT_EQ(oral->GetProcessCondition(), 8);
    EXPECT_EQ(oral->GetRowCount(), 1);

    // LoadTovoData fills the container, place, station version and answers, and marks the data
    // loaded.
    ASSERT_EQ(test->LoadTovoData(db, &error), 1) << error.GetString();
    const CTOvoExtendedData& data = test->GetTovoData();
    EXPECT_EQ(data.IsLoaded(), 1);
    EXPECT_EQ(data.GetContainerName(), "контейнер");
    EXPECT_EQ(data.GetPlace(), "ППЭ 12");
    EXPECT_EQ(data.GetAnswersCount(), 2);
    EXPECT_EQ(data.GetStationVersion(), "1.2.3");
    ASSERT_EQ(data.GetAnswers().size(), 2u);
    EXPECT_EQ(data.GetAnswers()[0].code, 1);
    EXPECT_EQ(data.GetAnswers()[0].values, std::vector<CString>{"ответ"});
    EXPECT_EQ(data.GetAnswers()[1].code, 2);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(data.GetAnswers()[1].values, (std::vector<CString>{"a", "b"}));
}

// A deep copy gets its own answers, marks, subtest and process condition. Scheme pointers, the
// participant and the complect stay shared.
TEST_F(ParticipantLoad, DeepCopyChangesLeaveItsSourceAlone) {
    const _smart_ptr_t<CParticipant> p = Reloaded();
    ASSERT_TRUE(p && p->GetHumanTests() && p->GetHumanTests()->Size() == 1u);
    const _smart_ptr_t<CHumanTest> source = p->GetHumanTests()->Get(0UL);
    CString error;
    ASSERT_EQ(source->LoadSubtests(db, &error), 1) << error.GetString();
    ASSERT_EQ(source->LoadTovoData(db, &error), 1) << error.GetString();
    // Subtests, form data and scheme references are all loaded first, so the copy has every part
    // to duplicate.
    ASSERT_EQ(p->InitParticipant(*scheme, regions, &error), 1) << error.GetString();

    const _smart_ptr_t<CHumanTest> copy = source->CopyDeep();
    EXPECT_EQ(copy->GetHumanTestID().AsText(), source->GetHumanTestID().AsText());
    // The scheme objects are shared, so the copy's subject is the same pointer as the source's.
    EXPECT_EQ(copy->GetSubject(), source->GetSubject()) << "scheme pointers are shared";
    EXPECT_EQ(copy->GetParticipant(), p.get());
    EXPECT_EQ(copy->GetComplect().get(), source->GetComplect().get());
    ASSERT_TRUE(copy->GetAnswers() && copy->GetMarks() && copy->GetSubTest());
    // The copy's answers and marks point back at the copy, not at the source.
    EXPECT_EQ(&copy->GetAnswers()->GetHumanTest(), copy.get());
    EXPECT_EQ(&copy->GetMarks()->GetHumanTest(), copy.get());

    // Each change below is made on the copy only. The checks that follow find the source's loaded
    // values unchanged.
    copy->GetAnswers()->GetAnswersA()->GetByNumber(1)->SetAnswerValue("изменён");
    copy->GetMarks()->SetMark100(99);
    copy->GetMarks()->GetResultA()->SetTestResult("---");
    copy->GetSubTest()->SetProcessCondition(1);
    copy->SetProcessCondition(7);
    EXPECT_EQ(source->GetAnswers()->GetAnswersA()->GetByNumber(1)->GetAnswerValue(), "A1");
    EXPECT_EQ(source->GetMarks()->GetMark100(), 70);
    EXPECT_EQ(source->GetMarks()->GetResultA()->GetTestResult(), "++-");
    EXPECT_EQ(source->GetSubTest()->GetProcessCondition(), 8);
    EXPECT_EQ(source->GetProcessCondition(), 6);
    // The copy keeps both form data answers.
    EXPECT_EQ(copy->GetTovoData().GetAnswers().size(), 2u);
}

// The stored answers as the hex text the server decodes, so they go in as a bound value.
CString Hex(const std::vector<unsigned char>& bytes) {
    // Each byte becomes two lowercase hex digits, so bytes 10 and 255 give "0aff". An empty vector
    // gives empty text.
    CString text;
    for (unsigned char b : bytes) {
        CString pair;
        pair.Format("%02x", b);
        text += pair;
    }
    return text;
}

// Three answers are encoded and stored in the subtest's Tasks column, then read back through
// LoadSubtests in the same order. A damaged value stored afterwards is refused.
TEST_F(ParticipantLoad, SubtestAnswersComeFromTheTasksColumn) {
    CAnswerArray stored;
    // clang-format off
    const struct { const char* value; const char* replace; long category; } rows[] = {
        {"ответ 'один'", "",   0},
        {"",             "X",  -3},
        {"12,5",         "13", 2},
    };
    // clang-format on
    for (const auto& r : rows) {
        // The rows cover an apostrophe inside a value, an empty value with a negative category,
        // and a value with a decimal comma.
        _smart_ptr_t<CAnswer> answer(new CAnswer);
        answer->SetAnswerValue(r.value);
        answer->SetReplaceValue(r.replace);
        answer->SetCategoryValue(r.category);
        stored.Add(answer);
    }
    // The server's decode(?, 'hex') turns the bound hex text back into the encoded bytes, so the
    // binary value goes in as a plain parameter.
    ASSERT_TRUE(
        DbTest::Exec(db,
                     "UPDATE dbo.res_SubTests SET Tasks = decode(?, 'hex') "
                     "WHERE REGION = ? AND HumanTestID = ?",
                     {CDatabaseParam(Hex(QorUseLoad::Internal::EncodeTaskAnswers(stored))),
                      CDatabaseParam(region->withAreas), CDatabaseParam(results->humanTestId)}));
    const _smart_ptr_t<CParticipant> p = Reloaded();
    ASSERT_TRUE(p && p->GetHumanTests() && p->GetHumanTests()->Size() == 1u);
    const _smart_ptr_t<CHumanTest> test = p->GetHumanTests()->Get(0UL);
    CString error;
    ASSERT_EQ(test->LoadSubtests(db, &error), 1) << error.GetString();
    const CAnswerArray* answers = test->GetSubTest()->GetAnswers();
    ASSERT_EQ(answers->Size(), 3u);
    for (long n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Answer numbers start at 1, so answer n is checked against rows[n - 1].
        const auto& r = rows[n - 1];
        EXPECT_EQ(answers->GetByNumber(n)->GetAnswerValue(), r.value);
        EXPECT_EQ(answers->GetByNumber(n)->GetReplaceValue(), r.replace);
        EXPECT_EQ(answers->GetByNumber(n)->GetCategoryValue(), r.category);
    }
    // A number past the last answer gives an empty pointer.
    EXPECT_FALSE(answers->GetByNumber(4));

    // Damaged answers are refused and the subtest loaded before stays.
    ASSERT_TRUE(
        DbTest::Exec(db,
                     "UPDATE dbo.res_SubTests SET Tasks = decode('0500414243', 'hex') "
                     "WHERE REGION = ? AND HumanTestID = ?",
                     {CDatabaseParam(region->withAreas), CDatabaseParam(results->humanTestId)}));
    // The subtest loaded before the damaged value is kept, so the check below can compare
    // pointers.
    const _smart_ptr_t<CSubTest> before = test->GetSubTest();
    // A refused load returns 0 with the message shown, and the subtest pointer is left as it was.
    EXPECT_EQ(test->LoadSubtests(db, &error), 0);
    EXPECT_EQ(error, "Ответы подтеста повреждены");
    EXPECT_EQ(test->GetSubTest().get(), before.get());
}

// The array holds one answer before the first case. A successful decode replaces the contents: the
// empty input leaves 0 answers, and the next case leaves 1. Every refused case ends with that 1
// answer still there.
TEST(SubtestAnswers, DamagedTasksValuesAreRefusedAndLoseNothing) {
    CAnswerArray answers;
    answers.Add(_smart_ptr_t<CAnswer>(new CAnswer));
    // clang-format off
    const struct { std::vector<unsigned char> bytes; int ok; unsigned long size; } cases[] = {
        {{},                                  1, 0},  // no answers stored
        {{0, 0, 0, 0, 1, 0, 0, 0},            1, 1},  // empty texts, category 1
        {{0},                                 0, 1},  // count cut short
        {{3, 0, 'a', 'b'},                    0, 1},  // text shorter than its count
        {{0, 0, 0, 0, 1, 0, 0},               0, 1},  // category cut short
        {{0, 0, 0, 0, 1, 0, 0, 0, 0},         0, 1},  // a second answer begun
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case has a different byte count, so the size alone names the failing case.
        SCOPED_TRACE(c.bytes.size());
        CString error;
        EXPECT_EQ(QorUseLoad::Internal::DecodeTaskAnswers(c.bytes.data(), c.bytes.size(), answers,
                                                          &error),
                  c.ok);
        EXPECT_EQ(answers.Size(), c.size);
        // error stays empty exactly when the decode succeeds.
        EXPECT_EQ(error.IsEmpty(), c.ok == 1);
    }
}

}  // namespace
}  // namespace ParticipantLoadTest
