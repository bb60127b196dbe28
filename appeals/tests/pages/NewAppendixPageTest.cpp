// The new-appendix page and the add dialog without a database: records added to the submit
// dialog's array, the row's own record deleted, and the add dialog's checks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "AppendixCopy.h"
#include "CAppeal.h"
#include "CAppealAddAppendixDlg.h"
#include "CAppealAppendix.h"
#include "CAppealNewAppendixPage.h"
#include "CObjectAppendix.h"
#include "CReportCtrl.h"
#include "CScheme.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RbdRegionArray.h"
#include "RecordingFileChooser.h"
#include "RecordingFileOpener.h"
#include "RecordingNotifier.h"
#include "TempDir.h"
#include "TestApp.h"

namespace NewAppendixPageTest {
namespace {

namespace fs = std::filesystem;

/// Runs `steps` on the add dialog once it is open.
void OnAddDialog(std::function<void(CAppealAddAppendixDlg&)> steps) {
    // The steps are posted with a zero-delay single-shot timer so that they run from the event
    // loop after the dialog's modal loop has started. Called directly, they would find no active
    // modal widget yet. `steps` is captured by value because OnAddDialog returns before the timer
    // fires.
    QTimer::singleShot(0, [steps] {
        // The cast gives null when the active modal widget is not the add dialog. ASSERT_NE then
        // returns only from this lambda, not from the test.
        auto* dialog = dynamic_cast<CAppealAddAppendixDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        steps(*dialog);
        // When the steps leave the dialog open, for instance because a check refused the input, it
        // is closed with QorTest::LeftOpen so that the modal call returns. The qualified
        // QDialog::done call skips any override of done in the dialog class.
        if (dialog->isVisible())
            dialog->QDialog::done(QorTest::LeftOpen);
    });
}

// Enters the path and the comment into the add dialog's controls, then presses OK. The dialog's
// own checks therefore run as they do on a user's click.
void Fill(CAppealAddAppendixDlg& dialog, const CString& path, const QString& comment) {
    QorControl::SetWindowText(dialog.GetDlgItem(CAppealAddAppendixDlg::IdFile), path);
    static_cast<QPlainTextEdit*>(dialog.GetDlgItem(CAppealAddAppendixDlg::IdComment))
        ->setPlainText(comment);
    static_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
}

// The page is built without a database over an appeal held in memory. Two small files in a
// temporary folder are ready to be added.
class NewAppendixPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Appendix objects take the view folder as their default folder; the Open test expects the
        // opened file there. TearDown sets it back to an empty CString so that later tests do not
        // see this temporary folder.
        CObjectAppendix::SetDefaultFolder(view.Text());
        // Region 77 and a fresh appeal ID are what every added record must carry over; the first
        // test checks both.
        appeal.SetREGIONCODE(77);
        appeal.SetAppealID(CGuid::New());
        appeal.SetAppealTypeCode(1);
        // Each file holds the non-empty text "content of <name>", so the add dialog finds an
        // existing file.
        for (const char* name : {"first.pdf", "second.pdf"})
            std::ofstream(files.Path() / name, std::ios::binary) << "content of " << name;
        // The page appends its new records to this array, which must be set before Create and
        // UpdatePage.
        page.newAppendixes = &appendixes;
        page.Create(CAppealNewAppendixPage::IDD, &host);
        page.UpdatePage(&appeal);
    }
    void TearDown() override { CObjectAppendix::SetDefaultFolder(CString()); }

    void Click(UINT id) { static_cast<QPushButton*>(page.GetDlgItem(id))->click(); }
    // The dialog steps are scheduled before the click because clicking Materials opens the modal
    // add dialog and blocks until it closes. The comment is one Cyrillic letter, checked in the
    // first test.
    void Add(const char* name) {
        OnAddDialog([&](CAppealAddAppendixDlg& d) {
            Fill(d, files.Text() + "/" + name, QString::fromUtf16(u"к"));
        });
        Click(CAppealNewAppendixPage::IdMaterials);
    }

    // Members are initialised in declaration order, so the QApplication exists before `host` and
    // `page` are built.
    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    QorTest::TempDir view, files;
    SCHEME::CScheme scheme;
    RBD::CRegionArray regions;
    CAppeal appeal;
    CAppealAppendixArray appendixes;
    QDialog host;
    // The last argument 0 keeps the editing buttons visible; ReadOnlyShowsOnlyOpen passes 1 and
    // they are hidden.
    CAppealNewAppendixPage page{&scheme, &regions, nullptr, 0};
};

// Two adds give two records and two rows. Row 1 shows the second file's name, and the first record
// carries region 77, the appeal's ID and the comment. Deleting row 1 with a Yes answer removes
// only the second record and its row, and the question names that file.
TEST_F(NewAppendixPage, AddTwoDeleteTheSecondAndTheFirstStays) {
    Add("first.pdf");
    Add("second.pdf");
    ASSERT_EQ(appendixes.Size(), 2u);
    ASSERT_EQ(page.list->GetItemCount(), 2);
    EXPECT_STREQ(page.list->GetItemText(1, 0).GetString(), "second.pdf");
    EXPECT_EQ(appendixes.Get(0ul)->GetREGIONCODE(), 77);
    EXPECT_EQ(appendixes.Get(0ul)->GetAppealFK(), appeal.GetAppealID());
    EXPECT_STREQ(appendixes.Get(0ul)->GetAppendixComment().GetString(), "к");

    // The row to delete is taken from the selection mark.
    page.list->SetSelectionMark(1);
    // The answer is queued before the click because the confirmation box appears inside the delete
    // handler.
    notifier.Answer(IDYES);
    Click(CAppealNewAppendixPage::IdDelete);
    ASSERT_EQ(appendixes.Size(), 1u);
    EXPECT_STREQ(appendixes.Get(0ul)->GetFileName().GetString(), "first.pdf");
    ASSERT_EQ(page.list->GetItemCount(), 1);
    EXPECT_STREQ(page.list->GetItemText(0, 0).GetString(), "first.pdf");
    // The assertion guards the call to back() below, which needs a non-empty vector.
    ASSERT_FALSE(notifier.Boxes().empty());
    EXPECT_STREQ(notifier.Boxes().back().text.GetString(), "Удалить приложение 'second.pdf'?");
}

// Open with nothing selected only shows a prompt. With row 0 selected, the file appears under its
// own name in the view folder and is handed to the opener with the verb "open".
TEST_F(NewAppendixPage, OpenWritesTheContentAndHandsItToTheOpener) {
    QorTest::RecordingFileOpener opener;
    Add("first.pdf");
    Click(CAppealNewAppendixPage::IdOpen);
    ASSERT_FALSE(notifier.Boxes().empty());
    EXPECT_STREQ(notifier.Boxes().back().text.GetString(), "Выберите приложение для открытия.");

    page.list->SetSelectionMark(0);
    Click(CAppealNewAppendixPage::IdOpen);
    ASSERT_EQ(opener.Requests().size(), 1u);
    EXPECT_STREQ(opener.Requests()[0].verb.GetString(), "open");
    // The values are compared as paths, element by element, so different separator spellings of
    // the same path still match.
    EXPECT_EQ(fs::path(opener.Requests()[0].path.GetString()), view.Path() / "first.pdf");
    // The record keeps its content until the appeal is stored.
    EXPECT_EQ(appendixes.Get(0ul)->IsLoaded(), 1);
}

// A page created with the read-only argument 1 hides the four editing buttons, keeps Open visible
// and still names itself. No UpdatePage is needed for this.
TEST_F(NewAppendixPage, ReadOnlyShowsOnlyOpen) {
    CAppealNewAppendixPage readOnly(&scheme, &regions, nullptr, 1);
    readOnly.Create(CAppealNewAppendixPage::IDD, &host);
    for (UINT id : {CAppealNewAppendixPage::IdMultiAdd, CAppealNewAppendixPage::IdMaterials,
                    CAppealNewAppendixPage::IdDelete, CAppealNewAppendixPage::IdFileCrc})
        EXPECT_TRUE(readOnly.GetDlgItem(id)->isHidden()) << id;
    EXPECT_FALSE(readOnly.GetDlgItem(CAppealNewAppendixPage::IdOpen)->isHidden());
    EXPECT_STREQ(readOnly.PageName().GetString(), "Новые приложения");
}

// Multi-add of sheets from a folder other than the appeal's folder is refused with one box and
// adds no record. Once AppendixCopy::SetFreeImageFolder(1) is set, both files are added. The
// setting is reset right after the click, before any expectation, because it is global.
TEST_F(NewAppendixPage, SheetsFromAnotherFolderAreRefusedUnlessAnyFolderIsAllowed) {
    QorTest::RecordingFileChooser chooser;
    // The chooser's answer is queued before the click, since the file choice is made inside the
    // handler.
    chooser.Answer(std::vector<CString>{files.Text() + "/first.pdf"});
    Click(CAppealNewAppendixPage::IdMultiAdd);
    EXPECT_EQ(appendixes.Size(), 0u);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_STREQ(notifier.Boxes()[0].text.GetString(),
                 "Невозможно приложить бланки из папки, отличной от папки данной апелляции!");

    AppendixCopy::SetFreeImageFolder(1);
    chooser.Answer(std::vector<CString>{files.Text() + "/first.pdf", files.Text() + "/second.pdf"});
    Click(CAppealNewAppendixPage::IdMultiAdd);
    AppendixCopy::SetFreeImageFolder(0);
    EXPECT_EQ(appendixes.Size(), 2u);
    EXPECT_EQ(page.list->GetItemCount(), 2);
}

class AddAppendixDialog : public ::testing::Test {
protected:
    // The dialog gets its appeal in the constructor, before any RunModal, because the records it
    // builds take their region (5) and appeal ID from it.
    AddAppendixDialog() {
        appeal.SetREGIONCODE(5);
        appeal.SetAppealID(CGuid::New());
        dialog.appeal = &appeal;
    }
    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    QorTest::TempDir files;
    CAppeal appeal;
    CAppealAddAppendixDlg dialog;
};

// The first OK, with an empty file field, asks for a file name. The second, with a missing path,
// reports that the file does not exist. Both refusals keep the dialog open, so RunModal returns
// LeftOpen.
TEST_F(AddAppendixDialog, RefusesAnEmptyOrMissingFile) {
    const CString missing = files.Text() + "/none.pdf";
    const auto result = QorTest::RunModal(dialog, [&] {
        static_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
        QorControl::SetWindowText(dialog.GetDlgItem(CAppealAddAppendixDlg::IdFile), missing);
        static_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
    });
    EXPECT_EQ(result, QorTest::LeftOpen);
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_STREQ(notifier.Boxes()[0].text.GetString(), "Введите имя файла.");
    EXPECT_STREQ(notifier.Boxes()[1].text.GetString(),
                 ("Файл '" + missing + "' не существует.").GetString());
    // Masking keeps only the icon bits, so the check holds whatever button flags the box type
    // carries.
    EXPECT_EQ(notifier.Boxes()[1].type & MB_ICONINFORMATION, UINT(MB_ICONINFORMATION));
}

// A 2100-character comment is cut to 2000 characters in `comment`, and the same text goes to the
// appendix. The record's file name is the last component of the path. The bytes "II*" only make
// the file exist and non-empty.
TEST_F(AddAppendixDialog, TakesTheFileNameAndAtMost2000CharactersOfComment) {
    std::ofstream(files.Path() / "scan.tif", std::ios::binary) << "II*";
    const auto result = QorTest::RunModal(
        dialog, [&] { Fill(dialog, files.Text() + "/scan.tif", QString(2100, QChar(u'ж'))); });
    ASSERT_EQ(result, IDOK);
    EXPECT_STREQ(dialog.appendix.GetFileName().GetString(), "scan.tif");
    EXPECT_EQ(dialog.appendix.GetREGIONCODE(), 5);
    EXPECT_EQ(dialog.appendix.GetAppealFK(), appeal.GetAppealID());
    EXPECT_EQ(dialog.comment.GetLength(), 2000);
    EXPECT_EQ(dialog.appendix.GetAppendixComment(), dialog.comment);
}

// Browse writes the chooser's answer into the file field. The path need not exist because OK is
// never pressed; one chooser request is expected.
TEST_F(AddAppendixDialog, BrowseFillsTheFile) {
    QorTest::RecordingFileChooser chooser;
    chooser.Answer(CString("/data/scan.tif"));
    QorTest::RunModal(dialog, [&] {
        static_cast<QPushButton*>(dialog.GetDlgItem(CAppealAddAppendixDlg::IdBrowse))->click();
        EXPECT_STREQ(
            QorControl::GetWindowText(dialog.GetDlgItem(CAppealAddAppendixDlg::IdFile)).GetString(),
            "/data/scan.tif");
    });
    EXPECT_EQ(chooser.Requests().size(), 1u);
}

}  // namespace
}  // namespace NewAppendixPageTest
