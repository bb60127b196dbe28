// The cancellation input dialog on the test server: captions and buttons by window type, the
// participant rows bound in map order, checked results cancelled one transaction each (a failing
// one neither cancelled nor marked), the input completed, and the appended files.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>

#include <fstream>
#include <memory>
#include <vector>

#include "AppealFixture.h"
#include "AppealScheme.h"
#include "BackendFaults.h"
#include "CCancellation.h"
#include "CCancellationInputDlg.h"
#include "CConnectionDB.h"
#include "CObjectAppendix.h"
#include "CReportCtrl.h"
#include "DbTestServer.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RecordingFileChooser.h"
#include "RecordingFileOpener.h"
#include "RecordingNotifier.h"
#include "RecordLoading.h"
#include "TempDir.h"
#include "TestApp.h"

namespace CancellationInputDlgTest {
namespace {

using Dlg = CCancellationInputDlg;
using QorTest::LeftOpen;
using QorTest::RunModal;

// Tests CCancellationInputDlg against a cancellation whose participant XML lists three stored
// results and one id the results tables lack. SetUp inserts that row and loads it with
// ReloadCancellation and InitCancellation. Make() connects each dialog to that same CCancellation,
// the scheme, the regions register and the connection. Tests read the dialog's lists inside
// RunModal, then compare them with the in-memory participant map, with StoredMarks (a separate
// CCancellation reloaded from the database) or with Condition (res_HumanTests). This first test
// checks that the SQL Server call writes its last three arguments into the text, while the
// PostgreSQL call binds all six.
TEST(CancelResultStatement, SqlServerCallKeepsItsWordsWithBoundValues) {
    EXPECT_EQ(CCancellation::CancelResultStatement(CDbDialect(CDbDialect::SqlServer)),
              "{CALL dbo.qor_res_CancelResult(?, ?, ?, 1, NULL, 1)}");
    EXPECT_EQ(CCancellation::CancelResultStatement(CDbDialect(CDbDialect::PostgreSQL)),
              "CALL dbo.qor_res_CancelResult(?, ?, ?, ?, ?, ?)");
}

TEST(CancellationAddAppendixDlg, OkAndCancelCloseItLeavingItsMembers) {
    QorTest::App();
    // OK and Cancel each end the run with their own id. After the dialog closes, its members still
    // hold their initial values.
    for (UINT button : {UINT(IDOK), UINT(IDCANCEL)}) {
        CCancellationAddAppendixDlg dialog;
        EXPECT_EQ(RunModal(dialog,
                           [&] { static_cast<QPushButton*>(dialog.GetDlgItem(button))->click(); }),
                  int(button));
        EXPECT_EQ(QorControl::GetWindowText(&dialog), "Добавление приложения");
        EXPECT_EQ(dialog.flag, 0);
        EXPECT_TRUE(dialog.text.IsEmpty());
        // The dialog's appendix object exists after closing, with an empty file name.
        EXPECT_TRUE(dialog.appendix->GetFileName().IsEmpty());
    }
}

class CancellationInputDb : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        results = std::make_unique<AppealTest::AppealResults>(*region, db);
        for (const char* surname : {"Андреев", "Борисова", "Васильев"}) {
            // The three stored results share one first name, which the row check later compares.
            const auto r = results->AddResult(region->examId, surname, "Олег", "", 6);
            ASSERT_FALSE(r.humanTestId.IsEmpty());
            tests.push_back(r.humanTestId);
        }
        // A result the results tables do not hold: cancelling it fails.
        unknown = AppealTest::RegionFixture::NewId();
        tests.push_back(unknown);
        // Every participant is written with result="0", so StoredMarks starts as four zeros.
        CString info = "<participants_info>";
        for (const CString& t : tests)
            info += "<participant human_test_id=\"" + t + "\" result=\"0\"/>";
        info += "</participants_info>";
        id = AppealTest::RegionFixture::NewId();
        ASSERT_TRUE(DbTest::Exec(
            db,
            "INSERT INTO dbo.ac_Cancellations (REGION, CancellationID,"
            " CancellationName, ParticipantInfo) VALUES (?, ?, 'Отмена',"
            " CAST(? AS xml))",
            {CDatabaseParam(region->withAreas), CDatabaseParam(id), CDatabaseParam(info)}));
        CString error;
        scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        DbTest::FillSettings(settings);
        connection = std::make_unique<CConnectionDB>(settings);
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
        cancellation.SetCancellationID(CGuid(id));
        // The dialog's cancellation is reloaded from the new row and then initialised against the
        // scheme and the register. Each step must return 1.
        ASSERT_EQ(cancellation.ReloadCancellation(db, &error), 1) << error.GetString();
        ASSERT_EQ(cancellation.InitCancellation(*scheme, results->Register(), &error), 1)
            << error.GetString();
    }
    void TearDown() override {
        // Deletes the cancellation row first, then releases the results and region fixtures.
        DbTest::Exec(db, "DELETE FROM dbo.ac_Cancellations WHERE CancellationID = CAST(? AS uuid)",
                     {CDatabaseParam(id)});
        results.reset();
        region.reset();
    }

    std::unique_ptr<Dlg> Make(tagCancellationInputDlgType type) {
        // The dialog has no parent. Every setter is called before any test runs it.
        auto dialog = std::make_unique<Dlg>(nullptr, type);
        dialog->SetCancellation(&cancellation);
        dialog->SetScheme(scheme.get());
        dialog->SetRegions(&results->Register());
        dialog->SetConnection(connection.get());
        return dialog;
    }
    long Condition(const CString& test) {
        // Stays -1 when no res_HumanTests row exists for the id.
        long value = -1;
        QorUseLoad::ForEachRow(
            db,
            "SELECT ProcessCondition FROM dbo.res_HumanTests WHERE HumanTestID = CAST(? AS uuid)",
            {CDatabaseParam(test)},
            [&](CRecordset& rs) {
                long c = 0;
                value = QorUseLoad::CRowReader(rs, c).Long();
                return true;
            },
            nullptr);
        return value;
    }
    /// The result marks of the stored participant information, in map order.
    std::vector<long> StoredMarks() {
        // A separate CCancellation, so the marks come from the database and not from the dialog's
        // object.
        CCancellation stored;
        stored.SetCancellationID(CGuid(id));
        CString error;
        EXPECT_EQ(stored.LoadParticipantInfos(db, &error), 1) << error.GetString();
        std::vector<long> marks;
        for (const auto& [key, info] : stored.GetParticipantInfoRef())
            marks.push_back(info->GetResult());
        return marks;
    }
    static void Press(Dlg& dialog, UINT id) {
        static_cast<QPushButton*>(dialog.GetDlgItem(id))->click();
    }

    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::AppealResults> results;
    _smart_ptr_t<SCHEME::CScheme> scheme;
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    std::vector<CString> tests;
    CString unknown;
    CString id;
    CCancellation cancellation;
};

TEST_F(CancellationInputDb, WindowTypesChooseCaptionButtonsAndChecks) {
    const UINT buttons[] = {Dlg::IdComplete, Dlg::IdDelete, Dlg::IdAdd,
                            Dlg::IdDecline,  Dlg::IdApply,  Dlg::IdRequest};
    // clang-format off
    const struct { tagCancellationInputDlgType type; const char* caption; std::vector<bool> shown; DWORD style; } cases[] = {
        {CancellationView, "Просмотр отмены", {false, false, false, false, false, false}, 0x121},
        {CancellationInput, "Ввод данных для отмены", {true, true, true, false, false, false}, 0x121},
        {CancellationConfirm, "Подтверждение отмены", {false, false, false, true, true, true}, 0x125},
        {CancellationDebug, "Debug отмены", {true, true, true, true, true, true}, 0x125},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto dialog = Make(c.type);
        std::vector<bool> shown;
        // LeftOpen is what RunModal returns when the steps did not close the dialog.
        EXPECT_EQ(RunModal(*dialog,
                           [&] {
                               for (UINT b : buttons)
                                   shown.push_back(dialog->GetDlgItem(b)->isVisible());
                           }),
                  LeftOpen);
        EXPECT_EQ(QorControl::GetWindowText(dialog.get()), c.caption);
        EXPECT_EQ(shown, c.shown) << c.caption;
        // Confirm and Debug, the two types that show Apply, use a different extended list style
        // from View and Input.
        EXPECT_EQ(dialog->participantList->GetExtendedStyle(), c.style) << c.caption;
    }
    EXPECT_TRUE(notifier.Boxes().empty());

    auto unknownType = Make(CancellationUnknown);
    // An unknown window type refuses to open: DoModal returns IDCANCEL after one message box.
    EXPECT_EQ(unknownType->DoModal(), IDCANCEL);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Неизвестный тип окна!");
}

TEST_F(CancellationInputDb, RowsAreBoundInMapOrderAndChecked) {
    auto dialog = Make(CancellationConfirm);
    std::vector<std::vector<CString>> rows;
    std::vector<bool> checked;
    EXPECT_EQ(RunModal(*dialog,
                       [&] {
                           const CReportCtrl& list = *dialog->participantList;
                           for (int r = 0; r < list.GetItemCount(); ++r) {
                               std::vector<CString> row;
                               // Column 0 is skipped, so rows[r][0] holds column 1, the row
                               // number.
                               for (int c = 1; c < list.GetColumnCount(); ++c)
                                   row.push_back(list.GetItemText(r, c));
                               rows.push_back(row);
                               checked.push_back(list.GetCheck(r));
                           }
                       }),
              LeftOpen);
    ASSERT_EQ(rows.size(), 4u);
    // In confirm mode, all four rows start checked.
    EXPECT_EQ(checked, std::vector<bool>(4, true));
    int row = 0;
    // Rows follow the participant map's order, so row r matches the r-th map entry and shows the
    // number r + 1.
    for (const auto& [key, info] : cancellation.GetParticipantInfoRef()) {
        CString number;
        number.Format("%d", row + 1);
        EXPECT_EQ(rows[size_t(row)][0], number);
        // The unknown id has no stored result, so its name and "01 - " columns are not checked.
        if (key.AsText() != CGuid(unknown).AsText()) {
            EXPECT_FALSE(rows[size_t(row)][1].IsEmpty());
            EXPECT_EQ(rows[size_t(row)][2], "Олег");
            EXPECT_EQ(rows[size_t(row)][4].Left(5), "01 - ");
        }
        // Indices 6 and 7 are list columns 7 and 8. Column 8 is the state column the apply test
        // reads, and both are empty before any apply.
        EXPECT_EQ(rows[size_t(row)][6], "");
        EXPECT_EQ(rows[size_t(row)][7], "");
        ++row;
    }
}

TEST_F(CancellationInputDb, AFailingResultIsNeitherCancelledNorMarked) {
    auto dialog = Make(CancellationConfirm);
    // Yes answers the confirmation question that Apply asks.
    notifier.Answer(IDYES);
    std::vector<CString> states;
    EXPECT_EQ(RunModal(*dialog,
                       [&] {
                           Press(*dialog, Dlg::IdApply);
                           for (int r = 0; r < dialog->participantList->GetItemCount(); ++r)
                               states.push_back(dialog->participantList->GetItemText(r, 8));
                       }),
              LeftOpen);
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    // The question counts the checked results against all of them: 4 of 4.
    EXPECT_EQ(notifier.Boxes()[0].text, "Отменить '4' результатов из '4' в текущей отмене?");
    EXPECT_EQ(notifier.Boxes()[1].text.Left(notifier.Boxes()[1].text.Find("\nВозникшие ошибки:\n")),
              "Успешно отменено '3' из '4' выбранных результатов.");
    EXPECT_GE(notifier.Boxes()[1].text.Find("\nВозникшие ошибки:\n"), 0);
    std::vector<long> expected;
    std::vector<CString> expectedStates;
    for (const auto& [key, info] : cancellation.GetParticipantInfoRef()) {
        const bool failing = key.AsText() == CGuid(unknown).AsText();
        // The failing id stays 0 both in memory and in storage; the other three become 1 with the
        // cancelled state text.
        expected.push_back(failing ? 0 : 1);
        expectedStates.push_back(failing ? "" : "отменен");
        EXPECT_EQ(info->GetResult(), failing ? 0 : 1);
    }
    EXPECT_EQ(StoredMarks(), expected);
    EXPECT_EQ(states, expectedStates);
    // The first three ids are the stored results, and each must now have ProcessCondition 206.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Condition(tests[i]), 206);
}

TEST_F(CancellationInputDb, NothingCheckedIsRefused) {
    auto dialog = Make(CancellationConfirm);
    EXPECT_EQ(RunModal(*dialog,
                       [&] {
                           // With every check cleared, Apply refuses with a prompt and cancels
                           // nothing.
                           dialog->participantList->SetAllChecks(FALSE);
                           Press(*dialog, Dlg::IdApply);
                       }),
              LeftOpen);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Выберите результаты для отмены.");
    // All four stored marks remain 0.
    EXPECT_EQ(StoredMarks(), std::vector<long>(4, 0));
}

TEST_F(CancellationInputDb, CompletingTheInputStoresCondition20) {
    auto dialog = Make(CancellationInput);
    notifier.Answer(IDYES);
    // Complete, confirmed with Yes, closes the dialog with IDOK. A fresh reload then shows
    // condition code 20.
    EXPECT_EQ(RunModal(*dialog, [&] { Press(*dialog, Dlg::IdComplete); }), IDOK);
    ASSERT_FALSE(notifier.Boxes().empty());
    EXPECT_EQ(notifier.Boxes().back().text, "Ввод данных для отмены завершен");
    CCancellation stored;
    stored.SetCancellationID(CGuid(id));
    CString error;
    ASSERT_EQ(stored.ReloadCancellation(db, &error), 1) << error.GetString();
    EXPECT_EQ(stored.GetConditionCode(), 20);
}

// With the connection lost while the server committed, the cancellation in memory kept the
// condition 20 it was never known to have, and the dialog stayed open for a retry.
TEST_F(CancellationInputDb, CompletingWithCommitOfUnknownOutcomeKeptAnUnstoredCondition) {
    const long before = cancellation.GetConditionCode();
    auto dialog = Make(CancellationInput);
    notifier.Answer(IDYES);
    // The trap targets this cancellation's own row by CancellationID and lasts only for this test.
    DbTest::SessionEndingCommit trap(db, "dbo.ac_Cancellations", "CancellationID", id);
    // The dialog returns IDCANCEL, and its last box says the outcome is unknown and that the
    // record was reread from the server.
    EXPECT_EQ(RunModal(*dialog, [&] { Press(*dialog, Dlg::IdComplete); }), IDCANCEL);
    ASSERT_FALSE(notifier.Boxes().empty());
    const CString text = notifier.Boxes().back().text;
    EXPECT_NE(text.Find("неизвестно, сохранены ли изменения"), -1) << text.GetString();
    EXPECT_NE(text.Find("Запись перечитана с сервера"), -1) << text.GetString();
    CCancellation stored;
    stored.SetCancellationID(CGuid(id));
    CString error;
    ASSERT_EQ(stored.ReloadCancellation(db, &error), 1) << error.GetString();
    // The reread row and the dialog's object both equal the condition code read before the
    // attempt.
    EXPECT_EQ(stored.GetConditionCode(), before);
    EXPECT_EQ(cancellation.GetConditionCode(), before);
    // The connection is still open after the failure.
    EXPECT_TRUE(connection->IsOpen());
}

TEST_F(CancellationInputDb, AppendicesAreAddedUpToAFailingFileOpenedAndDeleted) {
    QorTest::TempDir dir;
    CObjectAppendix::SetDefaultFolder(dir.Text("view"));
    const CString first = dir.Text("first.txt"), third = dir.Text("third.txt");
    std::ofstream(dir.File("first.txt")) << "one";
    std::ofstream(dir.File("third.txt")) << "three";
    QorTest::RecordingFileChooser chooser;
    // The middle path does not exist. Adding stops there: only first.txt is listed, and third.txt
    // is never added.
    chooser.Answer(std::vector<CString>{first, dir.Text("missing.txt"), third});
    QorTest::RecordingFileOpener opener;
    auto dialog = Make(CancellationInput);
    std::vector<CString> shown;
    EXPECT_EQ(RunModal(*dialog,
                       [&] {
                           Press(*dialog, Dlg::IdAdd);
                           for (int r = 0; r < dialog->appendixList->GetItemCount(); ++r)
                               shown.push_back(dialog->appendixList->GetItemText(r, 0));
                           dialog->appendixList->SetSelectionMark(0);
                           Press(*dialog, Dlg::IdOpen);
                           Press(*dialog, Dlg::IdDelete);
                       }),
              LeftOpen);
    EXPECT_EQ(shown, std::vector<CString>{"first.txt"});
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    // The first box reports the missing file with an error icon.
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
    // The second box begins with the appendix's name.
    EXPECT_EQ(notifier.Boxes()[1].text.Left(22), "Приложение 'first.txt'");
    ASSERT_EQ(opener.Requests().size(), 1u);
    // Open passed the opener the path of first.txt.
    EXPECT_EQ(opener.Requests()[0].path.Right(9), "first.txt");
    EXPECT_EQ(dialog->appendixList->GetItemCount(), 0);
    // After Delete, both the dialog's list and the cancellation's appendices are empty.
    EXPECT_EQ(cancellation.GetAppendixes()->Size(), 0ul);
    CObjectAppendix::SetDefaultFolder(CString());
}

}  // namespace
}  // namespace CancellationInputDlgTest
