// Cancellations on the test server: the participant information of the fixture's cancellation and
// what a malformed one does, the stored action, and appendices stored, read back, written out and
// removed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "AppealFixture.h"
#include "CCancellation.h"
#include "CodePage.h"
#include "DbTestServer.h"
#include "RbdRegionArray.h"
#include "TempDir.h"

namespace {

using AppealTest::Exec;

// Each test builds the region fixture on the test database and points the cancellation at the
// fixture's row. Nothing is read until a test calls a load or a reload.
class CancellationDb : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fixture = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(fixture->Build());
        cancellation.SetCancellationID(fixture->cancellationId);
    }
    void TearDown() override { fixture.reset(); }

    // Replaces the stored participant information with xml, cast to the xml type on the server.
    // Returns whether the update ran.
    bool StoreInfo(const CString& xml) {
        return Exec(db,
                    "UPDATE dbo.ac_Cancellations SET ParticipantInfo = CAST(? AS xml)"
                    " WHERE CancellationID = ?",
                    {CDatabaseParam(xml), CDatabaseParam(fixture->cancellationId)});
    }

    std::unique_ptr<AppealTest::RegionFixture> fixture;
    CCancellation cancellation;
};

// The fixture's row lists one participant, with result 0.
TEST_F(CancellationDb, ParticipantInfoOfTheFixtureFillsTheMapAndCounts) {
    CString error;
    ASSERT_EQ(cancellation.LoadParticipantInfos(db, &error), 1) << error.GetString();
    const CString test = fixture->participants[0].humanTest;
    ASSERT_EQ(cancellation.GetParticipantInfoRef().size(), 1u);
    _smart_ptr_t<CParticipantInfo> info = cancellation.GetParticipantInfoRef()[test];
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetHumanTestID().AsText(), test);
    EXPECT_EQ(info->GetResult(), 0);
    // With result 0 the cancelled count is 0. Once one of two entries has result 1, the counts
    // become 2 and 1.
    EXPECT_EQ(cancellation.GetParticipantsCount(), 1);
    EXPECT_EQ(cancellation.GetCancelledCount(), 0);
    EXPECT_EQ(cancellation.GetIsFullLoad(), 1);

    // Another station may write identifiers in lower case: they are the same results.
    CString lower0 = fixture->participants[0].humanTest,
            lower1 = fixture->participants[1].humanTest;
    lower0.MakeLower();
    lower1.MakeLower();
    // The stored text mixes a self-closing element, a comment and an element with an explicit end
    // tag, and the reader must accept all three forms.
    ASSERT_TRUE(StoreInfo("<participants_info>\n  <participant human_test_id=\"" + lower0 +
                          "\" result=\"1\"/>\n  <!-- снято -->\n  <participant human_test_id=\"" +
                          lower1 + "\" result=\"0\"></participant>\n</participants_info>"));
    ASSERT_EQ(cancellation.LoadParticipantInfos(db, &error), 1) << error.GetString();
    ASSERT_EQ(cancellation.GetParticipantInfoRef().size(), 2u);
    // Lookups by the lower-case text and by the original text reach the same entries, so the keys
    // match without regard to case.
    EXPECT_EQ(cancellation.GetParticipantInfoRef()[CGuid(lower0)]->GetResult(), 1);
    EXPECT_EQ(cancellation.GetParticipantInfoRef()[fixture->participants[1].humanTest]
                  ->GetHumanTestID()
                  .AsText(),
              fixture->participants[1].humanTest);
    EXPECT_EQ(cancellation.GetParticipantsCount(), 2);
    EXPECT_EQ(cancellation.GetCancelledCount(), 1);

    // A NULL ParticipantInfo is not an error: the load succeeds and leaves the map empty.
    ASSERT_TRUE(Exec(db,
                     "UPDATE dbo.ac_Cancellations SET ParticipantInfo = NULL"
                     " WHERE CancellationID = ?",
                     {CDatabaseParam(fixture->cancellationId)}));
    ASSERT_EQ(cancellation.LoadParticipantInfos(db, &error), 1) << error.GetString();
    EXPECT_TRUE(cancellation.GetParticipantInfoRef().empty());
}

// Each text breaks one rule: a wrong root, a missing result or identifier, an identifier that is
// not a GUID, a result with trailing characters, an empty or overflowing result, a duplicate
// identifier, or an element other than participant. Every one must fail with the same format
// message, and the map loaded beforehand must stay as it was.
TEST_F(CancellationDb, MalformedParticipantInfoFailsAndKeepsTheMap) {
    CString error;
    ASSERT_EQ(cancellation.LoadParticipantInfos(db, &error), 1) << error.GetString();
    const CString id = fixture->participants[0].humanTest;
    // clang-format off
    const CString texts[] = {
        "<participants/>",
        "<participants_info><participant human_test_id=\"" + id + "\"/></participants_info>",
        "<participants_info><participant result=\"1\"/></participants_info>",
        "<participants_info><participant human_test_id=\"не GUID\" result=\"1\"/></participants_info>",
        "<participants_info><participant human_test_id=\"" + id + "\" result=\"1x\"/></participants_info>",
        "<participants_info><participant human_test_id=\"" + id + "\" result=\"\"/></participants_info>",
        "<participants_info><participant human_test_id=\"" + id + "\" result=\"99999999999999999999\"/></participants_info>",
        "<participants_info><participant human_test_id=\"" + id + "\" result=\"1\"/>"
            "<participant human_test_id=\"" + id + "\" result=\"0\"/></participants_info>",
        "<participants_info><result human_test_id=\"" + id + "\" result=\"1\"/></participants_info>",
    };
    // clang-format on
    for (const CString& text : texts) {
        ASSERT_TRUE(StoreInfo(text)) << text.GetString();
        // The error is emptied first, so the comparison shows that this failed load set the
        // message itself.
        error.Empty();
        EXPECT_EQ(cancellation.LoadParticipantInfos(db, &error), 0) << text.GetString();
        EXPECT_EQ(error, "Ошибка формата сведений об участниках отмены.");
        ASSERT_EQ(cancellation.GetParticipantInfoRef().size(), 1u);
        EXPECT_EQ(cancellation.GetParticipantInfoRef().begin()->first.AsText(), id);
    }
}

TEST_F(CancellationDb, CancelledResultsAreWrittenIntoTheStoredInformation) {
    const CString first = fixture->participants[0].humanTest;
    const CString second = fixture->participants[1].humanTest;
    ASSERT_TRUE(StoreInfo("<participants_info><!-- список --><participant human_test_id=\"" +
                          first + "\" result=\"0\" note=\"x\"/></participants_info>"));
    CString error;
    ASSERT_EQ(cancellation.LoadParticipantInfos(db, &error), 1) << error.GetString();
    // Unchanged results write nothing.
    ASSERT_EQ(cancellation.StoreParticipantInfos(db, &error), 1) << error.GetString();
    // After the reload UpdateTime is still empty, so the store did not touch the row.
    ASSERT_EQ(cancellation.ReloadCancellation(db, &error), 1) << error.GetString();
    EXPECT_TRUE(cancellation.GetUpdateTime().IsEmpty());

    // One result is changed and a new entry with its default result is added straight through the
    // map reference; the new entry reads back as 0.
    cancellation.GetParticipantInfoRef()[first]->SetResult(1);
    _smart_ptr_t<CParticipantInfo> added(new CParticipantInfo());
    added->SetHumanTestID(second);
    cancellation.GetParticipantInfoRef()[second] = added;
    ASSERT_EQ(cancellation.StoreParticipantInfos(db, &error), 1) << error.GetString();
    // The store recounts: one cancelled entry out of two.
    EXPECT_EQ(cancellation.GetCancelledCount(), 1);
    EXPECT_EQ(cancellation.GetParticipantsCount(), 2);

    CCancellation read;
    read.SetCancellationID(fixture->cancellationId);
    ASSERT_EQ(read.ReloadCancellation(db, &error), 1) << error.GetString();
    EXPECT_FALSE(read.GetUpdateTime().IsEmpty());
    ASSERT_EQ(read.GetParticipantInfoRef().size(), 2u);
    EXPECT_EQ(read.GetParticipantInfoRef()[first]->GetResult(), 1);
    EXPECT_EQ(read.GetParticipantInfoRef()[second]->GetResult(), 0);
    // What the reader does not know stays in the stored text.
    CCancellationsRecordset rs(&db);
    ASSERT_EQ(rs.OpenByID(fixture->cancellationId, &error), 1) << error.GetString();
    // The comment and the unknown note attribute survive the rewrite of the stored text.
    EXPECT_NE(rs.m_ParticipantInfo.Find("список"), -1);
    EXPECT_NE(rs.m_ParticipantInfo.Find("note=\"x\""), -1);
}

// The fixture's cancellation is in condition 10 with one participant, so input can still be
// completed.
TEST_F(CancellationDb, ReloadReadsTheRowAndAnActionStoresTheCondition) {
    CString error;
    ASSERT_EQ(cancellation.ReloadCancellation(db, &error), 1) << error.GetString();
    EXPECT_EQ(cancellation.GetRegionCode(), fixture->withAreas);
    EXPECT_EQ(cancellation.GetName(), "Удаление с экзамена");
    EXPECT_EQ(cancellation.GetConditionCode(), 10);
    ASSERT_NE(cancellation.GetCondition(), nullptr);
    EXPECT_EQ(cancellation.GetCondition()->name, "Отмена создана");
    EXPECT_FALSE(cancellation.GetCreateTime().IsEmpty());
    EXPECT_TRUE(cancellation.GetUpdateTime().IsEmpty());
    EXPECT_EQ(cancellation.GetParticipantInfoRef().size(), 1u);
    EXPECT_EQ(cancellation.CanCompleteInputCL(), 1);

    CANCELLATIONRESULT result;
    result.ResultCode = 20;
    result.SetCancellationCommentStruct("<chat><m>ввод завершён</m></chat>");
    // The action with code 20 moves the condition to 20, stores the comment and sets the update
    // time, and after it input can no longer be completed. A second record reloaded from the row
    // sees the same condition and comment.
    ASSERT_EQ(cancellation.DoActionCL(result, db, &error), 1) << error.GetString();
    EXPECT_EQ(cancellation.GetConditionCode(), 20);
    EXPECT_EQ(cancellation.GetCondition()->name, "Отмена на обработке");
    EXPECT_EQ(cancellation.GetComment(), "<chat><m>ввод завершён</m></chat>");
    EXPECT_FALSE(cancellation.GetUpdateTime().IsEmpty());
    EXPECT_EQ(cancellation.CanCompleteInputCL(), 0);

    CCancellation again;
    again.SetCancellationID(fixture->cancellationId);
    ASSERT_EQ(again.ReloadCancellation(db, &error), 1) << error.GetString();
    EXPECT_EQ(again.GetConditionCode(), 20);
    EXPECT_EQ(again.GetComment(), cancellation.GetComment());
}

// An action after another station had changed the cancellation, or on one that is not stored,
// must not report success.
TEST_F(CancellationDb, ActionOnAChangedOrMissingCancellationFails) {
    CString error;
    ASSERT_EQ(cancellation.ReloadCancellation(db, &error), 1) << error.GetString();
    // Another writer moves the stored condition to 30. The record still holds 10, so the action
    // must fail with the changed-by-another-station message and keep the record at 10.
    ASSERT_TRUE(Exec(db,
                     "UPDATE dbo.ac_Cancellations SET CancellationCondition = 30"
                     " WHERE CancellationID = ?",
                     {CDatabaseParam(fixture->cancellationId)}));
    CANCELLATIONRESULT result;
    result.ResultCode = 20;
    EXPECT_EQ(cancellation.DoActionCL(result, db, &error), 0);
    EXPECT_EQ(error, "Отмена изменена другой станцией.");
    EXPECT_EQ(cancellation.GetConditionCode(), 10);

    // Code 11 is not in the condition table, so the action fails with the unknown-condition
    // message that names the code.
    result.ResultCode = 11;
    EXPECT_EQ(cancellation.DoActionCL(result, db, &error), 0);
    EXPECT_EQ(error, "Неизвестное состояние отмены: 11.");

    // A new GUID has no row: the action, the reload and the participant load all fail with the
    // not-found message.
    CCancellation missing;
    missing.SetCancellationID(CGuid::New());
    result.ResultCode = 20;
    EXPECT_EQ(missing.DoActionCL(result, db, &error), 0);
    EXPECT_EQ(error, "Отмена не найдена.");
    EXPECT_EQ(missing.ReloadCancellation(db, &error), 0);
    EXPECT_EQ(error, "Отмена не найдена.");
    EXPECT_EQ(missing.LoadParticipantInfos(db, &error), 0);
    EXPECT_EQ(error, "Отмена не найдена.");
}

TEST_F(CancellationDb, AppendicesAreStoredReadBackWrittenOutAndRemoved) {
    CString error;
    ASSERT_EQ(cancellation.ReloadCancellation(db, &error), 1) << error.GetString();
    EXPECT_EQ(cancellation.GetAppendixes()->Size(), 0u);
    QorTest::TempDir temp;
    // The content is given with its length of 7, so the embedded zero byte and the bytes after it
    // are kept.
    temp.Write("in/0", std::string("%PDF\0\x01\xff", 7));
    temp.Write("in/1", "");
    const char* const names[] = {"решение.pdf", "empty.txt"};
    for (int i = 0; i < 2; ++i) {
        const char* name = names[i];
        CCancellationAppendix appendix;
        appendix.SetCancellationFK(cancellation.GetCancellationID());
        appendix.SetRegionCode(cancellation.GetRegionCode());
        appendix.SetFileName(name);
        ASSERT_EQ(appendix.LoadFileCA(db, temp.Text(i ? "in/1" : "in/0"), &error), 1)
            << error.GetString();
        // Insert gives the appendix a new identifier and a creation time.
        ASSERT_EQ(appendix.InsertDBCA(db, &error), 1) << error.GetString();
        EXPECT_FALSE(appendix.GetAppendixID().IsNull());
        EXPECT_FALSE(appendix.GetCreateTime().IsEmpty());
    }
    // A stored name that is not a plain base name is refused before it reaches the table.
    CCancellationAppendix outside;
    outside.SetCancellationFK(cancellation.GetCancellationID());
    outside.SetFileName("../x.pdf");
    EXPECT_EQ(outside.InsertDBCA(db, &error), 0);

    ASSERT_EQ(cancellation.ReloadCancellation(db, &error), 1) << error.GetString();
    const _smart_ptr_t<CCancellationAppendixData> appendixes = cancellation.GetAppendixes();
    // After the reload both appendices are listed, and the appendix data refers back to the very
    // cancellation that loaded it.
    ASSERT_EQ(appendixes->Size(), 2u);
    EXPECT_EQ(&appendixes->GetCancellation(), &cancellation);
    _smart_ptr_t<CCancellationAppendix> pdf;
    for (const _smart_ptr_t<CCancellationAppendix>& appendix : *appendixes)
        if (appendix->GetFileName() == "решение.pdf")
            pdf = appendix;
    ASSERT_TRUE(pdf);
    // GetByID needs both the region code and the identifier; the same identifier under another
    // region finds nothing.
    EXPECT_EQ(appendixes->GetByID(pdf->GetRegionCode(), pdf->GetAppendixID()).get(), pdf.get());
    EXPECT_FALSE(appendixes->GetByID(pdf->GetRegionCode() + 1, pdf->GetAppendixID()));
    EXPECT_EQ(pdf->GetCancellationFK(), cancellation.GetCancellationID());
    // The appendix with content reports IsLoaded 1; the empty one reads 0 at the end of the test.
    EXPECT_EQ(pdf->IsLoaded(), 1);

    // InitCancellation, here with the demo scheme and no regions, points each appendix back at the
    // cancellation.
    ASSERT_EQ(cancellation.InitCancellation(*QorTest::Demo::MakeScheme(nullptr),
                                            RBD::CRegionArray(), &error),
              1);
    EXPECT_EQ(pdf->GetCancellation(), &cancellation);

    // Writing .keep makes the out folder exist before SaveFileCA writes into it.
    temp.Write("out/.keep", "");
    ASSERT_EQ(pdf->SaveFileCA(temp.Text("out/") + pdf->GetFileName(), &error), 1)
        << error.GetString();
    // The stored name is CP1251 text, so the file on disk has its UTF-8 form.
    const std::string written = CodePage::Cp1251ToUtf8("out/решение.pdf");
    EXPECT_EQ(temp.Read(written), std::string("%PDF\0\x01\xff", 7));
    struct stat info {};
    ASSERT_EQ(::stat(temp.File(written).c_str(), &info), 0);
    // The written file must be readable and writable by its owner only, mode 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A target ending in a parent step is refused.
    EXPECT_EQ(pdf->SaveFileCA(temp.Text("out/.."), &error), 0);

    // A second delete of the same appendix fails with the not-found message naming its identifier.
    // The reload then lists only the empty appendix.
    ASSERT_EQ(pdf->DeleteDBCA(db, &error), 1) << error.GetString();
    EXPECT_EQ(pdf->DeleteDBCA(db, &error), 0);
    EXPECT_EQ(error, "Приложение " + pdf->GetAppendixID().AsText() + " не найдено.");
    ASSERT_EQ(cancellation.ReloadCancellation(db, &error), 1) << error.GetString();
    ASSERT_EQ(cancellation.GetAppendixes()->Size(), 1u);
    EXPECT_EQ(cancellation.GetAppendixes()->Get(0)->GetFileName(), "empty.txt");
    EXPECT_EQ(cancellation.GetAppendixes()->Get(0)->IsLoaded(), 0);
}

// Opening by identifier yields exactly that one row, with its region, condition, name and
// participant information columns filled.
TEST_F(CancellationDb, RecordsetReadsTheRowsOfItsTable) {
    CCancellationsRecordset rs(&db);
    CString error;
    ASSERT_EQ(rs.OpenByID(fixture->cancellationId, &error), 1) << error.GetString();
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_Region, fixture->withAreas);
    EXPECT_EQ(rs.m_CancellationCondition, 10);
    EXPECT_EQ(rs.m_CancellationName, "Удаление с экзамена");
    EXPECT_NE(rs.m_ParticipantInfo.Find(fixture->participants[0].humanTest), -1);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
}

}  // namespace
