// The correction appendix pages on the test server: files added one transaction each, the
// comment of "Материалы", deleting, a store that fails, opening into the view folder, the add
// dialog's checks, and the new-appendix page that only works in memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "CCorrectionAddAppendixDlg.h"
#include "CCorrectionAppendixPage.h"
#include "CCorrectionNewAppendixPage.h"
#include "CReportCtrl.h"
#include "CodePage.h"
#include "CorrectionFixture.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RecordingFileChooser.h"
#include "RecordingFileOpener.h"
#include "TempDir.h"

namespace CorrectionAppendixPagesDbTest {
namespace {

namespace fs = std::filesystem;

// Builds on CorrectionFixture: it adds a temp folder with two readable files, the default view
// folder for opened appendixes, and recorders for the file chooser and the opener. It also keeps
// an in-memory array that new-appendix pages add into.
class CorrectionAppendixPages : public CorrectionTest::CorrectionFixture {
protected:
    // Returns early when the base skipped or failed, so no files or folder are set up without a
    // database. a.tif holds "AAA" and c.tif holds "CCC"; the open tests read these contents back.
    // OnOpen writes into the "view" folder.
    void SetUp() override {
        CorrectionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        temp.Write("a.tif", "AAA");
        temp.Write("c.tif", "CCC");
        CObjectAppendix::SetDefaultFolder(temp.Text("view"));
    }
    // The default folder is set on the class, not on one object, so it is reset before the base
    // teardown and does not carry into the next test.
    void TearDown() override {
        CObjectAppendix::SetDefaultFolder("");
        CorrectionFixture::TearDown();
    }

    // The new-appendix page gets `added` before Create, so its adds land in an array the test can
    // inspect. UpdatePage then fills the page from the fixture's correction.
    template <class Page>
    std::unique_ptr<Page> Open(int readOnly = 0) {
        auto page =
            std::make_unique<Page>(scheme.get(), &results->Register(), connection.get(), readOnly);
        if constexpr (std::is_same_v<Page, CCorrectionNewAppendixPage>)
            page->newAppendixes = &added;
        page->Create(29006, nullptr);
        page->UpdatePage(correction.get());
        return page;
    }

    // Collects the column-0 text of each row in list order.
    std::vector<CString> Rows(const CReportCtrl& list) const {
        std::vector<CString> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(list.GetItemText(i, 0));
        return rows;
    }

    // Reads the stored comment of one file of this correction. coalesce turns NULL into an empty
    // string, so "no comment" compares equal to "".
    CString StoredComment(const CString& fileName) {
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(region->correctionId), CDatabaseParam(fileName)});
        rs.Open(CRecordset::forwardOnly,
                "SELECT coalesce(AppendixComment, '') FROM dbo.ac_PersonCorrectionAppendixes "
                "WHERE CorrectionFK = CAST(? AS uuid) AND FileName = ?",
                CRecordset::readOnly);
        CString comment;
        rs.GetFieldValue(short(0), comment);
        rs.Close();
        return comment;
    }

    // Holds a.tif, c.tif and the view folder; the tests check the files' contents and permissions
    // here.
    QorTest::TempDir temp;
    // Answers the page's file dialogs with the paths queued through Answer.
    QorTest::RecordingFileChooser chooser;
    // Records each open request (verb and path) and returns the queued answer.
    QorTest::RecordingFileOpener opener;
    // Receives the appendixes of CCorrectionNewAppendixPage, which are never stored in the
    // database.
    CCorrectionAppendixArray added;
};

// A missing file in the middle of three stops the loop at that file: only a.tif is stored and
// listed, c.tif after it is never added, and a single error box is shown. The stored appendix is
// not kept loaded in memory, and a multi-add stores no comment.
TEST_F(CorrectionAppendixPages, AFileThatCannotBeReadStopsTheFilesAfterIt) {
    auto page = Open<CCorrectionAppendixPage>();
    // Only a.tif and c.tif were written in SetUp, so missing.tif cannot be read.
    chooser.Answer(
        std::vector<CString>{temp.Text("a.tif"), temp.Text("missing.tif"), temp.Text("c.tif")});
    page->OnMultiAdd();
    EXPECT_EQ(AppendixRows(), 1);
    EXPECT_EQ(Rows(*page->List()), std::vector<CString>{"a.tif"});
    ASSERT_EQ(correction->GetAppendixes()->Size(), 1u);
    EXPECT_EQ(correction->GetAppendixes()->Get(0)->IsLoaded(), 0);
    EXPECT_EQ(StoredComment("a.tif"), "");
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
}

// OnAditionalAdd blocks inside the modal add dialog, so the filling and the OK click are queued
// with a zero timer to run once that dialog's event loop is running. The typed comment must then
// be the one stored in the database, with no message boxes.
TEST_F(CorrectionAppendixPages, MaterialsStoreTheTypedComment) {
    auto page = Open<CCorrectionAppendixPage>();
    QTimer::singleShot(0, [&] {
        // The active modal widget is the add dialog opened by OnAditionalAdd. A failed ASSERT here
        // returns only from the lambda, not from the test.
        auto* dialog = dynamic_cast<CCorrectionAddAppendixDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QorControl::SetWindowText(dialog->GetDlgItem(CCorrectionAddAppendixDlg::IdFilePath),
                                  temp.Text("c.tif"));
        QorControl::SetWindowText(dialog->GetDlgItem(CCorrectionAddAppendixDlg::IdComment),
                                  "скан паспорта");
        static_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    });
    page->OnAditionalAdd();
    EXPECT_EQ(Rows(*page->List()), std::vector<CString>{"c.tif"});
    EXPECT_EQ(StoredComment("c.tif"), "скан паспорта");
    EXPECT_TRUE(notifier.Boxes().empty());
}

// OnDelete with no selection only prompts. With a row selected it asks yes/no: IDNO keeps both
// rows, and IDYES removes a.tif from the list, the database and the correction's array.
TEST_F(CorrectionAppendixPages, DeleteAsksAndNeedsTheAppendixInTheCorrectionsList) {
    auto page = Open<CCorrectionAppendixPage>();
    chooser.Answer(std::vector<CString>{temp.Text("a.tif"), temp.Text("c.tif")});
    page->OnMultiAdd();
    ASSERT_EQ(AppendixRows(), 2);

    // No selection mark has been set yet, so this call only shows the prompt to choose an
    // appendix.
    page->OnDelete();
    EXPECT_EQ(notifier.Boxes().back().text, "Выберите приложение для удаления.");
    page->List()->SetSelectionMark(0);
    notifier.Answer(IDNO);
    page->OnDelete();
    EXPECT_EQ(notifier.Boxes().back().text, "Удалить приложение 'a.tif'?");
    EXPECT_EQ(notifier.Boxes().back().type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(AppendixRows(), 2);
    notifier.Answer(IDYES);
    page->OnDelete();
    EXPECT_EQ(AppendixRows(), 1);
    EXPECT_EQ(Rows(*page->List()), std::vector<CString>{"c.tif"});
    EXPECT_EQ(correction->GetAppendixes()->Size(), 1u);

    // Another action already took it from the correction's list.
    correction->GetAppendixes()->Del(0);
    // Row 0 is now c.tif, whose object is no longer in the correction's array.
    page->List()->SetSelectionMark(0);
    const size_t before = notifier.Boxes().size();
    // When the appendix is not in the correction's array, the page shows an information box and
    // removes nothing from the list or the database.
    page->OnDelete();
    ASSERT_EQ(notifier.Boxes().size(), before + 1);
    EXPECT_EQ(notifier.Boxes().back().text, "Объект не найден в массиве.");
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(Rows(*page->List()), std::vector<CString>{"c.tif"});
    EXPECT_EQ(AppendixRows(), 1);
}

// The list followed the database only after a commit: a failed store left a row behind.
TEST_F(CorrectionAppendixPages, AFailedStoreLeavesListAndDatabaseAsTheyWere) {
    // After the correction row is deleted, the test expects the a.tif appendix row to be gone from
    // the database as well. Adding c.tif then fails with an error box; the list and the array
    // still hold only a.tif, and the connection has no open transaction left.
    auto page = Open<CCorrectionAppendixPage>();
    chooser.Answer(std::vector<CString>{temp.Text("a.tif")});
    page->OnMultiAdd();
    ASSERT_EQ(Rows(*page->List()).size(), 1u);
    // The correction's row removed meanwhile by another station.
    ASSERT_TRUE(DbTest::Exec(db,
                             "DELETE FROM dbo.ac_Corrections WHERE CorrectionID = CAST(? AS uuid)",
                             {CDatabaseParam(region->correctionId)}));
    chooser.Answer(std::vector<CString>{temp.Text("c.tif")});
    page->OnMultiAdd();
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_EQ(Rows(*page->List()), std::vector<CString>{"a.tif"});
    EXPECT_EQ(correction->GetAppendixes()->Size(), 1u);
    EXPECT_EQ(AppendixRows(), 0);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
}

TEST_F(CorrectionAppendixPages, OpenWritesBelowTheViewFolderAndReleasesTheContent) {
    auto page = Open<CCorrectionAppendixPage>();
    chooser.Answer(std::vector<CString>{temp.Text("a.tif")});
    page->OnMultiAdd();
    page->OnOpen();
    EXPECT_EQ(notifier.Boxes().back().text, "Выберите приложение для открытия.");
    page->List()->SetSelectionMark(0);
    page->OnOpen();
    ASSERT_EQ(opener.Requests().size(), 1u);
    EXPECT_EQ(opener.Requests()[0].verb, "open");
    const CString path = opener.Requests()[0].path;
    EXPECT_EQ(path, temp.Text("view/a.tif"));
    EXPECT_EQ(temp.Read("view/a.tif"), "AAA");
    EXPECT_EQ(fs::status(temp.File("view")).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(temp.File("view/a.tif")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(correction->GetAppendixes()->Get(0)->IsLoaded(), 0);

    const size_t before = notifier.Boxes().size();
    // The opener's next answer is 2, and the page must turn it into the not-found error box
    // carrying the written path. The content must still be released after the failure.
    opener.Answer(2);
    page->OnOpen();
    ASSERT_EQ(notifier.Boxes().size(), before + 1);
    EXPECT_EQ(notifier.Boxes().back().text, "Указанный файл не найден.\n" + path);
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_EQ(correction->GetAppendixes()->Get(0)->IsLoaded(), 0);
}

// In both modes Open stays visible and the Crc button stays hidden, while Add, MultiAdd and Delete
// are hidden only when readOnly is 1. At 600x300 the list is expected at 0,0 with size 514x299 and
// Open at y 2 in both modes, so hiding the buttons does not move the layout.
TEST_F(CorrectionAppendixPages, ReadOnlyPageShowsOnlyOpen) {
    for (int readOnly : {0, 1}) {
        auto page = Open<CCorrectionAppendixPage>(readOnly);
        auto hidden = [&](UINT id) { return page->GetDlgItem(id)->isHidden(); };
        EXPECT_FALSE(hidden(CCorrectionAppendixPage::IdOpen));
        EXPECT_TRUE(hidden(CCorrectionAppendixPage::IdCrc));
        for (UINT id : {CCorrectionAppendixPage::IdMultiAdd, CCorrectionAppendixPage::IdAdd,
                        CCorrectionAppendixPage::IdDelete})
            EXPECT_EQ(hidden(id), readOnly == 1) << id;
        page->show();
        page->resize(600, 300);
        EXPECT_EQ(page->List()->geometry(), QRect(0, 0, 514, 299));
        EXPECT_EQ(page->GetDlgItem(CCorrectionAppendixPage::IdOpen)->y(), 2);
    }
}

// OK with an empty path shows "enter a file name", and OK with a path that does not exist names it
// in a second box. Browse takes the chooser's answer into the path field, and OK then accepts.
// Both boxes carry the information icon. The appendix gets the base file name, the correction's
// region and ID, and an empty comment.
TEST_F(CorrectionAppendixPages, AddDialogNeedsAnExistingFile) {
    CCorrectionAddAppendixDlg dialog;
    dialog.correction = correction.get();
    auto ok = [&] { static_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click(); };
    auto path = [&](const CString& text) {
        QorControl::SetWindowText(dialog.GetDlgItem(CCorrectionAddAppendixDlg::IdFilePath), text);
    };
    const CString missing = temp.Text("нет.tif");
    EXPECT_EQ(QorTest::RunModal(dialog,
                                [&] {
                                    ok();
                                    path(missing);
                                    ok();
                                    // The single path answers the file dialog that the Browse
                                    // click opens.
                                    chooser.Answer(temp.Text("a.tif"));
                                    static_cast<QPushButton*>(
                                        dialog.GetDlgItem(CCorrectionAddAppendixDlg::IdBrowse))
                                        ->click();
                                    ok();
                                }),
              IDOK);
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Введите имя файла.");
    EXPECT_EQ(notifier.Boxes()[1].text, "Файл '" + missing + "' не существует.");
    for (const auto& box : notifier.Boxes())
        EXPECT_EQ(box.type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(dialog.filePath, temp.Text("a.tif"));
    EXPECT_EQ(dialog.appendix.FileName, "a.tif");
    EXPECT_EQ(dialog.appendix.REGIONCODE, correction->GetREGIONCODE());
    EXPECT_EQ(dialog.appendix.CorrectionFK, correction->GetCorrectionID());
    EXPECT_EQ(dialog.appendix.AppendixComment, "");
}

// Every new appendix has the same empty identifier: a look-up by key removed the region's first.
TEST_F(CorrectionAppendixPages, DeletingANewAppendixRemovesItsOwnRowNotTheFirst) {
    // The new-appendix page only works in memory: multi-add puts both files into `added` as loaded
    // objects and writes no database rows. Opening c.tif writes its content from memory, and it
    // stays loaded because memory holds its only copy. Deleting with row 1 still selected must
    // remove c.tif, leaving a.tif.
    auto page = Open<CCorrectionNewAppendixPage>();
    chooser.Answer(std::vector<CString>{temp.Text("a.tif"), temp.Text("c.tif")});
    page->OnMultiAdd();
    EXPECT_EQ(Rows(*page->List()), (std::vector<CString>{"a.tif", "c.tif"}));
    ASSERT_EQ(added.Size(), 2u);
    EXPECT_EQ(added.Get(0)->IsLoaded(), 1);
    EXPECT_EQ(AppendixRows(), 0);

    page->List()->SetSelectionMark(1);
    page->OnOpen();
    ASSERT_EQ(opener.Requests().size(), 1u);
    EXPECT_EQ(temp.Read("view/c.tif"), "CCC");
    EXPECT_EQ(added.Get(1)->IsLoaded(), 1);

    // The IDYES answers the delete confirmation. Selection mark 1, set before the open, still
    // points at c.tif.
    notifier.Answer(IDYES);
    page->OnDelete();
    EXPECT_EQ(Rows(*page->List()), std::vector<CString>{"a.tif"});
    ASSERT_EQ(added.Size(), 1u);
    EXPECT_EQ(added.Get(0)->GetFileName(), "a.tif");
    EXPECT_EQ(AppendixRows(), 0);
}

}  // namespace
}  // namespace CorrectionAppendixPagesDbTest
