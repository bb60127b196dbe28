// Appeals on the test server: the chained row and its sub-records, pointers into the register
// and the scheme, actions, the list by selector and the attachments' stores.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "AppealFixture.h"
#include "AppealScheme.h"
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CAppealSelector.h"
#include "CAttachments.h"
#include "DbTestServer.h"
#include "DemoScheme.h"
#include "CCategoryArray.h"
#include "CSubject.h"
#include "CTaskArray.h"
#include "CVariantArray.h"
#include "RbdRegionArray.h"

namespace {

using AppealTest::Exec;

class AppealLoad : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fixture = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(fixture->Build());
        ASSERT_TRUE(AddSubRecords());
        CString error;
        scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        ASSERT_EQ(regions.LoadDB(
                      AppealTest::RegisterQuery(),
                      {CDatabaseParam(fixture->withAreas), CDatabaseParam(fixture->withoutAreas)},
                      db, &error),
                  1)
            << error.GetString();
    }
    void TearDown() override {
        if (fixture)
            Exec(db, "DELETE FROM dbo.ac_AppealExperts WHERE AppealID = CAST(? AS uuid)",
                 {CDatabaseParam(fixture->appealId)});
        fixture.reset();
    }

    /// Every sub-record of the fixture appeal: a task, a variant, a mark change, a printed
    /// sheet, two appendices and an expert; a second appeal of type 4 on the other result.
    bool AddSubRecords() {
        const long region = fixture->withAreas;
        const CString appeal = fixture->appealId;
        otherAppeal = AppealTest::RegionFixture::NewId();
        return Exec(db,
                    "INSERT INTO dbo.ac_AppealTasks (REGION, AppealTaskID, AppealFK, TaskTypeCode,"
                    " TaskNumber, OldValue, NewValue) VALUES (?, ?, ?, 1, 1, '3', '4')",
                    {CDatabaseParam(region), CDatabaseParam(taskId), CDatabaseParam(appeal)}) &&
               Exec(db,
                    "INSERT INTO dbo.ac_AppealVariants (REGION, AppealVariantID, AppealFK,"
                    " OldVariantCode, NewVariantCode) VALUES (?, ?, ?, 301, 302)",
                    {CDatabaseParam(region), CDatabaseParam(AppealTest::RegionFixture::NewId()),
                     CDatabaseParam(appeal)}) &&
               Exec(db,
                    "INSERT INTO dbo.ac_AppealChanges (REGION, AppealID, OldPrimaryMark,"
                    " NewPrimaryMark, TasksInfo, CreateDate) VALUES (?, ?, 20, 21,"
                    " decode('0100000002000000', 'hex'), '2026-06-05 14:03:09')",
                    {CDatabaseParam(region), CDatabaseParam(appeal)}) &&
               Exec(db,
                    "INSERT INTO dbo.ac_AppealBarcodes (REGION, AppealID, SheetType, Barcode,"
                    " FileName, IsEmpty) VALUES (?, ?, 2, '2000000000011', 'c.tif', 0)",
                    {CDatabaseParam(region), CDatabaseParam(appeal)}) &&
               Exec(db,
                    "INSERT INTO dbo.ac_AppealAppendixes (REGION, AppealAppendixID, AppealFK,"
                    " OriginalFileName, FileName, FileData) VALUES (?, ?, ?, 'a.pdf', 'a.pdf',"
                    " decode('255044', 'hex'))",
                    {CDatabaseParam(region), CDatabaseParam(appendixId), CDatabaseParam(appeal)}) &&
               Exec(db,
                    "INSERT INTO dbo.ac_AppealAppendixes (REGION, AppealAppendixID, AppealFK,"
                    " OriginalFileName, FileName) VALUES (?, ?, ?, 'b.jpg', 'b.jpg')",
                    {CDatabaseParam(region), CDatabaseParam(AppealTest::RegionFixture::NewId()),
                     CDatabaseParam(appeal)}) &&
               Exec(db,
                    "INSERT INTO dbo.ac_AppealExperts (REGION, AppealID, ExpertName, ExpertID,"
                    " DecisionNumber, DecisionDate) VALUES (?, ?, 'Эксперт О''Нил', ?, '7',"
                    " '2026-06-05')",
                    {CDatabaseParam(region), CDatabaseParam(appeal),
                     CDatabaseParam(AppealTest::RegionFixture::NewId())}) &&
               Exec(db,
                    "INSERT INTO dbo.ac_Appeals (REGION, AppealID, HumanTestFK, AppealType,"
                    " AppealCondition, DeclinedByCommittee) VALUES (?, ?, ?, 4, 12, 1)",
                    {CDatabaseParam(region), CDatabaseParam(otherAppeal),
                     CDatabaseParam(fixture->participants[1].humanTest)});
    }

    std::unique_ptr<AppealTest::RegionFixture> fixture;
    _smart_ptr_t<SCHEME::CScheme> scheme;
    RBD::CRegionArray regions;
    const CString taskId = AppealTest::RegionFixture::NewId();
    const CString appendixId = AppealTest::RegionFixture::NewId();
    CString otherAppeal;
};

// Walks the fixture appeal from one chained row through its list load, its pointers into the
// scheme and the register, and its sub-records, then checks that a reload is accepted only under
// the mask of the appeal's own type.
TEST_F(AppealLoad, OneChainedRowThenEveryRecordReachable) {
    CString error;
    // The row's columns: the appeal's 13, the block text and two counts, the identity's 3, the
    // decision's 11 and the participant's 33, each part read by its own loader.
    {
        // Reads the chained row directly, so each loader's share of the columns can be checked
        // apart from the list load.
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(fixture->appealId)});
        // The second argument to GetQuery is the window type; the GetQueryFiltersByWindowType test
        // shows how it filters.
        rs.Open(CRecordset::forwardOnly, CAppeal::GetQuery("a.AppealID = CAST(? AS uuid)", 1),
                CRecordset::readOnly);
        ASSERT_FALSE(rs.IsEOF());
        CAppeal appeal;
        // A running column cursor: each loader starts at this index and advances it past the
        // columns it consumed, so the loaders must run in row order: appeal, then decision, then
        // participant.
        long column = 0;
        int flag = 0;
        ASSERT_EQ(appeal.LoadAppeal(column, rs, flag, &error), 1) << error.GetString();
        // LoadAppeal consumes the 13 appeal columns, the block text with its two counts, and the
        // identity's 3: 13 + 3 + 3 = 19.
        EXPECT_EQ(column, 13 + 3 + 3);
        ASSERT_EQ(appeal.GetDecision()->LoadAppealDecisionData(column, rs, flag, &error), 1)
            << error.GetString();
        _smart_ptr_t<CParticipant> participant(new CParticipant());
        ASSERT_EQ(participant->LoadParticipant(column, rs, flag, &error, 1), 1)
            << error.GetString();
        appeal.SetParticipant(participant);
        // After the participant's 33 columns the cursor sits at the field count (19 + 11 + 33 =
        // 63), so no column was left unread or read twice.
        EXPECT_EQ(column, rs.GetODBCFieldCount());
        EXPECT_EQ(column, 13 + 3 + 3 + 11 + 33);
        EXPECT_EQ(appeal.GetAppealID().AsText(), fixture->appealId);
        EXPECT_EQ(appeal.GetIdentity().GetCode(), 1);
        EXPECT_EQ(appeal.GetDecision()->GetExamID(), fixture->examId);
        ASSERT_TRUE(appeal.GetParticipant());
        EXPECT_EQ(appeal.GetParticipant()->GetSurname(), "Иванов");
    }

    CAppealArray appeals;
    // Loads by human test and type mask 3; only the fixture appeal belongs to participants[0]'s
    // test at this point, so exactly one comes back.
    ASSERT_EQ(appeals.LoadAppealArray(CGuid(fixture->participants[0].humanTest), 3, db, &error), 1)
        << error.GetString();
    ASSERT_EQ(appeals.Size(), 1u);
    // InitAppealArray links each appeal to the scheme and the register; the checks below are on
    // the pointers it sets.
    ASSERT_EQ(appeals.InitAppealArray(*scheme, regions, &error), 1) << error.GetString();
    CAppeal& appeal = *appeals.Get(0ul);
    // The region must be the very object held by the register, not an equal copy.
    EXPECT_EQ(appeal.GetREGION(), regions.GetByCode(fixture->withAreas).get());
    ASSERT_TRUE(appeal.GetCondition());
    // The condition pointer is the table entry for code 10, the condition the fixture appeal is
    // stored with.
    EXPECT_EQ(appeal.GetCondition(), AppealConditionTexts().ByCode(10));
    EXPECT_EQ(appeal.GetAppealType()->name, "Апелляция на результат");
    EXPECT_EQ(appeal.GetPreviousRechecks(), 0);
    ASSERT_TRUE(appeal.GetHumanTest());
    EXPECT_TRUE(appeal.GetHumanTest()->GetSubject());
    EXPECT_TRUE(appeal.GetHumanTest()->GetMarks());
    EXPECT_TRUE(appeal.GetParticipant()->GetSchool());
    EXPECT_TRUE(appeal.GetParticipant()->GetArea());
    EXPECT_EQ(appeal.GetParticipant()->GetREGION(), appeal.GetREGION());
    EXPECT_TRUE(appeal.GetDecision()->GetExam());
    ASSERT_EQ(appeal.GetTasks()->Size(), 1u);
    // GetByNumber takes the task type code, then the task number; the fixture task 1-1 was stored
    // with new value '4'.
    EXPECT_EQ(appeal.GetTasks()->GetByNumber(1, 1)->GetNewValue(), "4");
    EXPECT_TRUE(appeal.GetTasks()->GetByID(fixture->withAreas, CGuid(taskId)));
    // An unknown identifier and an unknown number both give a null pointer instead of failing.
    EXPECT_FALSE(appeal.GetTasks()->GetByID(fixture->withAreas, CGuid::New()));
    EXPECT_FALSE(appeal.GetTasks()->GetByNumber(1, 2));
    EXPECT_EQ(appeal.GetVariant()->GetNewVariantCode(), 302);
    EXPECT_EQ(appeal.GetChanges()->GetNewPrimaryMark(), 21);
    // The stored TasksInfo bytes must read back as the list {1, 2}.
    EXPECT_EQ(appeal.GetChanges()->GetTasksInfo(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(appeal.GetChanges()->GetCreateDate(), "05.06.2026 14:03:09");
    // The sheet stored with type 2 comes back as the C sheet; the AB sheet has no row and reports
    // IsEmpty 1.
    EXPECT_EQ(appeal.GetBarcodes()->GetBarcode_C()->GetBarcode(), "2000000000011");
    EXPECT_EQ(appeal.GetBarcodes()->GetBarcode_AB()->GetIsEmpty(), 1);
    ASSERT_EQ(appeal.GetAppendixes()->Size(), 2u);
    _smart_ptr_t<CAppealAppendix> appendix =
        appeal.GetAppendixes()->GetByID(fixture->withAreas, CGuid(appendixId));
    ASSERT_TRUE(appendix);
    // Each appendix points back at the appeal object that owns it inside the array.
    EXPECT_EQ(appendix->GetAppeal(), &appeal);
    // The list load leaves the file data unread; LoadData fetches it on demand from the database.
    EXPECT_EQ(appendix->IsLoaded(), 0);
    ASSERT_EQ(appendix->LoadData(db, &error), 1) << error.GetString();
    // Only the first appendix was inserted with file data, three bytes long; the second has none.
    EXPECT_EQ(appendix->GetAppendixData()->DataLength(), 3u);
    // GetByID on the array returns the same object reached by index, and null for an unknown
    // identifier.
    EXPECT_EQ(appeals.GetByID(fixture->withAreas, CGuid(fixture->appealId)).get(), &appeal);
    EXPECT_FALSE(appeals.GetByID(fixture->withAreas, CGuid::New()));

    CAppealExpertArray experts;
    // Experts are not part of the appeal load; they are loaded by the appeal identifier into their
    // own array.
    ASSERT_EQ(experts.LoadAppealExpertArray(CGuid(fixture->appealId), db, &error), 1);
    ASSERT_EQ(experts.Size(), 1u);
    // The copy must keep every field of the loaded expert, checked through its getters.
    const CAppealExpert copy(*experts.Get(0ul));
    EXPECT_EQ(copy.GetExpertID(), experts.Get(0ul)->GetExpertID());
    // The doubled quote in the SQL literal is stored, and read back, as one apostrophe.
    EXPECT_EQ(copy.GetExpertName(), "Эксперт О'Нил");
    // Dates come back as day.month.year text.
    EXPECT_EQ(copy.GetDecisionDate(), "05.06.2026");

    // Reloaded by its own type's mask, not by another's.
    ASSERT_EQ(appeal.ReloadAppeal(db, AppealUtils::ConvertToMask(1), &error), 1)
        << error.GetString();
    EXPECT_EQ(appeal.GetTasks()->Size(), 1u);
    // The fixture appeal's type code is 1, and a mask of 24 does not include it, so the reload is
    // refused with 0.
    EXPECT_EQ(appeal.ReloadAppeal(db, 24, &error), 0);
}

// Checks CheckTasks against a real scheme variant: an allowed category value passes, while an
// unknown value or an unknown task number fails with a message naming the type and number.
TEST_F(AppealLoad, TasksAreCheckedAgainstTheVariant) {
    CString error;
    CAppealArray appeals;
    ASSERT_EQ(appeals.LoadAppealArray(CGuid(fixture->participants[0].humanTest), 3, db, &error), 1);
    ASSERT_EQ(appeals.InitAppealArray(*scheme, regions, &error), 1) << error.GetString();
    CAppeal& appeal = *appeals.Get(0ul);
    ASSERT_TRUE(appeal.GetHumanTest() && appeal.GetHumanTest()->GetSubject());
    // A task of the subject's first variant with categories: one of their values passes.
    _smart_ptr_t<SCHEME::CVariantArray> variants =
        appeal.GetHumanTest()->GetSubject()->GetVariants();
    // The demo scheme must offer the subject at least one variant, or there is no task to check
    // against.
    ASSERT_TRUE(variants && variants->Size() != 0);
    _smart_ptr_t<SCHEME::CVariant> variant = variants->Get(0ul);
    _smart_ptr_t<SCHEME::CTask> marked;
    // Takes the first task whose categories are not empty, because only such a task has a set of
    // values to accept or refuse.
    for (const _smart_ptr_t<SCHEME::CTask>& task : *variant->GetTasks())
        if (!marked && task->GetCategories() && task->GetCategories()->Size() != 0)
            marked = task;
    ASSERT_TRUE(marked);
    // Points the human test at the chosen variant so the check looks its tasks up there.
    appeal.GetHumanTest()->SetVariantCode(variant->GetVariantCode());
    APPEALVARIANT none;
    *appeal.GetVariant() = none;
    // The single fixture task is rewritten for each row rather than a new task added.
    CAppealTask& task = *appeal.GetTasks()->Get(0ul);
    struct Row {
        long type, number;
        CString value;
        bool ok;
    };
    // Rows: the first category value of the marked task passes, 'zz' is not among its values, and
    // task number 999 does not exist in the variant.
    const Row rows[] = {
        {marked->GetTaskTypeCode(), marked->GetTaskNumber(),
         marked->GetCategories()->Get(0ul)->GetCategoryValue(), true},
        {marked->GetTaskTypeCode(), marked->GetTaskNumber(), "zz", false},
        {marked->GetTaskTypeCode(), 999, "1", false},
    };
    for (const Row& row : rows) {
        task.SetTaskTypeCode(row.type);
        task.SetTaskNumber(row.number);
        task.SetNewValue(row.value);
        // Cleared so that each row compares only the message of its own check.
        error.Empty();
        EXPECT_EQ(appeal.CheckTasks(&error), row.ok ? 1 : 0) << row.number << row.value.GetString();
        if (!row.ok) {
            CString text;
            // The expected text names the failing task as type-number, for example 1-999 for the
            // third row when the marked task has type 1.
            text.Format("Неверные значения заданий: %d-%d.", static_cast<int>(row.type),
                        static_cast<int>(row.number));
            EXPECT_EQ(error, text);
        }
    }
}

// A stored comment with an opening tag and no closing one still loads, but reading it throws, and
// an action on that appeal is refused.
TEST_F(AppealLoad, ABrokenStoredCommentLoadsAndIsRefusedByTheGetter) {
    ASSERT_TRUE(Exec(db,
                     "UPDATE dbo.ac_Appeals SET AppealComment = '<chat>оборвано' "
                     "WHERE AppealID = CAST(? AS uuid)",
                     {CDatabaseParam(fixture->appealId)}));
    CString error;
    CAppealArray appeals;
    ASSERT_EQ(appeals.LoadAppealArray(CGuid(fixture->participants[0].humanTest), 3, db, &error), 1);
    try {
        // The load itself succeeded, so the broken format surfaces only when the getter parses the
        // stored text.
        appeals.Get(0ul)->GetAppealComment();
        // Reached only if the getter returned instead of throwing.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Формат комментария был испорчен! (Get)");
    }
    APPEALRESULT result;
    result.ResultCode = 10;
    result.Comment = "<chat>снова";
    // The appeal still holds the broken comment when this action is attempted, and the action is
    // refused with 0.
    EXPECT_EQ(appeals.Get(0ul)->DoAction(result, db, &error), 0);
}

// Stores, changes and removes each kind of sub-record, reloading after each round to see what the
// database now holds.
TEST_F(AppealLoad, SubRecordsStoredChangedAndRemoved) {
    CString error;
    CAppealArray appeals;
    ASSERT_EQ(appeals.LoadAppealArray(CGuid(fixture->participants[0].humanTest), 3, db, &error), 1);
    CAppeal& appeal = *appeals.Get(0ul);

    APPEALTASK plain;
    plain.REGIONCODE = fixture->withAreas;
    plain.AppealTaskID = CGuid::New();
    plain.AppealFK = appeal.GetAppealID();
    plain.TaskTypeCode = 3;
    plain.TaskNumber = 2;
    plain.NewValue = "1";
    CAppealTask task;
    // The plain struct is assigned into the class object; the insert then uses the fields set
    // above.
    task = plain;
    ASSERT_EQ(task.InsertAppealTask(db, &error), 1) << error.GetString();
    // The update must overwrite the value just inserted; the reload later expects '2', not '1'.
    task.SetNewValue("2");
    ASSERT_EQ(task.UpdateAppealTask(db, &error), 1) << error.GetString();

    APPEALVARIANT variant;
    variant.REGIONCODE = fixture->withAreas;
    variant.OldVariantCode = 301;
    variant.NewVariantCode = 303;
    *appeal.GetVariant() = variant;
    ASSERT_EQ(appeal.GetVariant()->InsertAppealVariantData(db, &error), 1) << error.GetString();

    // Sets the decision number, date and responsible person; the last argument is passed as 0.
    appeal.GetDecision()->SetDecision("42", COleDateTime(2026, 6, 7, 0, 0, 0), "Председатель", 0);
    ASSERT_EQ(appeal.GetDecision()->UpdateAppealDecisionData(db, &error), 1) << error.GetString();

    CAppealAppendix appendix;
    appendix.SetREGIONCODE(fixture->withAreas);
    appendix.SetAppealFK(appeal.GetAppealID());
    // A name with a parent-directory part is refused with a message naming it, and no row is
    // written.
    appendix.SetFileName("../evil.sh");
    EXPECT_EQ(appendix.InsertAppealAppendix(db, &error), 0);
    EXPECT_EQ(error, "Недопустимое имя файла '../evil.sh'.");
    // The same appendix object is accepted once its name is a plain file name.
    appendix.SetFileName("d.pdf");
    ASSERT_EQ(appendix.InsertAppealAppendix(db, &error), 1) << error.GetString();

    // After the reload: two tasks (the fixture's and the new one), and three appendices (two from
    // the fixture plus d.pdf).
    ASSERT_EQ(appeal.ReloadAppeal(db, 3, &error), 1) << error.GetString();
    ASSERT_EQ(appeal.GetTasks()->Size(), 2u);
    EXPECT_EQ(appeal.GetTasks()->GetByNumber(3, 2)->GetNewValue(), "2");
    EXPECT_EQ(appeal.GetVariant()->GetNewVariantCode(), 303);
    EXPECT_EQ(appeal.GetDecision()->GetDecisionNumber(), "42");
    EXPECT_EQ(appeal.GetDecision()->GetResponsible(), "Председатель");
    EXPECT_EQ(appeal.GetDecision()->GetDecisionDate().GetDay(), 7);
    EXPECT_EQ(appeal.GetAppendixes()->Size(), 3u);

    // Deleting through the same objects that inserted them; after the reload the variant reports
    // code 0 and the counts drop back to the fixture's.
    ASSERT_EQ(task.DeleteAppealTask(db, &error), 1);
    ASSERT_EQ(appeal.GetVariant()->DeleteAppealVariantData(db, &error), 1);
    ASSERT_EQ(appendix.DeleteAppealAppendix(db, &error), 1);
    ASSERT_EQ(appeal.ReloadAppeal(db, 3, &error), 1) << error.GetString();
    EXPECT_EQ(appeal.GetTasks()->Size(), 1u);
    EXPECT_EQ(appeal.GetVariant()->GetNewVariantCode(), 0);
    EXPECT_EQ(appeal.GetAppendixes()->Size(), 2u);
}

// Drives the appeal through the condition table: a step the table does not allow is refused with a
// message and leaves the stored condition alone, while the allowed chain is accepted one step
// after another.
TEST_F(AppealLoad, ActionsFollowTheConditionTable) {
    CString error;
    CAppealArray appeals;
    ASSERT_EQ(appeals.LoadAppealArray(CGuid(fixture->participants[0].humanTest), 3, db, &error), 1);
    CAppeal& appeal = *appeals.Get(0ul);
    // CountRows serves here to read back the single value the query returns, the stored condition,
    // rather than to count rows.
    auto condition = [&]() {
        return AppealTest::CountRows(db,
                                     "SELECT AppealCondition FROM dbo.ac_Appeals "
                                     "WHERE AppealID = CAST(? AS uuid)",
                                     {CDatabaseParam(fixture->appealId)});
    };
    APPEALRESULT refused;
    refused.ResultCode = 100;
    EXPECT_EQ(appeal.DoAction(refused, db, &error), 0);
    // The message names the held condition and the refused one, 10 and 100.
    EXPECT_EQ(error, "Недопустимая смена состояния: 10 -> 100.");
    EXPECT_EQ(condition(), 10);

    // clang-format off
    const int steps[] = {11, 11, 12, 20, 101};
    // clang-format on
    for (int step : steps) {
        APPEALRESULT result;
        result.ResultCode = step;
        result.SetAppealCommentStruct("<chat>шаг</chat>");
        ASSERT_EQ(appeal.DoAction(result, db, &error), 1) << step << error.GetString();
        // Reloaded after each action so that the held condition matches what is stored before the
        // next step.
        ASSERT_EQ(appeal.ReloadAppeal(db, 3, &error), 1) << error.GetString();
        EXPECT_EQ(appeal.GetConditionCode(), step);
        // The comment given with each action is stored and read back unchanged.
        EXPECT_EQ(appeal.GetAppealComment(), "<chat>шаг</chat>");
    }
    // Declining by the committee is its own action; the reload shows the stored flag set to 1.
    ASSERT_EQ(appeal.DoDecline(1, db, &error), 1);
    ASSERT_EQ(appeal.ReloadAppeal(db, 3, &error), 1);
    EXPECT_EQ(appeal.GetDeclinedByCommittee(), 1);
}

// An action without a comment must leave the comment stored by an earlier action in place.
TEST_F(AppealLoad, AnActionWithoutACommentWipedTheStoredThread) {
    CString error;
    CAppealArray appeals;
    const CGuid humanTest(fixture->participants[0].humanTest);
    ASSERT_EQ(appeals.LoadAppealArray(humanTest, 3, db, &error), 1) << error.GetString();
    CAppeal& appeal = *appeals.Get(0ul);
    APPEALRESULT commented;
    commented.ResultCode = 11;
    commented.SetAppealCommentStruct("<chat>запись оператора</chat>");
    ASSERT_EQ(appeal.DoAction(commented, db, &error), 1) << error.GetString();
    // Reloaded so that the held condition is 11 before the next action.
    ASSERT_EQ(appeal.ReloadAppeal(db, 3, &error), 1) << error.GetString();

    // Entering data as the list and the barcode page do: a new condition, no comment.
    APPEALRESULT entered;
    entered.ResultCode = 12;
    // No comment is set on this result; the stored thread must survive the change of condition to
    // 12.
    ASSERT_EQ(appeal.DoAction(entered, db, &error), 1) << error.GetString();
    ASSERT_EQ(appeal.ReloadAppeal(db, 3, &error), 1) << error.GetString();
    EXPECT_EQ(appeal.GetConditionCode(), 12);
    EXPECT_EQ(appeal.GetAppealComment(), "<chat>запись оператора</chat>");
}

// Two stations hold the same appeal; what the second stores after the first moved or deleted
// its records changes no row and must not be reported stored.
TEST_F(AppealLoad, ChangesAfterAnotherStationChangedTheRecordsAreRefused) {
    // The shared message for any action on an appeal whose stored state no longer matches the one
    // this station holds.
    const CString changed = "Апелляция изменена или удалена другой станцией.";
    CString error;
    // Two arrays loaded apart from each other stand for two stations holding the same appeal.
    CAppealArray first, second;
    const CGuid humanTest(fixture->participants[0].humanTest);
    ASSERT_EQ(first.LoadAppealArray(humanTest, 3, db, &error), 1) << error.GetString();
    ASSERT_EQ(second.LoadAppealArray(humanTest, 3, db, &error), 1) << error.GetString();
    CAppeal& mine = *second.Get(0ul);
    // Reads the single stored value of the named column of the fixture appeal.
    auto stored = [&](const char* column) {
        return AppealTest::CountRows(
            db,
            CString("SELECT ") + column + " FROM dbo.ac_Appeals WHERE AppealID = CAST(? AS uuid)",
            {CDatabaseParam(fixture->appealId)});
    };

    APPEALRESULT printed;
    printed.ResultCode = 11;
    printed.SetAppealCommentStruct("<chat>первая станция</chat>");
    // The first station moves the stored condition from 10 to 11.
    ASSERT_EQ(first.Get(0ul)->DoAction(printed, db, &error), 1) << error.GetString();

    // The second station still holds condition 10.
    APPEALRESULT mineToo = printed;
    mineToo.SetAppealCommentStruct("<chat>вторая станция</chat>");
    error.Empty();
    // The second station still holds condition 10, so both its action and its decline are refused,
    // and the stored flag stays 0.
    EXPECT_EQ(mine.DoAction(mineToo, db, &error), 0);
    EXPECT_EQ(error, changed);
    error.Empty();
    EXPECT_EQ(mine.DoDecline(1, db, &error), 0);
    EXPECT_EQ(error, changed);
    EXPECT_EQ(stored("DeclinedByCommittee"), 0);
    // After a reload the second station sees the first station's comment, and its decline now
    // succeeds.
    ASSERT_EQ(mine.ReloadAppeal(db, 3, &error), 1) << error.GetString();
    EXPECT_EQ(mine.GetAppealComment(), "<chat>первая станция</chat>");
    ASSERT_EQ(mine.DoDecline(1, db, &error), 1) << error.GetString();
    EXPECT_EQ(stored("DeclinedByCommittee"), 1);

    // Sub-records the first station deleted.
    const _smart_ptr_t<CAppealTask> task = mine.GetTasks()->GetByNumber(1, 1);
    ASSERT_TRUE(task);
    const _smart_ptr_t<CAppealDecisionData> decision = mine.GetDecision();
    // A non-null identifier shows the decision was loaded from a stored row, so a stored row
    // existed to be deleted behind its back.
    ASSERT_FALSE(decision->GetAppealDecisionID().IsNull());
    // Rows deleted directly, as the other station would; the held task and decision objects still
    // carry their identifiers.
    ASSERT_TRUE(Exec(db, "DELETE FROM dbo.ac_AppealTasks WHERE AppealFK = CAST(? AS uuid)",
                     {CDatabaseParam(fixture->appealId)}));
    ASSERT_TRUE(Exec(db, "DELETE FROM dbo.ac_AppealDecisions WHERE AppealID = CAST(? AS uuid)",
                     {CDatabaseParam(fixture->appealId)}));
    task->SetNewValue("5");
    // clang-format off
    const struct { const char* what; std::function<int(CString*)> store; const char* text; } gone[] = {
        {"task update",     [&](CString* e) { return task->UpdateAppealTask(db, e); },              "Задание апелляции удалено другой станцией."},
        {"task delete",     [&](CString* e) { return task->DeleteAppealTask(db, e); },              "Задание апелляции удалено другой станцией."},
        {"decision update", [&](CString* e) { return decision->UpdateAppealDecisionData(db, e); },  "Решение комиссии удалено другой станцией."},
        {"decision delete", [&](CString* e) { return decision->DeleteAppealDecisionData(db, e); },  "Решение комиссии удалено другой станцией."},
    };
    // clang-format on
    for (const auto& g : gone) {
        SCOPED_TRACE(g.what);
        error.Empty();
        EXPECT_EQ(g.store(&error), 0);
        EXPECT_EQ(error, g.text);
    }

    // The appeal itself deleted.
    ASSERT_TRUE(Exec(db, "DELETE FROM dbo.ac_Appeals WHERE AppealID = CAST(? AS uuid)",
                     {CDatabaseParam(fixture->appealId)}));
    APPEALRESULT same;
    same.ResultCode = 11;
    error.Empty();
    // With the appeal row itself deleted, even a step the table allows is refused with the shared
    // message.
    EXPECT_EQ(mine.DoAction(same, db, &error), 0);
    EXPECT_EQ(error, changed);
}

// Each row adds one criterion to a selector already limited to the region with areas; counts rely
// on the fixture appeal and the second appeal on participants[1]'s result.
TEST_F(AppealLoad, SelectorHonoursEachField) {
    const AppealTest::RegionFixture& f = *fixture;
    struct Row {
        const char* what;
        std::function<void(CAppealSelector&)> set;
        size_t count;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {"region",        [&](CAppealSelector& s) { s.SetRegionCode(f.withAreas); }, 2},
        {"other region",  [&](CAppealSelector& s) { s.SetRegionCode(f.withoutAreas); }, 0},
        {"area",          [&](CAppealSelector& s) { s.SetAreaCode(1); }, 2},
        {"school",        [&](CAppealSelector& s) { s.SetSchoolCode(102); }, 0},
        {"subject",       [&](CAppealSelector& s) { s.SetSubjectCode(f.subjectCode); }, 2},
        {"exam date",     [&](CAppealSelector& s) { s.SetExamDate(f.examDate); }, 2},
        {"condition",     [&](CAppealSelector& s) { s.SetConditionCode(12); }, 1},
        {"surname",       [&](CAppealSelector& s) { s.SetSurname("Петрова"); }, 1},
        {"surname start", [&](CAppealSelector& s) { s.SetSurname("петр"); }, 1},
        {"apostrophe",    [&](CAppealSelector& s) { s.SetSurname("О'Нил"); }, 0},
        {"name",          [&](CAppealSelector& s) { s.SetName("Имя"); }, 2},
        {"second name",   [&](CAppealSelector& s) { s.SetSecondName("Нет"); }, 0},
        {"series",        [&](CAppealSelector& s) { s.SetDocumentSeries("4500"); }, 2},
        {"number",        [&](CAppealSelector& s) { s.SetDocumentNumber("000000"); }, 0},
        {"appeal mask",   [&](CAppealSelector& s) { s.SetAppealTypeMask(3); }, 1},
        {"recheck mask",  [&](CAppealSelector& s) { s.SetAppealTypeMask(24); }, 1},
        {"review mask",   [&](CAppealSelector& s) { s.SetAppealTypeMask(32); }, 0},
        {"identifier",    [&](CAppealSelector& s) { s.SetAppealID(f.appealId); }, 1},
        {"bad identifier",[&](CAppealSelector& s) { s.SetAppealID("x' OR '1'='1"); }, 0},
        {"identifiers",   [&](CAppealSelector& s) { s.SetAppealIDList(f.appealId + "," + otherAppeal); }, 2},
        {"declined",      [&](CAppealSelector& s) { s.SetCriterionCode(1); }, 1},
        {"appendices",    [&](CAppealSelector& s) { s.SetCriterionCode(2); }, 1},
        {"changed tasks", [&](CAppealSelector& s) { s.SetCriterionCode(3); }, 1},
    };
    // clang-format on
    for (const Row& row : rows) {
        CAppealSelector selector;
        // The region is set first, so a row that sets another region replaces it, as 'other
        // region' does.
        selector.SetRegionCode(f.withAreas);
        row.set(selector);
        CAppealArray appeals;
        CString error;
        // Every row must load with 1, including those that match nothing.
        ASSERT_EQ(appeals.LoadAppealArray(selector, db, &error), 1)
            << row.what << ": " << error.GetString();
        EXPECT_EQ(appeals.Size(), row.count) << row.what;
    }
}

/// What an appeal's records hold, as one text: tasks, variant, change, sheets, appendices and
/// its participant's human tests, each pointing back at its own participant.
CString Records(const CAppeal& appeal) {
    CString text;
    // Tasks appear in the order the appeal holds them.
    for (const _smart_ptr_t<CAppealTask>& task : *appeal.GetTasks())
        text.AppendFormat("task %ld.%ld=%s; ", task->GetTaskTypeCode(), task->GetTaskNumber(),
                          task->GetNewValue().GetString());
    text.AppendFormat(
        "variant %ld->%ld; change %ld->%ld; ", appeal.GetVariant()->GetOldVariantCode(),
        appeal.GetVariant()->GetNewVariantCode(), appeal.GetChanges()->GetOldPrimaryMark(),
        appeal.GetChanges()->GetNewPrimaryMark());
    // The AB sheet comes first, then the C sheet; an absent sheet leaves its side empty, as in
    // '/2000000000011'.
    text += "sheets " + appeal.GetBarcodes()->GetBarcode_AB()->GetBarcode() + "/" +
            appeal.GetBarcodes()->GetBarcode_C()->GetBarcode() + "; appendices";
    for (const _smart_ptr_t<CAppealAppendix>& appendix : *appeal.GetAppendixes())
        text += " " + appendix->GetFileName();
    // Appeals without a participant add no tests part at all.
    if (const _smart_ptr_t<CParticipant> participant = appeal.GetParticipant()) {
        text += "; tests";
        // A human test whose back-pointer is not this participant prints ' foreign', which the
        // callers search for.
        for (const _smart_ptr_t<CHumanTest>& test : *participant->GetHumanTests())
            text += test->GetParticipant() == participant.get()
                        ? " " + test->GetHumanTestID().AsText()
                        : CString(" foreign");
    }
    return text;
}

// Adds a third appeal on the fixture appeal's result, then checks that a list load hands each of
// the three appeals exactly its own records and that a single reload of each reads the same.
TEST_F(AppealLoad, AListLoadGivesEachAppealExactlyItsOwnRecords) {
    // A third appeal on the first appeal's result: other tasks, variant, change, sheet and
    // appendix, and the same person, who must still get human tests of their own.
    const long region = fixture->withAreas;
    const CString third = AppealTest::RegionFixture::NewId();
    // Inserted as two tasks, type 2 then type 1; the expected text lists 1.3 before 2.5, so the
    // order in which they come back is fixed by type and number, not by insertion.
    ASSERT_TRUE(
        Exec(db,
             "INSERT INTO dbo.ac_Appeals (REGION, AppealID, HumanTestFK, AppealType,"
             " AppealCondition) VALUES (?, ?, ?, 3, 10)",
             {CDatabaseParam(region), CDatabaseParam(third),
              CDatabaseParam(fixture->participants[0].humanTest)}) &&
        Exec(db,
             "INSERT INTO dbo.ac_AppealTasks (REGION, AppealTaskID, AppealFK, TaskTypeCode,"
             " TaskNumber, OldValue, NewValue) VALUES (?, gen_random_uuid(), ?, 2, 5, '1', '2'),"
             " (?, gen_random_uuid(), ?, 1, 3, '0', '1')",
             {CDatabaseParam(region), CDatabaseParam(third), CDatabaseParam(region),
              CDatabaseParam(third)}) &&
        Exec(db,
             "INSERT INTO dbo.ac_AppealVariants (REGION, AppealVariantID, AppealFK,"
             " OldVariantCode, NewVariantCode) VALUES (?, gen_random_uuid(), ?, 401, 402)",
             {CDatabaseParam(region), CDatabaseParam(third)}) &&
        Exec(db,
             "INSERT INTO dbo.ac_AppealChanges (REGION, AppealID, OldPrimaryMark, NewPrimaryMark)"
             " VALUES (?, ?, 30, 28)",
             {CDatabaseParam(region), CDatabaseParam(third)}) &&
        Exec(db,
             "INSERT INTO dbo.ac_AppealBarcodes (REGION, AppealID, SheetType, Barcode, FileName,"
             " IsEmpty) VALUES (?, ?, 1, '1000000000014', 'ab.tif', 0)",
             {CDatabaseParam(region), CDatabaseParam(third)}) &&
        Exec(db,
             "INSERT INTO dbo.ac_AppealAppendixes (REGION, AppealAppendixID, AppealFK,"
             " OriginalFileName, FileName) VALUES (?, gen_random_uuid(), ?, 'c.doc', 'c.doc')",
             {CDatabaseParam(region), CDatabaseParam(third)}));

    CAppealSelector selector;
    selector.SetRegionCode(region);
    CAppealArray appeals;
    CString error;
    ASSERT_EQ(appeals.LoadAppealArray(selector, db, &error), 1) << error.GetString();
    // All three appeals of the region: the fixture's, the second one on participants[1]'s result,
    // and this third one.
    ASSERT_EQ(appeals.Size(), 3u);
    CString test = fixture->participants[0].humanTest;
    // Upper-cased to match the form in which Records writes human test identifiers.
    test.MakeUpper();
    std::map<CString, CString> expected = {
        {CGuid(fixture->appealId).AsText(),
         "task 1.1=4; variant 301->302; change 20->21; sheets /2000000000011;"
         " appendices a.pdf b.jpg"},
        {CGuid(third).AsText(),
         "task 1.3=1; task 2.5=2; variant 401->402; change 30->28; sheets 1000000000014/;"
         " appendices c.doc"},
        {CGuid(otherAppeal).AsText(), "variant 0->0; change 0->0; sheets /; appendices"},
    };
    for (const _smart_ptr_t<CAppeal>& appeal : appeals) {
        const CString id = appeal->GetAppealID().AsText();
        ASSERT_EQ(expected.count(id), 1u) << id.GetString();
        const CString records = Records(*appeal);
        // Only the prefix is compared, because the tests part that follows depends on the
        // participant's human tests.
        EXPECT_EQ(records.Left(expected[id].GetLength()), expected[id]) << records.GetString();
        EXPECT_EQ(records.Find("foreign"), -1) << records.GetString();
        // The single appeal's own reload, statement by statement, reads the same.
        CAppeal single;
        single.SetAppealID(appeal->GetAppealID());
        // An appeal with only its identifier set is reloaded with a wide mask; the assertion
        // requires this to succeed for each of the three appeals.
        ASSERT_EQ(single.ReloadAppeal(db, 0xFFFF, &error), 1) << error.GetString();
        EXPECT_EQ(Records(single), records);
    }
    // The two appeals of one person hold two records of them, each with its own human tests.
    const CAppeal* first = nullptr;
    const CAppeal* again = nullptr;
    for (const _smart_ptr_t<CAppeal>& appeal : appeals) {
        if (appeal->GetAppealID().AsText() == CGuid(fixture->appealId).AsText())
            first = appeal.get();
        if (appeal->GetAppealID().AsText() == CGuid(third).AsText())
            again = appeal.get();
    }
    ASSERT_TRUE(first && again && first->GetParticipant() && again->GetParticipant());
    // The two appeals of one person must not share a participant object or its array of human
    // tests, or back-pointers would cross between them.
    EXPECT_NE(first->GetParticipant().get(), again->GetParticipant().get());
    EXPECT_NE(first->GetParticipant()->GetHumanTests().get(),
              again->GetParticipant()->GetHumanTests().get());
    for (const CAppeal* appeal : {first, again})
        EXPECT_NE(Records(*appeal).Find("; tests " + test), -1) << Records(*appeal).GetString();
}

// Counts the fixture region's appeals that each window type selects; window 0 applies no type
// filter and sees both.
TEST_F(AppealLoad, GetQueryFiltersByWindowType) {
    // clang-format off
    const struct { int window; long count; } rows[] = {{1, 1}, {2, 1}, {3, 0}, {0, 2}};
    // clang-format on
    for (const auto& row : rows) {
        // Wrapped as a subquery so that its rows can be counted with the same filter parameter.
        CString sql =
            "SELECT COUNT(*) FROM (" + CAppeal::GetQuery("a.REGION = ?", row.window) + ") AS q";
        EXPECT_EQ(AppealTest::CountRows(db, sql, {CDatabaseParam(fixture->withAreas)}), row.count)
            << row.window;
    }
}

// Attachment changes are written in one transaction: a failure partway through rolls everything
// back, and a successful store applies the change, the removal and the insert together.
TEST_F(AppealLoad, AttachmentsStoreInOneTransactionOrNotAtAll) {
    CString error;
    long region = fixture->withAreas;
    CGuid owner(fixture->appealId);
    auto stored = [&]() {
        return AppealTest::CountRows(db,
                                     "SELECT COUNT(*) FROM dbo.ac_AppealAppendixes "
                                     "WHERE AppealFK = CAST(? AS uuid)",
                                     {CDatabaseParam(fixture->appealId)});
    };
    CAttachments attachments;
    // Starts from the fixture appeal's two stored appendices.
    ASSERT_EQ(attachments.Initiate(region, ObjectType::Appeal, owner, db, &error), 1)
        << error.GetString();
    ASSERT_EQ(attachments.Size(), 2u);
    ASSERT_EQ(attachments.Add("c.png", "c.png", "PNG", 3, &error), 1);
    // Replaces the first entry's data with four bytes; the count after the store and the stored
    // length check it.
    ASSERT_EQ(attachments.ChangeAt(0, "a.pdf", "PDF!", 4, 0), 1);
    // Index 2 still reaches the added entry after RemoveAt(1), so the removed entry keeps its slot
    // until the store.
    ASSERT_EQ(attachments.RemoveAt(1), 1);
    CString name;
    const void* data = nullptr;
    unsigned long size = 0;
    Database::ActionType action = Database::None;
    ASSERT_EQ(attachments.GetAt(2, name, data, size, action), 1);
    EXPECT_EQ(action, Database::Insert);

    // A failure inside the transaction: the owner is gone, so the insert fails and the rest
    // goes back with it.
    CAttachments broken(attachments);
    // A copy pointed at a new, non-existent owner, so its insert fails inside the transaction.
    broken.UpdateForeignKey(region, CGuid::New());
    ASSERT_TRUE(db.BeginTrans());
    EXPECT_EQ(broken.Store(db, &error), 0);
    // Rolled back, so the changes the broken store made before failing are undone and the two
    // original rows remain.
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(stored(), 2);

    ASSERT_TRUE(db.BeginTrans());
    ASSERT_EQ(attachments.Store(db, &error), 1) << error.GetString();
    ASSERT_TRUE(db.CommitTrans());
    // Still two rows: a.pdf changed, b.jpg deleted and c.png added.
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(AppealTest::CountRows(db,
                                    "SELECT length(FileData) FROM dbo.ac_AppealAppendixes "
                                    "WHERE AppealAppendixID = CAST(? AS uuid)",
                                    {CDatabaseParam(appendixId)}),
              4);
    CAttachments reread;
    // A fresh read shows the stored order and sizes; loaded entries carry no pending action.
    ASSERT_EQ(reread.Initiate(region, ObjectType::Appeal, owner, db, &error), 1);
    ASSERT_EQ(reread.Size(), 2u);
    ASSERT_EQ(reread.GetAt(1, name, data, size, action), 1);
    EXPECT_EQ(name, "c.png");
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(action, Database::None);
}

}  // namespace
