// The attachment dialog over a fixture appeal's stored files: rows coloured by what waits for
// each file, additions with their errors named once, deletion of new and stored files, saving
// under the entry's own name with a question before a file is replaced, and opening through a
// private copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "AppealScheme.h"
#include "AppendixFixture.h"
#include "CAttachments.h"
#include "CConnectionDB.h"
#include "CObjectAppendixDlg.h"
#include "CReportCtrl.h"
#include "DbTestServer.h"
#include "FailingSaveCall.h"
#include "ModalRun.h"
#include "RecordingFileChooser.h"
#include "RecordingFileOpener.h"
#include "RecordingNotifier.h"
#include "TempDir.h"
#include "TestApp.h"

namespace ObjectAppendixDlgDbTest {
namespace {

namespace fs = std::filesystem;

// Runs CObjectAppendixDlg against a database fixture whose appeal holds three stored files, a.pdf,
// b.pdf and c.pdf. SetUp stores them and opens a CConnectionDB, and Dialog() binds the fixture's
// shared CAttachments `list` to a new dialog. Each test drives the dialog inside Run's modal loop.
// RecordingNotifier, RecordingFileChooser and RecordingFileOpener stand in for message boxes, the
// file picker and the opener: they give scripted answers and record each request for checks after
// the loop. Changes made to `list` before Run appear in the dialog's rows, and `list` is read
// again once the dialog has closed.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ObjectAppendixDb : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Returns early when the base fixture skipped the test (no server) or failed fatally, so
        // no appeal rows are built without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        // Each file's content is "stored " plus its name, so "stored a.pdf" is 12 bytes; that is
        // the size the first test expects for untouched stored rows.
        for (const char* name : {"a.pdf", "b.pdf", "c.pdf"})
            ASSERT_TRUE(AppealTest::StoreAppendix(db, region->withAreas, region->appealId, name,
                                                  std::string("stored ") + name, files.Path()));
        DbTest::FillSettings(settings);
        connection = std::make_unique<CConnectionDB>(settings);
        CString error;
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
        // The appeal's guid that Dialog() passes to the dialog together with ObjectType::Appeal.
        id = CGuid(region->appealId);
    }
    void TearDown() override {
        // Releases the objects in the reverse of SetUp's order: the connection first, then the
        // region fixture.
        connection.reset();
        region.reset();
    }

    /// A dialog over `list`, read from the database for the fixture appeal.
    std::unique_ptr<CObjectAppendixDlg> Dialog() {
        auto dialog =
            std::make_unique<CObjectAppendixDlg>(connection.get(), id, ObjectType::Appeal);
        // SetAttachments fills `list` from the database. The check below requires IsInitiated to
        // return 1, so tests can edit `list` before running the dialog.
        dialog->SetAttachments(list);
        EXPECT_EQ(list.IsInitiated(), 1);
        return dialog;
    }
    /// Runs `steps` inside the dialog's modal loop; its result.
    template <class Steps>
    int Run(CObjectAppendixDlg& dialog, Steps steps) {
        // RunModal's result is converted to int so tests can compare it with IDOK or IDCANCEL.
        return int(QorTest::RunModal(dialog, steps));
    }
    static void Click(CObjectAppendixDlg& dialog, UINT id) {
        // click() emits the button's clicked signal, so the dialog's handler runs inside the modal
        // loop just as for a user click.
        static_cast<QPushButton*>(dialog.GetDlgItem(id))->click();
    }
    // Matches on column 1, the file name, so tests don't depend on row order. It returns -1 when
    // no row matches, which tests use to check that a deleted row is gone.
    int RowOf(CObjectAppendixDlg& dialog, const char* name) {
        for (int row = 0; row < dialog.fileList->GetItemCount(); ++row)
            if (dialog.fileList->GetItemText(row, 1) == name)
                return row;
        return -1;
    }
    CString LastBox() const {
        // Returns an empty CString when no box was shown, so a comparison fails instead of reading
        // from an empty vector.
        return notifier.Boxes().empty() ? CString() : notifier.Boxes().back().text;
    }
    fs::path File(const char* name, const std::string& content) {
        const fs::path path = files.Path() / name;
        // The temporary ofstream is closed at the end of the statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static CString Text(const fs::path& path) { return CString(path.string().c_str()); }

    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    QorTest::TempDir files;
    std::unique_ptr<AppealTest::RegionFixture> region;
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    CGuid id{CString()};
    // Shared by the dialog and the assertions: tests change it before Run and read its entries
    // after the dialog closes.
    CAttachments list;
};

TEST_F(ObjectAppendixDb, RowsTakeTheColourOfTheirAction) {
    auto dialog = Dialog();
    // Gives b.pdf the three-byte content "new", so its size column reads 3 instead of 12.
    list.ChangeAt(1, "b.pdf", "new", 3, 1);
    // Removing a stored entry keeps it in the list, so with d.pdf added the dialog still shows
    // four rows.
    list.RemoveAt(2);
    // Add returns 1 on success. d.pdf is a new entry, which the dialog colours green.
    ASSERT_EQ(list.Add("d.pdf", "d.pdf", "new", 3, nullptr), 1);
    Run(*dialog, [&] {
        ASSERT_EQ(dialog->fileList->GetItemCount(), 4);
        // clang-format off
        const struct { const char* name; COLORREF color; const char* size; } rows[] = {
            {"a.pdf", RGB(0, 0, 0), "12"},
            {"b.pdf", RGB(255, 81, 19), "3"},
            {"c.pdf", RGB(119, 0, 0), "12"},
            {"d.pdf", RGB(0, 119, 0), "3"},
        };
        // clang-format on
        for (const auto& row : rows) {
            const int r = RowOf(*dialog, row.name);
            ASSERT_GE(r, 0) << row.name;
            EXPECT_EQ(dialog->fileList->GetItemTextColor(r, -1), row.color) << row.name;
            EXPECT_STREQ(dialog->fileList->GetItemText(r, 2).GetString(), row.size);
        }
        // With no buttons disabled, OK is visible, and clicking it ends the loop.
        EXPECT_FALSE(dialog->GetDlgItem(IDOK)->isHidden());
        Click(*dialog, IDOK);
    });
}

TEST_F(ObjectAppendixDb, AddingNamesTheFilesThatFailedOnce) {
    QorTest::RecordingFileChooser chooser;
    auto dialog = Dialog();
    // Only new.tif is written to disk. x and y are never created, so both additions fail.
    chooser.Answer(std::vector<CString>{Text(File("new.tif", "scan")), Text(files.Path() / "x"),
                                        Text(files.Path() / "y")});
    Run(*dialog, [&] {
        Click(*dialog, CObjectAppendixDlg::IdMaterials);
        const int row = RowOf(*dialog, "new.tif");
        ASSERT_GE(row, 0);
        EXPECT_EQ(dialog->fileList->GetItemTextColor(row, -1), RGB(0, 119, 0));
    });
    // Three stored files plus new.tif: the two failed paths add nothing to the list.
    EXPECT_EQ(list.Size(), 4u);
    // Both failures are reported in a single box that names each path, not one box per file.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_NE(notifier.Boxes()[0].text.Find("/x"), -1);
    EXPECT_NE(notifier.Boxes()[0].text.Find("/y"), -1);
    // The icon bits of the box type are zero, so the report is shown without an icon.
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, 0u);
    ASSERT_EQ(chooser.Requests().size(), 1u);
    // The picker is asked once, with a filter that accepts all files.
    EXPECT_STREQ(chooser.Requests()[0].choice.filter.GetString(), "Все файлы (*.*)|*.*||");
}

TEST_F(ObjectAppendixDb, DeletingDropsANewFileAndMarksAStoredOne) {
    QorTest::RecordingFileChooser chooser;
    auto dialog = Dialog();
    chooser.Answer(std::vector<CString>{Text(File("new.tif", "scan"))});
    Run(*dialog, [&] {
        // With nothing selected, Delete only shows a prompt and leaves the three entries
        // unchanged.
        Click(*dialog, CObjectAppendixDlg::IdDelete);
        EXPECT_STREQ(LastBox().GetString(), "Выберите приложение для удаления.");
        EXPECT_EQ(list.Size(), 3u);

        Click(*dialog, CObjectAppendixDlg::IdAddSheets);
        dialog->fileList->SetSelectionMark(RowOf(*dialog, "new.tif"));
        // A new entry is removed outright: the list goes back to three entries and its row
        // disappears.
        Click(*dialog, CObjectAppendixDlg::IdDelete);
        EXPECT_EQ(list.Size(), 3u);
        EXPECT_EQ(RowOf(*dialog, "new.tif"), -1);

        const int stored = RowOf(*dialog, "a.pdf");
        dialog->fileList->SetSelectionMark(stored);
        // A stored entry is not removed. It is marked for deletion, stays as one of three rows,
        // and takes the same colour as the removed c.pdf in the first test.
        Click(*dialog, CObjectAppendixDlg::IdDelete);
        EXPECT_STREQ(LastBox().GetString(), "Файл помечен для удаления");
        EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONERROR));
        EXPECT_EQ(dialog->fileList->GetItemCount(), 3);
        EXPECT_EQ(dialog->fileList->GetItemTextColor(stored, -1), RGB(119, 0, 0));
    });
    CString name;
    const void* data = nullptr;
    unsigned long size = 0;
    Database::ActionType action = Database::None;
    // GetAt returns 1 and fills its out parameters. Entry 0 is a.pdf, so its action must now be
    // Delete.
    ASSERT_EQ(list.GetAt(0, name, data, size, action), 1);
    EXPECT_EQ(action, Database::Delete);
}

TEST_F(ObjectAppendixDb, HidingBitSixLeavesOnlyEscape) {
    auto dialog = Dialog();
    // Sets bits 6, 4 and 40. `1ull` keeps the shift by 40 within a 64-bit value. The checks below
    // show that OK and the Crc button are hidden while Save stays visible.
    dialog->DisableButtons(1ull << 6 | 1ull << 4 | 1ull << 40);
    const int result = Run(*dialog, [&] {
        EXPECT_TRUE(dialog->GetDlgItem(IDOK)->isHidden());
        EXPECT_TRUE(dialog->GetDlgItem(CObjectAppendixDlg::IdCrc)->isHidden());
        EXPECT_FALSE(dialog->GetDlgItem(CObjectAppendixDlg::IdSave)->isHidden());
        // With OK hidden, the dialog is closed through reject, the Escape path, so Run returns
        // IDCANCEL.
        static_cast<QDialog*>(dialog.get())->reject();
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ObjectAppendixDb, SavingWritesTheEntrysNameAndAsksBeforeReplacing) {
    QorTest::RecordingFileChooser chooser;
    auto dialog = Dialog();
    const fs::path target = files.Path() / "out";
    fs::create_directory(target);
    Run(*dialog, [&] {
        Click(*dialog, CObjectAppendixDlg::IdSave);
        EXPECT_STREQ(LastBox().GetString(), "Выберите приложение для сохранения.");

        dialog->fileList->SetSelectionMark(RowOf(*dialog, "a.pdf"));
        // The picker answers typed.bin, but the checks below show the file is written under the
        // entry's own name in the chosen folder, and typed.bin is never created.
        chooser.Answer(Text(target / "typed.bin"));
        Click(*dialog, CObjectAppendixDlg::IdSave);
        EXPECT_STREQ(LastBox().GetString(), "Сохранение произведено успешно!");
        EXPECT_EQ(ReadAll(target / "a.pdf"), "stored a.pdf");
        EXPECT_FALSE(fs::exists(target / "typed.bin"));
        // The picker was offered the entry's name, a.pdf, as the default file name.
        EXPECT_STREQ(chooser.Requests().back().choice.fileName.GetString(), "a.pdf");

        // Replaces the saved copy with "old", so the next step can show whether a refused
        // replacement kept it.
        std::ofstream(target / "a.pdf", std::ios::binary | std::ios::trunc) << "old";
        chooser.Answer(Text(target / "a.pdf"));
        // The replace question is answered No. The box must name the full target path, and the
        // file must still read "old".
        notifier.Answer(IDNO);
        Click(*dialog, CObjectAppendixDlg::IdSave);
        EXPECT_STREQ(LastBox().GetString(),
                     ("Файл '" + Text(target) + "/a.pdf' уже существует. Заменить?").GetString());
        EXPECT_EQ(ReadAll(target / "a.pdf"), "old");

        chooser.Answer(Text(target / "a.pdf"));
        // Answered Yes, the stored content replaces the existing file.
        notifier.Answer(IDYES);
        Click(*dialog, CObjectAppendixDlg::IdSave);
        EXPECT_EQ(ReadAll(target / "a.pdf"), "stored a.pdf");
    });
}

TEST_F(ObjectAppendixDb, AFailedSaveLeavesTheOldFile) {
    QorTest::RecordingFileChooser chooser;
    auto dialog = Dialog();
    const fs::path target = files.Path() / "out";
    fs::create_directory(target);
    std::ofstream(target / "a.pdf", std::ios::binary) << "old";
    Run(*dialog, [&] {
        dialog->fileList->SetSelectionMark(RowOf(*dialog, "a.pdf"));
        chooser.Answer(Text(target / "a.pdf"));
        notifier.Answer(IDYES);
        // The failing save layer is installed only around this one click and removed before the
        // loop ends.
        QorTest::FailingSaveCall layer(2);
        QorPlatform::Internal::SetSafeSaveFileLayer(&layer);
        Click(*dialog, CObjectAppendixDlg::IdSave);
        QorPlatform::Internal::SetSafeSaveFileLayer(nullptr);
    });
    // Even though replacement was confirmed, the failed save leaves the earlier content in place
    // and ends in an error box.
    EXPECT_EQ(ReadAll(target / "a.pdf"), "old");
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONERROR));
}

TEST_F(ObjectAppendixDb, OpeningTwoEntriesOfOneNameShowsTheSecond) {
    QorTest::RecordingFileChooser chooser;
    QorTest::RecordingFileOpener opener;
    auto dialog = Dialog();
    fs::create_directory(files.Path() / "one");
    fs::create_directory(files.Path() / "two");
    std::ofstream(files.Path() / "one" / "same.txt", std::ios::binary) << "first";
    std::ofstream(files.Path() / "two" / "same.txt", std::ios::binary) << "second";
    chooser.Answer(std::vector<CString>{Text(files.Path() / "one" / "same.txt"),
                                        Text(files.Path() / "two" / "same.txt")});
    Run(*dialog, [&] {
        Click(*dialog, CObjectAppendixDlg::IdOpen);
        EXPECT_STREQ(LastBox().GetString(), "Выберите приложение для открытия.");
        // Both same.txt files are added after the three stored entries, as rows 3 and 4.
        Click(*dialog, CObjectAppendixDlg::IdMaterials);
        dialog->fileList->SetSelectionMark(3);
        Click(*dialog, CObjectAppendixDlg::IdOpen);
        dialog->fileList->SetSelectionMark(4);
        Click(*dialog, CObjectAppendixDlg::IdOpen);
    });
    ASSERT_EQ(opener.Requests().size(), 2u);
    EXPECT_STREQ(opener.Requests()[0].verb.GetString(), "open");
    // Both opens use one path, so the private copy made for the second entry takes the place of
    // the first.
    EXPECT_EQ(opener.Requests()[0].path, opener.Requests()[1].path);
    const fs::path copy = opener.Requests()[1].path.GetString();
    EXPECT_EQ(ReadAll(copy), "second");
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    // The copy can be read and written only by its owner (0600), and its folder can be entered
    // only by its owner (0700).
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(copy.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The folder holding the copy has temporary_subfolder in its name.
    EXPECT_NE(copy.parent_path().filename().string().find(CObjectAppendixDlg::temporary_subfolder),
              std::string::npos);
}

TEST_F(ObjectAppendixDb, AFailingOpenerShowsItsText) {
    QorTest::RecordingFileOpener opener;
    // Every open call returns 31. The dialog must show the text that GetShellExecError gives for
    // that code.
    opener.Answer(31);
    auto dialog = Dialog();
    Run(*dialog, [&] {
        dialog->fileList->SetSelectionMark(0);
        Click(*dialog, CObjectAppendixDlg::IdOpen);
    });
    CString expected;
    // The expected text comes from the same helper the dialog uses, not from a fixed string.
    UTIL::GetShellExecError(31, expected);
    EXPECT_STREQ(LastBox().GetString(), expected.GetString());
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONERROR));
}

}  // namespace
}  // namespace ObjectAppendixDlgDbTest
