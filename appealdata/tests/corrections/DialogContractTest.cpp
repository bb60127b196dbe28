// What the appeal dialogs rely on of the appeal and participant data libraries, called the way
// the dialogs call it, on the fixture region with the appeal scheme: loaders chained on one row
// of a dialog's own statement, Init... after every load before a linked object is read, empty
// pointers for what is not there, and the stores and actions inside the caller's transaction.
#include <gtest/gtest.h>

#include <memory>

#include "AppealScheme.h"
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CAppealSelector.h"
#include "CAttachments.h"
#include "CBlockPutter.h"
#include "CCorrection.h"
#include "CDocTypeArray.h"
#include "CExamArray.h"
#include "CParticipantArray.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CTaskArray.h"
#include "CTestType.h"
#include "CVariantArray.h"
#include "DbTestServer.h"
#include "ParticipantQueries.h"
#include "Recordset.h"
#include "TempDir.h"

namespace {

using namespace AppealTest;
namespace Exams = AppealTest::AppealScheme;

// Each test builds the region fixture, the appeal scheme and a results register; SetUp stops at
// the first build that fails. Block stores a session and lock row that TearDown removes, and
// LoadOne loads and initialises the appeal of one result.
class DialogContract : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        scheme = std::make_unique<AppealSchemeFixture>(db);
        ASSERT_TRUE(scheme->Build());
        results = std::make_unique<AppealResults>(*region, db);
        ASSERT_NE(results->Register().Size(), 0u);
    }
    void TearDown() override {
        // sessionId is set only by Block, so when it is empty there are no session or block rows
        // to remove. The block rows are deleted first, by their SessionFK.
        if (!sessionId.IsEmpty()) {
            Exec(db, "DELETE FROM dbo.rt_Blocks WHERE SessionFK = ?", {CDatabaseParam(sessionId)});
            Exec(db, "DELETE FROM dbo.rt_Sessions WHERE SessionID = ?",
                 {CDatabaseParam(sessionId)});
        }
        // The objects are released in the reverse order of their creation; results was built from
        // region.
        results.reset();
        scheme.reset();
        region.reset();
    }

    /// A block on the appeal held by a station at 10.0.0.7.
    bool Block(const CString& appealId) {
        // Creates a new session for the fixture region and a block row on '[ac_Appeals]' for the
        // appeal. The insert gives no CloseTime, which is what the decisions statement's join
        // looks for. The block text read back later is the IP address, ": " and BlockTime.
        sessionId = CGuid::New().AsText();
        return Exec(db,
                    "INSERT INTO dbo.rt_Sessions (SessionID, REGION, IPAddress, ConnectTime, "
                    "StationCode, OperatorCode) VALUES (?, ?, '10.0.0.7', LOCALTIMESTAMP(0), "
                    "9001, 1)",
                    {CDatabaseParam(sessionId), CDatabaseParam(region->withAreas)}) &&
               Exec(db,
                    "INSERT INTO dbo.rt_Blocks (TableID, ObjectID, SessionFK, BlockTime) "
                    "VALUES ('[ac_Appeals]', CAST(? AS uuid), ?, '05.06.26 14:03:09')",
                    {CDatabaseParam(appealId), CDatabaseParam(sessionId)});
    }

    /// The appeal of one result, loaded by its type and initialised.
    _smart_ptr_t<CAppeal> LoadOne(const AppealResults::Result& result, long type) {
        // Loads by the result's human test id and a one-type mask, then runs InitAppealArray. It
        // returns an empty pointer unless exactly one appeal came back. EXPECT is used here
        // because gtest's ASSERT macros can only be used in functions that return void.
        CAppealArray appeals;
        CString error;
        EXPECT_EQ(appeals.LoadAppealArray(CGuid(result.humanTestId),
                                          AppealUtils::ConvertToMask(type), db, &error),
                  1)
            << error.GetString();
        EXPECT_EQ(appeals.InitAppealArray(scheme->Scheme(), results->Register(), &error), 1)
            << error.GetString();
        return appeals.Size() == 1 ? appeals.Get(0ul) : _smart_ptr_t<CAppeal>();
    }

    std::unique_ptr<RegionFixture> region;
    std::unique_ptr<AppealSchemeFixture> scheme;
    std::unique_ptr<AppealResults> results;
    CString sessionId;
};

// The decisions manager's statement, in PostgreSQL's words: the appeal, its block text, its
// identity, its decision, its participant and the result the decision expects, on one row.
const char kDecisionsRow[] =
    "SELECT a.*,\n"
    "       rs.IPAddress || ': ' || rb.BlockTime AS Blocked,\n"
    "       i.*, d.*, p.*, tst.HumanTestID\n"
    "  FROM ac_Appeals AS a\n"
    "  LEFT JOIN ac_AppealIdentities AS i ON i.AppealID = a.AppealID\n"
    "  LEFT JOIN rt_Blocks AS rb ON rb.TableID = '[ac_Appeals]' AND\n"
    "            rb.ObjectID = a.AppealID AND rb.CloseTime IS NULL\n"
    "  LEFT JOIN rt_Sessions AS rs ON rs.SessionID = rb.SessionFK\n"
    "  JOIN ac_AppealDecisions AS d ON a.AppealID = d.AppealID\n"
    "  JOIN rbd_Participants AS p ON p.ParticipantID = d.ParticipantFK AND p.Region = d.REGION\n"
    "  JOIN dat_Exams AS de ON de.ExamGlobalID = d.ExamID AND\n"
    "       de.SchemeVersionID = (SELECT MAX(SchemeVersionID) FROM dat_Exams\n"
    "                              WHERE ExamGlobalID = d.ExamID)\n"
    "  LEFT JOIN LATERAL (SELECT ht.HumanTestID FROM res_HumanTests AS ht\n"
    "                      WHERE de.TestTypeCode = ht.TestTypeCode AND\n"
    "                            de.ExamDate = ht.ExamDate AND\n"
    "                            de.SubjectCode = ht.SubjectCode AND\n"
    "                            ht.ParticipantFK = d.ParticipantFK AND\n"
    "                            ht.ProcessCondition BETWEEN 6 AND 101\n"
    "                     UNION\n"
    "                     SELECT ht.HumanTestID FROM res_SubTests AS ht\n"
    "                      WHERE de.TestTypeCode = ht.TestTypeCode AND\n"
    "                            de.ExamDate = ht.ExamDate AND\n"
    "                            de.SubjectCode = ht.SubjectCode AND\n"
    "                            ht.ParticipantFK = d.ParticipantFK AND\n"
    "                            ht.ProcessCondition BETWEEN 6 AND 101) AS tst ON TRUE\n"
    " WHERE a.AppealType = 2 AND a.REGION = ?\n"
    " ORDER BY a.AppealID";

// Two appeals, one of them blocked and one with its identity row deleted, are read from one row
// each of kDecisionsRow. Several loaders share that row and advance a common column index.
TEST_F(DialogContract, ADialogsRowChainsTheAppealDecisionAndParticipantLoaders) {
    const auto blocked = results->AddResult(Exams::LanguageExamID, "Блокова");
    const auto free = results->AddResult(Exams::ComputerExamID, "Свободин");
    const CString blockedId = results->AddAppeal(blocked, AppealUtils::AppealOnProcedure, 10);
    const CString freeId = results->AddAppeal(free, AppealUtils::AppealOnProcedure, 12);
    // Only the first appeal gets a session and a block row.
    ASSERT_TRUE(Block(blockedId));
    // Without its identity row the appeal reads as having none.
    ASSERT_TRUE(Exec(db, "DELETE FROM ac_AppealIdentities WHERE AppealID = CAST(? AS uuid)",
                     {CDatabaseParam(freeId)}));

    CRecordset rs(&db);
    rs.SetParameters({CDatabaseParam(region->withAreas)});
    rs.Open(CRecordset::forwardOnly, kDecisionsRow, CRecordset::readOnly);
    CAppealArray appeals;
    // For each row, the loaders take columns in the order of the statement. LoadAppeal takes the
    // appeal, the block text and the identity; the decision loader takes d.*; the participant
    // loader takes p.*. Each one advances column past what it read, and state and working are
    // shared by all of them.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        _smart_ptr_t<CAppeal> appeal(new CAppeal());
        long column = 0;
        int state = 0;
        CString working;
        ASSERT_EQ(appeal->LoadAppeal(column, rs, state, &working), 1) << working.GetString();
        ASSERT_EQ(appeal->GetDecision()->LoadAppealDecisionData(column, rs, state, &working), 1)
            << working.GetString();
        // The decision is initialised straight after its own load, before the participant's
        // columns are read.
        ASSERT_EQ(appeal->GetDecision()->InitAppealDecisionData(scheme->Scheme(),
                                                                results->Register(), &working),
                  1)
            << working.GetString();
        _smart_ptr_t<CParticipant> participant(new CParticipant());
        ASSERT_EQ(participant->LoadParticipant(column, rs, state, &working, 0), 1)
            << working.GetString();
        appeal->SetParticipant(participant);
        CGuid expected = CGuid::GuidEmpty();
        // The last column is the HumanTestID from the lateral join, that is, the result the
        // decision expects.
        ASSERT_EQ(Recordset::GetFieldValue(rs, short(column), expected), 1);
        appeal->GetDecision()->SetExpectedTestID(expected);
        // column now points at HumanTestID, so column + 1 equals the field count only if the
        // loaders used up exactly the statement's columns. With N columns, HumanTestID sits at
        // index N - 1.
        EXPECT_EQ(column + 1, rs.GetODBCFieldCount());
        // InitAppeal comes last, after the participant has been attached, and binds the linked
        // objects.
        ASSERT_EQ(appeal->InitAppeal(scheme->Scheme(), results->Register(), &working, true), 1)
            << working.GetString();
        appeals.Add(appeal);
    }
    ASSERT_EQ(appeals.Size(), 2u);

    const auto first = appeals.GetByID(region->withAreas, CGuid(blockedId));
    ASSERT_TRUE(first);
    // Blocked() is 1, and the block text is the statement's concatenation of IPAddress, ": " and
    // BlockTime.
    EXPECT_EQ(first->Blocked(), 1);
    EXPECT_EQ(first->GetBlocked(), "10.0.0.7: 05.06.26 14:03:09");
    EXPECT_EQ(first->GetIdentity().AsText(), "Апелляция");
    EXPECT_EQ(first->GetConditionCode(), 10);
    ASSERT_TRUE(first->GetDecision()->GetExam());
    EXPECT_EQ(first->GetDecision()->GetExam()->GetExamID(), Exams::LanguageExamID);
    EXPECT_EQ(first->GetDecision()->GetExpectedTestID().AsText(), blocked.humanTestId);
    EXPECT_EQ(first->GetDecision()->GetAppealID().AsText(), blockedId);
    EXPECT_EQ(first->GetParticipant()->GetSurname(), "Блокова");
    EXPECT_TRUE(first->GetParticipant()->GetSchool());
    // The region pointer is the register's own object, not a copy of it.
    EXPECT_EQ(first->GetREGION(), results->Register().GetByCode(region->withAreas).get());

    const auto second = appeals.GetByID(region->withAreas, CGuid(freeId));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Blocked(), 0);
    EXPECT_TRUE(second->GetBlocked().IsEmpty());
    // Without an identity row, the appeal reads as a new record does: code -1 and empty text.
    EXPECT_EQ(second->GetIdentity().GetCode(), -1);
    EXPECT_TRUE(second->GetIdentity().AsText().IsEmpty());
    EXPECT_EQ(second->GetConditionCode(), 12);
    EXPECT_EQ(second->GetDecision()->GetExamID(), Exams::ComputerExamID);
}

// Before Init every linked pointer is empty; after Init they are set. A reload empties them again
// until the next Init.
TEST_F(DialogContract, LinkedObjectsAppearOnlyAfterInit) {
    const auto result = results->AddResult(Exams::InterviewExamID, "Собеседова");
    ASSERT_FALSE(results->AddAppeal(result, AppealUtils::Composition, 10).IsEmpty());
    CString error;

    // Appeals: the list by selector, then Init.
    CAppealSelector selector;
    selector.SetRegionCode(region->withAreas);
    // ConvertToMask(5) is 32, the bit for appeal type 5 (see the mask test below).
    selector.SetAppealTypeMask(AppealUtils::ConvertToMask(5));
    CAppealArray appeals;
    ASSERT_EQ(appeals.LoadAppealArray(selector, db, &error), 1) << error.GetString();
    ASSERT_EQ(appeals.Size(), 1u);
    // The reference stays valid across the Init below because the array itself is not reloaded.
    CAppeal& appeal = *appeals.Get(0ul);
    EXPECT_FALSE(appeal.GetREGION());
    EXPECT_FALSE(appeal.GetCondition());
    EXPECT_FALSE(appeal.GetDecision()->GetExam());
    EXPECT_FALSE(appeal.GetHumanTest());
    ASSERT_EQ(appeals.InitAppealArray(scheme->Scheme(), results->Register(), &error), 1)
        << error.GetString();
    EXPECT_TRUE(appeal.GetREGION());
    ASSERT_TRUE(appeal.GetCondition());
    EXPECT_EQ(appeal.GetCondition()->code, 10);
    EXPECT_EQ(appeal.GetAppealType()->code, 5);
    ASSERT_TRUE(appeal.GetHumanTest());
    ASSERT_TRUE(appeal.GetHumanTest()->GetSubject());
    EXPECT_EQ(appeal.GetHumanTest()->GetSubject()->GetSubjectCode(), Exams::CompositionSubjectCode);
    EXPECT_EQ(appeal.GetHumanTest()->GetTestType()->GetTestTypeCode(),
              Exams::InterviewTestTypeCode);

    // A stored action, then the reload the dialogs do: the record holds the stored condition.
    APPEALRESULT printed;
    printed.ResultCode = 11;
    // Stores result code 11. The reload that follows reads it back and drops the bound region, so
    // Init has to be run again.
    ASSERT_EQ(appeal.DoAction(printed, db, &error), 1) << error.GetString();
    ASSERT_EQ(appeal.ReloadAppeal(db, AppealUtils::ConvertToMask(5), &error), 1)
        << error.GetString();
    // A reload clears the links, so any read of a linked object must wait for the next Init.
    EXPECT_FALSE(appeal.GetREGION());
    ASSERT_EQ(appeal.InitAppeal(scheme->Scheme(), results->Register(), &error, true), 1)
        << error.GetString();
    EXPECT_EQ(appeal.GetConditionCode(), 11);
    EXPECT_EQ(appeal.GetCondition()->code, 11);
    EXPECT_TRUE(appeal.GetDecision()->GetExam());

    // Participants: the caller's statement, then Init; the reload brings the results, whose
    // subjects appear after Init again.
    CParticipantArray participants;
    // ParticipantSelectList("p") gives the column list that LoadParticipantArray reads, in the
    // order it reads it.
    ASSERT_EQ(participants.LoadParticipantArray(
                  "SELECT " + QorUseLoad::ParticipantSelectList("p") +
                      " FROM rbd_Participants AS p WHERE p.ParticipantID = CAST(? AS uuid)",
                  {CDatabaseParam(result.participantId)}, db, &error),
              1)
        << error.GetString();
    ASSERT_EQ(participants.Size(), 1u);
    CParticipant& participant = *participants.Get(0ul);
    EXPECT_FALSE(participant.GetREGION());
    ASSERT_EQ(participants.InitParticipantArray(scheme->Scheme(), results->Register(), &error), 1)
        << error.GetString();
    EXPECT_TRUE(participant.GetREGION());
    EXPECT_TRUE(participant.GetSchool());
    // ReloadParticipant brings in the human tests, but their subjects stay unbound until
    // InitHumanTestArray has run.
    ASSERT_EQ(participant.ReloadParticipant(db, &error), 1) << error.GetString();
    ASSERT_EQ(participant.GetHumanTests()->Size(), 1u);
    _smart_ptr_t<CHumanTest> test = participant.GetHumanTests()->Get(0ul);
    EXPECT_FALSE(test->GetSubject());
    ASSERT_EQ(participant.GetHumanTests()->InitHumanTestArray(scheme->Scheme(), results->Register(),
                                                              &error),
              1)
        << error.GetString();
    ASSERT_TRUE(test->GetSubject());
    EXPECT_EQ(test->GetSubject()->GetSubjectCode(), Exams::CompositionSubjectCode);

    // Copies: the copy of a result is bound by its own Init.
    _smart_ptr_t<CHumanTest> copy = test->CopyDeep();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetHumanTestID(), test->GetHumanTestID());
    ASSERT_EQ(copy->InitHumanTest(scheme->Scheme(), results->Register(), &error), 1)
        << error.GetString();
    EXPECT_EQ(copy->GetSubject(), test->GetSubject());
    // Create copies the participant into a new object: same surname, different address.
    _smart_ptr_t<CParticipant> shared = CParticipant::Create(participant);
    EXPECT_EQ(shared->GetSurname(), "Собеседова");
    EXPECT_NE(shared.get(), &participant);
}

// The decision names exam 999999, which no scheme version has, so after Init the decision's exam
// is null. Each case below is a lookup of something absent, and it must come back as an empty
// pointer.
TEST_F(DialogContract, WhatIsNotThereIsAnEmptyPointer) {
    const auto result = results->AddResult(Exams::CompositionExamID, "Пустов");
    const CString id = results->AddAppeal(result, AppealUtils::Recheck, 10);
    ASSERT_FALSE(id.IsEmpty());
    // A decision naming an exam no scheme version has.
    ASSERT_TRUE(Exec(db, "UPDATE ac_AppealDecisions SET ExamID = 999999 WHERE AppealID = ?",
                     {CDatabaseParam(id)}));
    const _smart_ptr_t<CAppeal> appeal = LoadOne(result, AppealUtils::Recheck);
    ASSERT_TRUE(appeal);
    // Short names for the scheme and the register that the lookups below use.
    const SCHEME::CScheme& s = scheme->Scheme();
    const RBD::CRegionArray& regions = results->Register();
    CAppealArray appeals;
    appeals.Add(appeal);
    ASSERT_TRUE(appeal->GetHumanTest() && appeal->GetHumanTest()->GetAnswers());
    const auto subjects =
        s.GetTestTypes()->GetByCode(Exams::CompositionTestTypeCode)->GetSubjects();
    const auto composition = subjects->GetByCode(Exams::CompositionSubjectCode);
    ASSERT_TRUE(composition);
    // The first variant of the composition subject, whose task list is searched both for a missing
    // number and for a present one.
    const auto variant = composition->GetVariants()->Get(0ul);
    // clang-format off
    const struct { const char* what; bool empty; } cases[] = {
        {"appeal of another id",     !appeals.GetByID(region->withAreas, CGuid::New())},
        {"appeal of another region", !appeals.GetByID(region->withoutAreas, appeal->GetAppealID())},
        {"changed task",             !appeal->GetTasks()->GetByNumber(2, 1)},
        {"appendix",                 !appeal->GetAppendixes()->GetByID(region->withAreas, CGuid::New())},
        {"answer number",            !appeal->GetHumanTest()->GetAnswers()->GetAnswersC()->GetByNumber(99)},
        {"exam",                     !s.GetExams()->GetByID(999999)},
        {"decision's exam",          appeal->GetDecision()->GetExam() == nullptr},
        {"test type",                !s.GetTestTypes()->GetByCode(77)},
        {"subject",                  !subjects->GetByCode(77)},
        {"variant",                  !composition->GetVariants()->GetByCode(999)},
        {"task",                     !variant->GetTasks()->GetByNumber(99, -1)},
        {"region",                   !regions.GetByCode(region->withAreas + 1000000)},
        {"area",                     !regions.GetArea2(region->withAreas, CGuid::New().AsText())},
        {"school",                   !regions.GetSchool2(region->withAreas, CGuid::New().AsText())},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_TRUE(c.empty) << c.what;
    // The present ones for contrast.
    EXPECT_TRUE(appeal->GetHumanTest()->GetAnswers()->GetAnswersC()->GetByNumber(1));
    // Task number 1 with the argument 2 exists in that variant, in contrast to the missing number
    // 99 above.
    EXPECT_TRUE(variant->GetTasks()->GetByNumber(1, 2));
    EXPECT_TRUE(appeals.GetByID(region->withAreas, appeal->GetAppealID()));
}

// Stores one appeal of each of five types for "Маскин" participants and checks which types each
// list mask returns. The mask bit for type t is 1 << t, so ConvertToMask(3) | ConvertToMask(4) is
// 8 | 16 = 24, ConvertToMask(5) is 32, and the raw mask 3 covers types 1 and 2.
TEST_F(DialogContract, EachWindowTypesMaskFindsItsAppealTypes) {
    // clang-format off
    const struct { long exam; long type; } stored[] = {
        {Exams::ExpositionExamID, AppealUtils::AppealOnResult},
        {Exams::WrittenExamID, AppealUtils::AppealOnProcedure},
        {Exams::CompositionExamID, AppealUtils::Recheck},
        {Exams::ComputerExamID, AppealUtils::RegionalRecheck},
        {Exams::InterviewExamID, AppealUtils::Composition},
    };
    const struct { long mask; long types; } masks[] = {
        {3, (1 << 1) | (1 << 2)},
        {AppealUtils::ConvertToMask(4) | AppealUtils::ConvertToMask(3), (1 << 3) | (1 << 4)},
        {AppealUtils::ConvertToMask(5), 1 << 5},
    };
    // clang-format on
    for (const auto& s : stored)
        ASSERT_FALSE(
            results->AddAppeal(results->AddResult(s.exam, "Маскин"), s.type, 10).IsEmpty());
    // The worked sums of the masks, 24 and 32.
    EXPECT_EQ(masks[1].mask, 24);
    EXPECT_EQ(masks[2].mask, 32);
    for (const auto& m : masks) {
        CAppealSelector selector;
        selector.SetRegionCode(region->withAreas);
        selector.SetAppealTypeMask(m.mask);
        // The surname is given in lower case while it is stored capitalised, and the test expects
        // the filter to match it anyway. It also limits the lists to the five appeals stored here.
        selector.SetSurname("маскин");
        CAppealArray appeals;
        CString error;
        ASSERT_EQ(appeals.LoadAppealArray(selector, db, &error), 1) << error.GetString();
        long types = 0;
        // Sets one bit per appeal type found, using the same 1 << code layout as the masks.
        for (const auto& appeal : appeals)
            types |= 1L << appeal->GetAppealTypeCode();
        EXPECT_EQ(types, m.types) << m.mask;
    }
    // The creation dialog's filter of the related appeals, a continuation of the list's.
    const CString sql = "SELECT COUNT(*) FROM (" +
                        CAppeal::GetQuery(" AND AppealType IN (3, 4) AND a.REGION = ?", 0) +
                        ") AS q";
    // The extra condition keeps types 3 and 4 in the region, which are the two appeals of those
    // types stored above.
    EXPECT_EQ(CountRows(db, sql, {CDatabaseParam(region->withAreas)}), 2);
}

// Shows that the stores and actions write inside the caller's transaction: what is rolled back
// leaves no rows, and what is committed is read back after a reload.
TEST_F(DialogContract, StoresRunInTheCallersTransaction) {
    const auto result = results->AddResult(Exams::InterviewExamID, "Транзакцин");
    const CString id = results->AddAppeal(result, AppealUtils::Composition, 11);
    _smart_ptr_t<CAppeal> appeal = LoadOne(result, AppealUtils::Composition);
    ASSERT_TRUE(appeal);
    CString error;
    // Counts the rows of the named table that belong to this appeal, by AppealFK.
    auto stored = [&](const char* table) {
        CString sql;
        sql.Format("SELECT COUNT(*) FROM dbo.%s WHERE AppealFK = CAST(? AS uuid)", table);
        return CountRows(db, sql, {CDatabaseParam(id)});
    };
    APPEALTASK plain;
    plain.REGIONCODE = region->withAreas;
    plain.AppealTaskID = CGuid::New();
    plain.AppealFK = appeal->GetAppealID();
    plain.TaskTypeCode = 3;
    plain.TaskNumber = 13;
    plain.NewValue = "1";
    CAppealTask task;
    task = plain;

    // Rolled back: nothing stays.
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_EQ(task.InsertAppealTask(db, &error), 1) << error.GetString();
    ASSERT_TRUE(db.Rollback());
    // The rollback removed the task, so InsertAppealTask did not commit on its own.
    EXPECT_EQ(stored("ac_AppealTasks"), 0);

    // Committed: the task, a variant change and the decision, read back after a reload.
    ASSERT_TRUE(db.BeginTrans());
    // The same task, with the same AppealTaskID, is inserted again after the rollback.
    ASSERT_EQ(task.InsertAppealTask(db, &error), 1) << error.GetString();
    APPEALVARIANT variant;
    variant.REGIONCODE = region->withAreas;
    variant.OldVariantCode = 505;
    variant.NewVariantCode = 505;
    *appeal->GetVariant() = variant;
    ASSERT_EQ(appeal->GetVariant()->InsertAppealVariantData(db, &error), 1) << error.GetString();
    // Sets the decision number "7/2", a date and the chairman, with a last argument of 0.
    appeal->GetDecision()->SetDecision("7/2", COleDateTime(2026, 6, 7, 0, 0, 0), "Председатель", 0);
    ASSERT_EQ(appeal->GetDecision()->UpdateAppealDecisionData(db, &error), 1) << error.GetString();
    ASSERT_TRUE(db.CommitTrans());
    ASSERT_EQ(appeal->ReloadAppeal(db, AppealUtils::ConvertToMask(5), &error), 1)
        << error.GetString();
    ASSERT_EQ(appeal->InitAppeal(scheme->Scheme(), results->Register(), &error, true), 1)
        << error.GetString();
    ASSERT_TRUE(appeal->GetTasks()->GetByNumber(3, 13));
    EXPECT_EQ(appeal->GetTasks()->GetByNumber(3, 13)->GetNewValue(), "1");
    EXPECT_EQ(appeal->GetVariant()->GetNewVariantCode(), 505);
    EXPECT_EQ(appeal->GetDecision()->GetDecisionNumber(), "7/2");
    // The interview has criteria 1 to 13 (task type 3): the changed task is one of them.
    EXPECT_EQ(appeal->CheckTasks(&error), 1) << error.GetString();
    appeal->GetTasks()->GetByNumber(3, 13)->SetTaskNumber(14);
    EXPECT_EQ(appeal->CheckTasks(&error), 0);

    // The commission's decline and completing the input, each its own transaction.
    ASSERT_TRUE(db.BeginTrans());
    // The decline and the action to condition 12 are committed together. After the reload the
    // declined flag is 1 and the condition is 12.
    ASSERT_EQ(appeal->DoDecline(1, db, &error), 1) << error.GetString();
    APPEALRESULT entered;
    entered.ResultCode = 12;
    entered.SetAppealCommentStruct("<chat>введено</chat>");
    ASSERT_EQ(appeal->DoAction(entered, db, &error), 1) << error.GetString();
    ASSERT_TRUE(db.CommitTrans());
    ASSERT_EQ(appeal->ReloadAppeal(db, AppealUtils::ConvertToMask(5), &error), 1);
    EXPECT_EQ(appeal->GetConditionCode(), 12);
    EXPECT_EQ(appeal->GetDeclinedByCommittee(), 1);

    // Files: the attachments collection and a single appendix written out for viewing.
    long owner = region->withAreas;
    CGuid appealId(id);
    CAttachments attachments;
    // Opens the attachments of this appeal in the fixture region. Add takes a stored name, a
    // display name and 4 bytes of content, and Store writes them inside the transaction.
    ASSERT_EQ(attachments.Initiate(owner, ObjectType::Appeal, appealId, db, &error), 1)
        << error.GetString();
    ASSERT_EQ(attachments.Add("protocol.pdf", "Протокол.pdf", "%PDF", 4, &error), 1);
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_EQ(attachments.Store(db, &error), 1) << error.GetString();
    ASSERT_TRUE(db.CommitTrans());
    // After the reload the stored attachment appears as the appeal's one appendix.
    ASSERT_EQ(appeal->ReloadAppeal(db, AppealUtils::ConvertToMask(5), &error), 1);
    ASSERT_EQ(appeal->GetAppendixes()->Size(), 1u);
    CAppealAppendix& appendix = *appeal->GetAppendixes()->Get(0ul);
    ASSERT_EQ(appendix.LoadData(db, &error), 1) << error.GetString();
    QorTest::TempDir folder("qor-contract");
    CString path;
    // SaveData writes the content into the folder and returns the file's path, which LoadFile then
    // reads back to check that the length is 4.
    ASSERT_EQ(appendix.SaveData(folder.Text(""), path, &error), 1) << error.GetString();
    CObjectAppendix read;
    ASSERT_EQ(read.LoadFile(path, &error), 1) << error.GetString();
    EXPECT_EQ(read.GetAppendixData()->DataLength(), 4u);

    // The experts of the appeal and the block of the record, as the lists take them.
    CAppealExpertArray experts;
    // No experts are stored for this appeal, and the list loads empty.
    ASSERT_EQ(experts.LoadAppealExpertArray(appealId, db, &error), 1) << error.GetString();
    EXPECT_EQ(experts.Size(), 0u);
    CAppealBlocker blocker;
    // The blocker's table id is the same '[ac_Appeals]' that Block stores and the decisions
    // statement joins on.
    EXPECT_EQ(blocker.GetTableID(), "[ac_Appeals]");
}

// The oral part added to the written result becomes the test's subtest once LoadSubtests and
// LoadTovoData have run.
TEST_F(DialogContract, ParticipantMembersTheSearchAndPrintingUse) {
    const auto written = results->AddResult(Exams::LanguageExamID, "Языкова");
    ASSERT_TRUE(results->AddOralPart(written));
    const CString id = results->AddAppeal(written, AppealUtils::AppealOnResult, 12);
    _smart_ptr_t<CAppeal> appeal = LoadOne(written, AppealUtils::AppealOnResult);
    ASSERT_TRUE(appeal && appeal->GetHumanTest() && appeal->GetParticipant());
    CString error;
    CHumanTest& test = *appeal->GetHumanTest();
    ASSERT_EQ(test.LoadSubtests(db, &error), 1) << error.GetString();
    ASSERT_EQ(test.LoadTovoData(db, &error), 1) << error.GetString();
    ASSERT_TRUE(test.GetSubTest());
    EXPECT_EQ(test.GetSubTest()->GetSubjectCode(), Exams::OralLanguageSubjectCode);

    // Unfinished appeals count until the appeal is satisfied.
    int has = 0;
    // The appeal at condition 12 counts as unfinished, so both the participant and the test report
    // it. has is reset before the second call so that a stale value cannot pass the check.
    ASSERT_EQ(appeal->GetParticipant()->HasAppeals(db, 1, has, &error), 1) << error.GetString();
    EXPECT_NE(has, 0);
    has = 0;
    ASSERT_EQ(test.HasAppeals(db, 1, has, &error), 1) << error.GetString();
    EXPECT_NE(has, 0);
    ASSERT_TRUE(Exec(db, "UPDATE ac_Appeals SET AppealCondition = 100 WHERE AppealID = ?",
                     {CDatabaseParam(id)}));
    // has is still nonzero from the call before, so this expectation also shows that the call
    // writes 0 when nothing is unfinished after the appeal is set to 100.
    ASSERT_EQ(test.HasAppeals(db, 1, has, &error), 1);
    EXPECT_EQ(has, 0);
    // No correction is counted for this participant.
    ASSERT_EQ(appeal->GetParticipant()->HasCorrections(db, 1, has, &error), 1);
    EXPECT_EQ(has, 0);

    // The correction of the fixture region, through its input.
    CCorrection correction;
    // The fixture region's correction goes from 10 to 12 through the same action call the input
    // dialog uses.
    correction.SetCorrectionID(CGuid(region->correctionId));
    correction.SetConditionCode(10);
    CORRECTIONRESULT entered;
    entered.ConditionCode = 12;
    ASSERT_EQ(correction.DoAction(entered, db, &error), 1) << error.GetString();

    // The register and its texts, the document types, the row limit of the lists.
    const RBD::CRegionArray& regions = results->Register();
    const auto north = regions.GetByCode(region->withAreas);
    ASSERT_TRUE(north);
    EXPECT_FALSE(north->ToString().IsEmpty());
    EXPECT_FALSE(appeal->GetParticipant()->ToString().IsEmpty());
    EXPECT_FALSE(appeal->GetParticipant()->GetSchool()->ToString().IsEmpty());
    EXPECT_FALSE(appeal->GetParticipant()->GetArea()->ToString().IsEmpty());
    RBD::CDocTypeArray documents;
    EXPECT_EQ(documents.LoadDB(db, &error), 1) << error.GetString();
    CAppealSelector selector;
    // For a request of 70 the result is 50, the default row limit. IsEnough is false at 50 and
    // true at 51, so one row past the limit marks a list as cut.
    EXPECT_EQ(selector.GetEnoughAmount(70), 50);
    EXPECT_FALSE(selector.IsEnough(50));
    EXPECT_TRUE(selector.IsEnough(51));
}

}  // namespace
