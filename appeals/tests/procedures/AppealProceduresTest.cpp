// The appeal procedures: their call texts, and on the test server every condition an appeal on
// procedure may be changed or deleted in and those it may not, the deletion of an appeal with
// all its rows, and barcodes created once from the result's complect.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "AppealFixture.h"
#include "AppealProcedures.h"
#include "CRecordset.h"
#include "DbTestServer.h"
#include "SheetFixture.h"

namespace AppealProceduresTest {
namespace {

using AppealProcedures::ChangeAppealArgs;
using AppealTest::CountRows;
using AppealTest::Exec;
using AppealTest::RegionFixture;

// The expected texts show the two dialects' forms: SQL Server calls sit inside ODBC escape braces,
// PostgreSQL calls are bare CALL statements, and only the bound markers carry values (eight for a
// change, three for barcodes).
TEST(AppealProcedureStatements, SqlServerCallsKeepTheirWordsWithBoundValues) {
    const CDbDialect sqlServer(CDbDialect::SqlServer), postgres(CDbDialect::PostgreSQL);
    EXPECT_EQ(AppealProcedures::ChangeAppealStatement(sqlServer),
              "{CALL qorac_ChangeAppeal(?, ?, ?, ?, ?, ?, ?, ?)}");
    EXPECT_EQ(AppealProcedures::ChangeAppealStatement(postgres),
              "CALL dbo.qorac_ChangeAppeal(?, ?, ?, ?, ?, ?, ?, ?)");
    EXPECT_EQ(AppealProcedures::CreateAppealBarcodesStatement(sqlServer),
              "{CALL dbo.qorac_CreateAppealBarcodes(?, ?, ?)}");
    EXPECT_EQ(AppealProcedures::CreateAppealBarcodesStatement(postgres),
              "CALL dbo.qorac_CreateAppealBarcodes(?, ?, ?)");
    // The cursor batch with one row of markers: the result, then the cancellation.
    const CString batch = AppealProcedures::MarkCancelledResultStatement(sqlServer);
    // Find returning 0, rather than just a non-negative index, pins the table declaration to the
    // very start of the batch.
    EXPECT_EQ(
        batch.Find("DECLARE @ht TABLE(RowNum INT, HumanTestID UNIQUEIDENTIFIER, Result INT)\r\n"),
        0);
    // A single VALUES row with the literal 1 in RowNum and Result means only the human test
    // identifier is bound, followed directly by the cursor declaration.
    EXPECT_GE(batch.Find("INSERT INTO @ht\r\nVALUES (1, ?, 1) \r\nDECLARE cr CURSOR\r\n"), 0);
    EXPECT_GE(batch.Find("WHERE CancellationID = ?\r\n"), 0);
    // Right(28) takes exactly the closing text: "END" and "\r\n" are 5 characters, "CLOSE cr" and
    // "\r\n" add 10, and "DEALLOCATE cr" adds 13, so the batch must end there with nothing after
    // it.
    EXPECT_EQ(batch.Right(28), "END\r\nCLOSE cr\r\nDEALLOCATE cr");
    // On PostgreSQL the same marking is a stored procedure with two markers, the cancellation and
    // the result.
    EXPECT_EQ(AppealProcedures::MarkCancelledResultStatement(postgres),
              "CALL dbo.qorac_MarkCancelledResult(?, ?)");
}

/// Each row of a query as its columns' texts joined by "|".
std::vector<CString> Rows(CDatabase& db, const char* sql,
                          const std::vector<CDatabaseParam>& params) {
    // Rows already read stay in the vector if a later fetch throws, so a failure still returns a
    // partial list alongside the recorded test failure.
    std::vector<CString> rows;
    try {
        CRecordset rs(&db);
        rs.SetParameters(params);
        // Parameters must be set before Open, because Open sends the statement with its markers
        // bound.
        rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            CString row;
            // Columns are read in order by index. For example, values "A" and "0" give "A|0"; the
            // first column gets no leading separator.
            for (short i = 0; i < rs.GetODBCFieldCount(); ++i) {
                CString value;
                rs.GetFieldValue(i, value);
                row += (i ? "|" : "") + value;
            }
            rows.push_back(row);
        }
    } catch (CException* e) {
        ADD_FAILURE() << "SQL failed: " << sql << "\n" << UTIL::GetExceptionMessage(e).GetString();
        e->Delete();
    }
    return rows;
}

/// The server's refusal reaches the caller inside the driver's words.
testing::AssertionResult Carries(const CString& error, const CString& text) {
    // A substring test is enough because the server text reaches the caller wrapped in driver
    // prefixes; a miss reports both strings in the failure message.
    if (error.Find(text) >= 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "\"" << error.GetString() << "\" lacks \"" << text.GetString() << "\"";
}

class AppealProceduresDb : public DbFixture {
protected:
    // The base fixture may skip the test when no test server is available; returning early leaves
    // region and sheets null, which TearDown's reset handles.
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<RegionFixture>(db);
        // ASSERT inside SetUp ends SetUp only, but gtest then skips the test body because of the
        // fatal failure.
        ASSERT_TRUE(region->Build());
        // The sheet fixture is built from the built region, so the region must succeed first.
        sheets = std::make_unique<AppealTest::SheetFixture>(*region, db);
        ASSERT_TRUE(sheets->Build());
    }
    // The fixtures are released in the reverse of building order, sheets before the region they
    // were built from.
    void TearDown() override {
        sheets.reset();
        region.reset();
    }

    // All rows the helpers insert use the region that has areas; withoutAreas serves only as a
    // region that holds none of them.
    long Region() const { return region->withAreas; }

    /// An appeal of the first participant, without result, with its identity and decision row
    /// and the comment "прежний".
    CString AddAppeal(long type, long condition) {
        // The three inserts are chained with &&, so the first refused insert stops the rest. Any
        // refusal returns an empty identifier, which later lookups will not find.
        const CString appeal = RegionFixture::NewId();
        const bool ok =
            Exec(db,
                 "INSERT INTO dbo.ac_Appeals (REGION, AppealID, AppealType, AppealCondition, "
                 "AppealComment) VALUES (?, ?, ?, ?, 'прежний')",
                 {CDatabaseParam(Region()), CDatabaseParam(appeal), CDatabaseParam(type),
                  CDatabaseParam(condition)}) &&
            Exec(db,
                 "INSERT INTO dbo.ac_AppealIdentities (AppealID, REGION, ObjectType) "
                 "VALUES (?, ?, 1)",
                 {CDatabaseParam(appeal), CDatabaseParam(Region())}) &&
            Exec(db,
                 "INSERT INTO dbo.ac_AppealDecisions (REGION, AppealID, ExamID, ParticipantFK) "
                 "VALUES (?, ?, ?, ?)",
                 {CDatabaseParam(Region()), CDatabaseParam(appeal), CDatabaseParam(region->examId),
                  CDatabaseParam(region->participants[0].id)});
        return ok ? appeal : CString();
    }

    /// A cancellation of the region with the participant list `info`; its identifier, empty
    /// when the row was refused.
    CString AddCancellation(const CString& info) {
        // ParticipantInfo is sent as text and cast to xml on the server. Malformed XML makes Exec
        // fail, and the function then returns an empty identifier.
        const CString id = RegionFixture::NewId();
        return Exec(db,
                    "INSERT INTO dbo.ac_Cancellations (REGION, CancellationID, ParticipantInfo)"
                    " VALUES (?, ?, CAST(? AS xml))",
                    {CDatabaseParam(Region()), CDatabaseParam(id), CDatabaseParam(info)})
                   ? id
                   : CString();
    }

    /// Result, declined mark, condition, whether InProcess is set, and the comment.
    CString Stored(const CString& appeal) {
        // HumanTestFK is cast and upper-cased on the server, so expectations compare against
        // Upper() of the fixture text. InProcess is reduced to 0 or 1 because only its presence
        // matters here.
        const std::vector<CString> rows =
            Rows(db,
                 "SELECT UPPER(CAST(HumanTestFK AS varchar)), DeclinedByCommittee, "
                 "AppealCondition, CASE WHEN InProcess IS NULL THEN 0 ELSE 1 END, AppealComment "
                 "FROM dbo.ac_Appeals WHERE AppealID = CAST(? AS uuid)",
                 {CDatabaseParam(appeal)});
        // "(нет)" is returned when no row matches, so a deleted or missing appeal shows up as an
        // unequal string rather than an index error.
        return rows.empty() ? CString("(нет)") : rows[0];
    }

    // These are the change arguments that every change test starts from: the first participant's
    // result, declined mark 1, target condition 20 and an empty comment.
    ChangeAppealArgs Send(const CString& appeal) const {
        ChangeAppealArgs args;
        args.region = Region();
        args.appeal = appeal;
        args.result = region->participants[0].humanTest;
        args.type = 2;
        args.declined = 1;
        args.condition = 20;
        return args;
    }

    // A deletion names only region, appeal and type; the result, declined mark and condition stay
    // at their defaults.
    ChangeAppealArgs Remove(const CString& appeal) const {
        ChangeAppealArgs args;
        args.region = Region();
        args.appeal = appeal;
        args.type = 2;
        args.remove = 1;
        return args;
    }

    // The parameter is taken by value, so the caller's text keeps its case.
    static CString Upper(CString text) { return text.MakeUpper(); }

    std::unique_ptr<RegionFixture> region;
    std::unique_ptr<AppealTest::SheetFixture> sheets;
};

TEST_F(AppealProceduresDb, ChangeBindsResultDeclinedMarkAndConditionInEveryOpenCondition) {
    // Each condition gets a fresh appeal, so one change cannot move a later case out of an open
    // condition.
    for (long condition : {0L, 10L, 11L, 12L}) {
        SCOPED_TRACE(condition);
        const CString appeal = AddAppeal(2, condition);
        CString error;
        ASSERT_EQ(AppealProcedures::ChangeAppeal(db, Send(appeal), &error), 1) << error.GetString();
        // Send leaves the comment empty, so the stored "прежний" survives while the result,
        // declined mark 1, condition 20 and InProcess are written.
        EXPECT_EQ(Stored(appeal), Upper(region->participants[0].humanTest) + "|1|20|1|прежний");
    }
}

TEST_F(AppealProceduresDb, EmptyCommentKeepsTheStoredOneAndAnotherReplacesIt) {
    const CString appeal = AddAppeal(2, 10);
    ChangeAppealArgs args = Send(appeal);
    args.condition = 11;
    CString error;
    // After this call the appeal is in condition 11, which is still open, so the second change
    // below is accepted.
    ASSERT_EQ(AppealProcedures::ChangeAppeal(db, args, &error), 1) << error.GetString();
    EXPECT_EQ(Stored(appeal), Upper(region->participants[0].humanTest) + "|1|11|1|прежний");
    args.comment = "решение КК №5";
    args.declined = 0;
    // Only the comment and declined mark differ from the first call. The row shows both replaced
    // and the condition still 11.
    ASSERT_EQ(AppealProcedures::ChangeAppeal(db, args, &error), 1) << error.GetString();
    EXPECT_EQ(Stored(appeal), Upper(region->participants[0].humanTest) + "|0|11|1|решение КК №5");
}

// Type 2 appeals in conditions outside 0, 10, 11 and 12 are refused, and so are types 1 and 5 even
// in conditions 10 and 0, which the first test accepts for type 2.
TEST_F(AppealProceduresDb, AppealPastItsOpenConditionsOrOfAnotherTypeIsRefusedUnchanged) {
    struct Case {
        long type;
        long condition;
    };
    // clang-format off
    const Case cases[] = {
        {2, 1}, {2, 6}, {2, 13}, {2, 20}, {2, 101},
        {1, 10}, {5, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const CString appeal = AddAppeal(c.type, c.condition);
        // The row is read once before both calls, so the delete attempt is also checked against
        // the original state.
        CString before = Stored(appeal), expected;
        // The refusal names the appeal in upper case together with its current condition, not the
        // requested one.
        expected.Format("Апелляция %s в состоянии %ld не может быть изменена.",
                        Upper(appeal).GetString(), c.condition);
        // Change and delete share the same guard and the same message.
        for (const ChangeAppealArgs& args : {Send(appeal), Remove(appeal)}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", condition " << c.condition
                                            << ", delete " << args.remove);
            CString error;
            EXPECT_EQ(AppealProcedures::ChangeAppeal(db, args, &error), 0);
            EXPECT_TRUE(Carries(error, expected));
            EXPECT_EQ(Stored(appeal), before);
        }
    }
}

TEST_F(AppealProceduresDb, MissingAppealOrOneOfAnotherRegionIsRefused) {
    const CString appeal = AddAppeal(2, 10);
    ChangeAppealArgs elsewhere = Send(appeal);
    // The same appeal identifier under a region that does not hold it gets the same "not found"
    // text as an identifier that was never inserted.
    elsewhere.region = region->withoutAreas;
    ChangeAppealArgs missing = Send(RegionFixture::NewId());
    for (const ChangeAppealArgs& args : {elsewhere, missing}) {
        CString error;
        EXPECT_EQ(AppealProcedures::ChangeAppeal(db, args, &error), 0);
        EXPECT_TRUE(Carries(error, "Апелляция " + Upper(args.appeal.AsText()) + " не найдена."));
    }
    // Neither refused call touched the appeal: condition 10, InProcess unset and the comment as
    // AddAppeal wrote it.
    EXPECT_EQ(Stored(appeal), "00000000-0000-0000-0000-000000000000|0|10|0|прежний");
}

TEST_F(AppealProceduresDb, DeleteRemovesTheAppealWithEveryRowItOwnsAndNoOtherAppealsRows) {
    // The kept appeal sits in condition 10 and the deleted one in 11, so the deletion works from
    // an open condition other than the first.
    const CString kept = AddAppeal(2, 10);
    const CString appeal = AddAppeal(2, 11);
    // Rows of both appeals in every appeal table; experts hang on the appeal or its decision.
    for (const CString& a : {appeal, kept}) {
        // The order region-then-appeal fits all six statements: where a generated key comes
        // between them, the appeal binds to the AppealFK column.
        const std::vector<CDatabaseParam> ids = {CDatabaseParam(Region()), CDatabaseParam(a)};
        // clang-format off
        for (const char* sql : {
                 "INSERT INTO dbo.ac_AppealExperts (REGION, AppealID, ExpertID) VALUES (?, ?, gen_random_uuid())",
                 "INSERT INTO dbo.ac_AppealTasks (REGION, AppealTaskID, AppealFK) VALUES (?, gen_random_uuid(), ?)",
                 "INSERT INTO dbo.ac_AppealVariants (REGION, AppealVariantID, AppealFK) VALUES (?, gen_random_uuid(), ?)",
                 "INSERT INTO dbo.ac_AppealChanges (REGION, AppealID) VALUES (?, ?)",
                 "INSERT INTO dbo.ac_AppealBarcodes (REGION, AppealID, SheetType) VALUES (?, ?, 1)",
                 "INSERT INTO dbo.ac_AppealAppendixes (REGION, AppealAppendixID, AppealFK) VALUES (?, gen_random_uuid(), ?)"})
            ASSERT_TRUE(Exec(db, sql, ids));
        // clang-format on
    }
    // This extra expert row is keyed by the deleted appeal's DecisionID, so deletion must also
    // follow the decision to the expert rows.
    ASSERT_TRUE(Exec(db,
                     "INSERT INTO dbo.ac_AppealExperts (REGION, AppealID, ExpertID) "
                     "SELECT REGION, DecisionID, gen_random_uuid() FROM dbo.ac_AppealDecisions "
                     "WHERE AppealID = CAST(? AS uuid)",
                     {CDatabaseParam(appeal)}));
    // The counts are added into one number per appeal. The derived table x binds the identifier
    // once, and each subquery refers back to it.
    const char* count =
        "SELECT (SELECT COUNT(*) FROM dbo.ac_Appeals WHERE AppealID = x.id)"
        " + (SELECT COUNT(*) FROM dbo.ac_AppealIdentities WHERE AppealID = x.id)"
        " + (SELECT COUNT(*) FROM dbo.ac_AppealDecisions WHERE AppealID = x.id)"
        " + (SELECT COUNT(*) FROM dbo.ac_AppealExperts WHERE AppealID = x.id OR AppealID IN"
        "    (SELECT DecisionID FROM dbo.ac_AppealDecisions WHERE AppealID = x.id))"
        " + (SELECT COUNT(*) FROM dbo.ac_AppealTasks WHERE AppealFK = x.id)"
        " + (SELECT COUNT(*) FROM dbo.ac_AppealVariants WHERE AppealFK = x.id)"
        " + (SELECT COUNT(*) FROM dbo.ac_AppealChanges WHERE AppealID = x.id)"
        " + (SELECT COUNT(*) FROM dbo.ac_AppealBarcodes WHERE AppealID = x.id)"
        " + (SELECT COUNT(*) FROM dbo.ac_AppealAppendixes WHERE AppealFK = x.id)"
        " FROM (SELECT CAST(? AS uuid) AS id) AS x";
    // 10 is one row each in the appeal, identity, decision, task, variant, change, barcode and
    // appendix tables, plus two expert rows.
    ASSERT_EQ(CountRows(db, count, {CDatabaseParam(appeal)}), 10);
    // The kept appeal has no expert row on its decision, so it totals 9.
    ASSERT_EQ(CountRows(db, count, {CDatabaseParam(kept)}), 9);

    CString error;
    ASSERT_EQ(AppealProcedures::ChangeAppeal(db, Remove(appeal), &error), 1) << error.GetString();
    // Every owned row is removed, including the expert hanging on the decision, while the other
    // appeal's 9 rows remain.
    EXPECT_EQ(CountRows(db, count, {CDatabaseParam(appeal)}), 0);
    EXPECT_EQ(CountRows(db, count, {CDatabaseParam(kept)}), 9);
    // Gone is gone: a second deletion is refused.
    EXPECT_EQ(AppealProcedures::ChangeAppeal(db, Remove(appeal), &error), 0);
    EXPECT_TRUE(Carries(error, "Апелляция " + Upper(appeal) + " не найдена."));
}

TEST_F(AppealProceduresDb, BarcodesComeOncePerSheetOfTheLiveComplect) {
    // Condition 20 is the one a change moves an appeal to; barcode creation accepts an appeal in
    // it.
    const CString appeal = AddAppeal(2, 20);
    const CString result = sheets->humanTest;
    const char* barcodes =
        "SELECT REGION, SheetType, Barcode, FileName, IsEmpty FROM dbo.ac_AppealBarcodes"
        " WHERE AppealID = CAST(? AS uuid) ORDER BY SheetType";
    // This local string hides the member region inside this test, so the region code comes from
    // Region().
    CString region;
    // The code and a trailing "|" match how Rows joins the REGION column to the next one.
    region.Format("%ld|", Region());
    // The detailed-answer sheet D was scanned empty; the deleted complect adds nothing.
    const std::vector<CString> expected = {
        region + "1|" + sheets->shortAnswer.barcode + "|0102060001.b2p|0",
        region + "2|" + sheets->sheetC.barcode + "|0102060001.b2p|0",
        region + "3|" + sheets->registration.barcode + "|0102060001.b2p|0",
        region + "4|" + sheets->sheetD.barcode + "|0102060001.b2p|1",
    };
    CString error;
    // The second call must leave exactly the same four rows, one per sheet type 1 to 4, with no
    // duplicates.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        ASSERT_EQ(AppealProcedures::CreateAppealBarcodes(db, Region(), appeal, result, &error), 1)
            << error.GetString();
        EXPECT_EQ(Rows(db, barcodes, {CDatabaseParam(appeal)}), expected);
    }
}

TEST_F(AppealProceduresDb, BarcodesKeepAnAppealsOwnAndSkipUnscannedAndMissingSheets) {
    const CString result = sheets->humanTest;
    // An appeal with a barcode of its own keeps it alone.
    const CString own = AddAppeal(2, 20);
    // The hand-written row of sheet type 3 stands for an appeal that already has a barcode.
    ASSERT_TRUE(Exec(db,
                     "INSERT INTO dbo.ac_AppealBarcodes (REGION, AppealID, SheetType, Barcode) "
                     "VALUES (?, ?, 3, '7000000000016')",
                     {CDatabaseParam(Region()), CDatabaseParam(own)}));
    CString error;
    ASSERT_EQ(AppealProcedures::CreateAppealBarcodes(db, Region(), own, result, &error), 1)
        << error.GetString();
    // One row afterwards means the procedure added nothing once the appeal already had a barcode.
    EXPECT_EQ(CountRows(db, "SELECT COUNT(*) FROM dbo.ac_AppealBarcodes WHERE AppealID = ?",
                        {CDatabaseParam(own)}),
              1);

    // A sheet the complect names but nobody scanned is empty; one it names no barcode of is left
    // out.
    ASSERT_TRUE(Exec(db,
                     "UPDATE dbo.sht_Complects SET SheetFK_C = NULL, Barcode_D = '',"
                     " SheetFK_D = NULL WHERE ComplectID = ?",
                     {CDatabaseParam(sheets->complectId)}));
    // The complect is changed only after the first appeal's call, so `own` is unaffected. Now
    // sheet C has no sheet and sheet D has neither sheet nor barcode.
    const CString appeal = AddAppeal(2, 20);
    ASSERT_EQ(AppealProcedures::CreateAppealBarcodes(db, Region(), appeal, result, &error), 1)
        << error.GetString();
    // "2:1" is sheet C kept but marked empty; sheet type 4 is absent because D has no barcode.
    EXPECT_EQ(Rows(db,
                   "SELECT string_agg(SheetType || ':' || IsEmpty, ',' ORDER BY SheetType)"
                   " FROM dbo.ac_AppealBarcodes WHERE AppealID = CAST(? AS uuid)",
                   {CDatabaseParam(appeal)}),
              std::vector<CString>{"1:0,2:1,3:0"});

    // A result without complect gives none; an appeal the region does not hold is refused.
    const CString bare = AddAppeal(2, 20);
    // The second participant's result has no complect. The call still succeeds and writes no rows.
    ASSERT_EQ(AppealProcedures::CreateAppealBarcodes(db, Region(), bare,
                                                     region->participants[1].humanTest, &error),
              1)
        << error.GetString();
    EXPECT_EQ(CountRows(db, "SELECT COUNT(*) FROM dbo.ac_AppealBarcodes WHERE AppealID = ?",
                        {CDatabaseParam(bare)}),
              0);
    // A region that does not hold the appeal gets a refusal, unlike the result that only lacks a
    // complect.
    EXPECT_EQ(
        AppealProcedures::CreateAppealBarcodes(db, region->withoutAreas, bare, result, &error), 0);
    EXPECT_TRUE(Carries(error, "Апелляция " + Upper(bare) + " не найдена."));
}

TEST_F(AppealProceduresDb, MarkingSetsOneResultAndKeepsEveryOtherCharacterOfTheList) {
    CString ids[4];
    for (CString& id : ids)
        id = RegionFixture::NewId();
    CString lower = ids[1];
    lower.MakeLower();
    // Attributes in either order, either quotes, an identifier in lower case or in braces, and
    // one participant without a result yet.
    const CString stored = "<participants_info>\n  <participant human_test_id=\"" + ids[0] +
                           "\" result=\"0\"/>\n  <participant result='0' human_test_id='" + lower +
                           "' note=\"x\"/>\n  <participant human_test_id=\"{" + ids[2] +
                           "}\" result = \"1\" />\n  <participant human_test_id=\"" + ids[3] +
                           "\"/>\n</participants_info>";
    // The list mixes attribute order, quote styles, a lower-case identifier, braces around an
    // identifier, and a participant with no result attribute.
    const CString cancellation = AddCancellation(stored);
    ASSERT_FALSE(cancellation.IsEmpty());
    const char* read =
        "SELECT CAST(ParticipantInfo AS text), CASE WHEN UpdateTime IS NULL THEN 0 ELSE 1 END"
        " FROM dbo.ac_Cancellations WHERE CancellationID = CAST(? AS uuid)";
    // Marks accumulate across iterations, so expected always holds every mark made so far.
    CString expected = stored;
    // clang-format off
    const std::vector<std::pair<CString, CString>> marks = {
        {"\"" + ids[0] + "\" result=\"0\"", "\"" + ids[0] + "\" result=\"1\""},
        {"result='0' human_test_id='" + lower, "result='1' human_test_id='" + lower},
        {"", ""},
        {"\"" + ids[3] + "\"/>", "\"" + ids[3] + "\" result=\"1\"/>"},
    };
    // clang-format on
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CString error;
        ASSERT_EQ(AppealProcedures::MarkCancelledResult(db, cancellation, ids[i], &error), 1)
            << error.GetString();
        // Each search text contains its own identifier, so Replace changes only that participant's
        // attribute.
        if (!marks[i].first.IsEmpty())
            expected.Replace(marks[i].first, marks[i].second);
        // Comparing the whole text checks that whitespace, quotes, braces and the note attribute
        // all survive the mark.
        EXPECT_EQ(Rows(db, read, {CDatabaseParam(cancellation)}),
                  std::vector<CString>{expected + "|1"});
    }
}

TEST_F(AppealProceduresDb, MarkingAResultTheCancellationLacksIsRefusedUnchanged) {
    // The second identifier appears in the list only as the value of the attribute "other", not of
    // human_test_id.
    const CString listed = RegionFixture::NewId(), other = RegionFixture::NewId();
    const CString stored = "<participants_info><participant human_test_id=\"" + listed +
                           "\" result=\"0\" other=\"" + other + "\"/></participants_info>";
    const CString cancellation = AddCancellation(stored);
    ASSERT_FALSE(cancellation.IsEmpty());
    struct Case {
        CString cancellation;
        CString result;
        CString refusal;
    };
    const CString missing = RegionFixture::NewId();
    // An identifier met outside human_test_id marks nothing.
    const Case cases[] = {
        {cancellation, other,
         "Результат " + Upper(other) + " не найден в отмене " + Upper(cancellation) + "."},
        {missing, listed, "Отмена " + Upper(missing) + " не найдена."},
    };
    for (const Case& c : cases) {
        CString error;
        // Both refusals return 0 and differ in their message: a cancellation without that result,
        // and a cancellation that does not exist.
        EXPECT_EQ(AppealProcedures::MarkCancelledResult(db, c.cancellation, c.result, &error), 0);
        EXPECT_TRUE(Carries(error, c.refusal));
    }
    // COALESCE shows a NULL UpdateTime as "-", so this proves that the refused call neither
    // rewrote the list nor stamped the time.
    EXPECT_EQ(Rows(db,
                   "SELECT CAST(ParticipantInfo AS text) || '|' || COALESCE(CAST(UpdateTime AS"
                   " text), '-') FROM dbo.ac_Cancellations WHERE CancellationID = CAST(? AS uuid)",
                   {CDatabaseParam(cancellation)}),
              std::vector<CString>{stored + "|-"});
}

}  // namespace
}  // namespace AppealProceduresTest
