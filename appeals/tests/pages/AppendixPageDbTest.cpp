// The appendix page on the test server: a fixture appeal with its scanned complect and three
// stored appendices. Rows are coloured by the sheets of the appeal shown only, copies are found
// again instead of written anew, and each change goes to the database in its own transaction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "AppealScheme.h"
#include "AppealUtils.h"
#include "AppendixFixture.h"
#include "AppendixCopy.h"
#include "CAppeal.h"
#include "CAppealAppendix.h"
#include "CAppealAppendixPage.h"
#include "CConnectionDB.h"
#include "CReportCtrl.h"
#include "DbTestServer.h"
#include "DemoScheme.h"
#include "RecordingFileChooser.h"
#include "RecordingFileOpener.h"
#include "RecordingNotifier.h"
#include "SheetFixture.h"
#include "TempDir.h"
#include "TestApp.h"
#include "UtilTables.h"

namespace AppendixPageDbTest {
namespace {

namespace fs = std::filesystem;

// Each appendix body is distinct, so its checksum tells which sheet, if any, it matches.
constexpr const char* kSheetContent = "scan of the short-answer sheet";
constexpr const char* kDeletedContent = "scan of a deleted image";
constexpr const char* kPlainContent = "a letter of the participant";

class AppendixPageDb : public DbFixture {
protected:
    // SetUp returns early when the base fixture skipped or failed, so the fixtures below are built
    // only against a working database.
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The page makes its copies in view, while files is a separate folder handed to
        // StoreAppendix.
        CObjectAppendix::SetDefaultFolder(view.Text());
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        sheets = std::make_unique<AppealTest::SheetFixture>(*region, db);
        ASSERT_TRUE(sheets->Build());
        results = std::make_unique<AppealTest::AppealResults>(*region, db);
        CString error;
        scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        // The short-answer sheet is the first appendix; a deleted image of sheet 2 the second.
        ASSERT_TRUE(DbTest::Exec(db, "UPDATE dbo.sht_Sheets_C SET CRC = ? WHERE SheetID = ?",
                                 {CDatabaseParam(AppendixCopy::Checksum(kSheetContent)),
                                  CDatabaseParam(sheets->shortAnswer.id)}));
        // The deleted row shares sheetC's barcode and stores its checksum in lower case, while
        // Checksum gives upper case. The DeletedSheetColor expected later therefore needs a match
        // that ignores case.
        ASSERT_TRUE(
            DbTest::Exec(db,
                         "INSERT INTO dbo.sht_Sheets_C (SheetID, REGION, Barcode, CRC, DeleteType) "
                         "VALUES (?, ?, ?, ?, 3)",
                         {CDatabaseParam(AppealTest::RegionFixture::NewId()),
                          CDatabaseParam(region->withAreas), CDatabaseParam(sheets->sheetC.barcode),
                          CDatabaseParam(AppendixCopy::Checksum(kDeletedContent).MakeLower())}));
        ASSERT_TRUE(StoreAppendix(region->appealId, "sheet.tif", kSheetContent));
        ASSERT_TRUE(StoreAppendix(region->appealId, "deleted.tif", kDeletedContent));
        ASSERT_TRUE(StoreAppendix(region->appealId, "plain", kPlainContent));
        // The page gets its own connection from the test settings, separate from the fixture's db
        // session. The failed-delete test relies on this to lock a row in one session and time out
        // in the other.
        DbTest::FillSettings(settings);
        connection = std::make_unique<CConnectionDB>(settings);
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
        appeal = Load(region->appealId);
        ASSERT_TRUE(appeal);
        // All three stored appendices must load before any test runs.
        ASSERT_EQ(appeal->GetAppendixes()->Size(), 3u);
    }
    // The page is reset first, before the connection it holds a pointer to, and the default folder
    // is cleared so that no later test writes copies into this test's folder.
    void TearDown() override {
        page.reset();
        connection.reset();
        CObjectAppendix::SetDefaultFolder(CString());
        results.reset();
        sheets.reset();
        region.reset();
    }

    bool StoreAppendix(const CString& appealId, const CString& name, const char* content) {
        return AppealTest::StoreAppendix(db, region->withAreas, appealId, name, content,
                                         files.Path());
    }
    std::unique_ptr<CAppeal> Load(const CString& id) {
        return AppealTest::LoadAppeal(db, region->withAreas, id, *scheme, results->Register());
    }

    // Each call replaces any earlier page, passes readOnly through and creates the new page inside
    // host.
    CAppealAppendixPage& Page(int readOnly = 0) {
        page = std::make_unique<CAppealAppendixPage>(scheme.get(), &results->Register(),
                                                     connection.get(), readOnly);
        page->Create(CAppealAppendixPage::IDD, &host);
        return *page;
    }

    // Finds a row by its text in column 0 and returns -1 when no row matches.
    int Row(const char* name) const {
        for (int row = 0; row < page->list->GetItemCount(); ++row)
            if (page->list->GetItemText(row, 0) == name)
                return row;
        return -1;
    }
    COLORREF Color(const char* name) const { return page->list->GetItemTextColor(Row(name), -1); }
    // The tests read results right after Click, relying on the button's handler having run during
    // the click.
    void Click(UINT id) { static_cast<QPushButton*>(page->GetDlgItem(id))->click(); }
    long StoredAppendixes(const CString& appealId) {
        return AppealTest::CountRows(
            db, "SELECT count(*) FROM dbo.ac_AppealAppendixes WHERE AppealFK = CAST(? AS uuid)",
            {CDatabaseParam(appealId)});
    }
    // Gives an empty text when no box has been shown, so a check on it fails by comparison rather
    // than by indexing an empty list.
    CString LastBox() const {
        return notifier.Boxes().empty() ? CString() : notifier.Boxes().back().text;
    }

    // Members are built in declaration order, so the application object exists before the
    // notifier, the host dialog and the page. Host outlives page because members are destroyed in
    // reverse order.
    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    QorTest::TempDir view, files;
    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::SheetFixture> sheets;
    std::unique_ptr<AppealTest::AppealResults> results;
    _smart_ptr_t<SCHEME::CScheme> scheme;
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    std::unique_ptr<CAppeal> appeal;
    QDialog host;
    std::unique_ptr<CAppealAppendixPage> page;
};

// Row colours come from the checksums of the shown appeal's sheets: the short-answer scan gets
// SheetColor, the deleted image gets DeletedSheetColor and the letter gets the default. Column 1
// shows the letter's checksum.
TEST_F(AppendixPageDb, RowsAreColouredByTheSheetsOfTheAppealShownOnly) {
    CAppealAppendixPage& p = Page();
    p.UpdatePage(appeal.get());
    ASSERT_EQ(p.list->GetItemCount(), 3);
    EXPECT_EQ(Color("sheet.tif"), COLORREF(CAppealAppendixPage::SheetColor));
    EXPECT_EQ(Color("deleted.tif"), COLORREF(CAppealAppendixPage::DeletedSheetColor));
    EXPECT_EQ(Color("plain"), CReportCtrl::kDefaultColor);
    EXPECT_STREQ(p.list->GetItemText(Row("plain"), 1).GetString(),
                 AppendixCopy::Checksum(kPlainContent).GetString());
    // Nothing is held once the rows are shown.
    for (const auto& appendix : *appeal->GetAppendixes())
        EXPECT_EQ(appendix->IsLoaded(), 0);

    // Another participant's appeal with the same scan: it is not this participant's sheet.
    const auto other = results->AddResult(region->examId, "Сидоров");
    // The second participant's appeal holds the same bytes under the same name, yet its row takes
    // the default colour and both checksum sets are empty. The sets are therefore rebuilt from
    // each appeal passed to UpdatePage.
    const CString otherId = results->AddAppeal(other, AppealUtils::AppealOnResult, 10);
    ASSERT_TRUE(StoreAppendix(otherId, "sheet.tif", kSheetContent));
    const std::unique_ptr<CAppeal> second = Load(otherId);
    ASSERT_TRUE(second);
    p.UpdatePage(second.get());
    ASSERT_EQ(p.list->GetItemCount(), 1);
    EXPECT_EQ(Color("sheet.tif"), CReportCtrl::kDefaultColor);
    EXPECT_EQ(p.sheetCrcs.GetSize(), 0);
    EXPECT_EQ(p.deletedSheetCrcs.GetSize(), 0);
}

TEST_F(AppendixPageDb, AStrangerOfTheSameNameIsLeftAloneAndTheRecordKeepsItsName) {
    // Files with the names of two appendices but other bytes already sit in the view folder.
    std::ofstream(view.Path() / "sheet.tif", std::ios::binary) << "someone else's";
    std::ofstream(view.Path() / "plain", std::ios::binary) << "someone else's";
    CAppealAppendixPage& p = Page();
    p.UpdatePage(appeal.get());
    // Those two copies are numbered, the dotless one in front, while deleted.tif keeps its own
    // name and the records keep their stored names.
    EXPECT_EQ(fs::path(p.CopyPath(Row("sheet.tif")).GetString()), view.Path() / "sheet (2).tif");
    EXPECT_EQ(fs::path(p.CopyPath(Row("plain")).GetString()), view.Path() / " (2)plain");
    EXPECT_EQ(fs::path(p.CopyPath(Row("deleted.tif")).GetString()), view.Path() / "deleted.tif");
    std::set<CString> names;
    for (const auto& appendix : *appeal->GetAppendixes())
        names.insert(appendix->GetFileName());
    EXPECT_EQ(names, (std::set<CString>{"sheet.tif", "deleted.tif", "plain"}));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(view.Path()))
        ++files;
    // Two strangers plus three copies make five files.
    EXPECT_EQ(files, 5u);

    // A second UpdatePage must find all three copies by their content, leaving five files and an
    // unchanged write time.
    const auto written = fs::last_write_time(view.Path() / "sheet (2).tif");
    p.UpdatePage(appeal.get());
    size_t again = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(view.Path()))
        ++again;
    EXPECT_EQ(again, 5u);
    EXPECT_EQ(fs::last_write_time(view.Path() / "sheet (2).tif"), written);
}

// With readOnly set to 1, the add, materials, delete and checksum buttons are hidden and only Open
// stays shown.
TEST_F(AppendixPageDb, ReadOnlyShowsOnlyOpen) {
    CAppealAppendixPage& p = Page(1);
    for (UINT id : {CAppealAppendixPage::IdMultiAdd, CAppealAppendixPage::IdMaterials,
                    CAppealAppendixPage::IdDelete, CAppealAppendixPage::IdFileCrc})
        EXPECT_TRUE(p.GetDlgItem(id)->isHidden()) << id;
    EXPECT_FALSE(p.GetDlgItem(CAppealAppendixPage::IdOpen)->isHidden());
    EXPECT_STREQ(p.PageName().GetString(), "Приложения");
}

TEST_F(AppendixPageDb, OpenHandsTheCopyToTheOpenerAndMakesItAgainWhenItHasGone) {
    QorTest::RecordingFileOpener opener;
    CAppealAppendixPage& p = Page();
    p.UpdatePage(appeal.get());
    // Open without a selection shows a prompt and opens nothing.
    Click(CAppealAppendixPage::IdOpen);
    EXPECT_STREQ(LastBox().GetString(), "Выберите приложение для открытия.");

    p.list->SetSelectionMark(Row("plain"));
    const CString copy = p.CopyPath(Row("plain"));
    // The copy is removed before opening, so Open must write it again before handing its path to
    // the opener with the verb "open".
    fs::remove(copy.GetString());
    Click(CAppealAppendixPage::IdOpen);
    ASSERT_EQ(opener.Requests().size(), 1u);
    EXPECT_STREQ(opener.Requests()[0].verb.GetString(), "open");
    EXPECT_EQ(opener.Requests()[0].path, copy);
    EXPECT_TRUE(fs::exists(copy.GetString()));

    // With the opener answering 2, the page shows an error box whose text ends with the copy's
    // path.
    opener.Answer(2);
    Click(CAppealAppendixPage::IdOpen);
    EXPECT_STREQ(LastBox().GetString(), ("Указанный файл не найден.\n" + copy).GetString());
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONERROR, UINT(MB_ICONERROR));
}

TEST_F(AppendixPageDb, DeleteAsksAndRemovesTheRecordInOneTransaction) {
    CAppealAppendixPage& p = Page();
    p.UpdatePage(appeal.get());
    // With no selection there is only a prompt. IDNO keeps all three records, and IDYES removes
    // the record from the database, the list and the appeal's array together.
    Click(CAppealAppendixPage::IdDelete);
    EXPECT_STREQ(LastBox().GetString(), "Выберите приложение для удаления.");

    p.list->SetSelectionMark(Row("plain"));
    notifier.Answer(IDNO);
    Click(CAppealAppendixPage::IdDelete);
    EXPECT_STREQ(LastBox().GetString(), "Удалить приложение 'plain'?");
    EXPECT_EQ(StoredAppendixes(region->appealId), 3);

    notifier.Answer(IDYES);
    Click(CAppealAppendixPage::IdDelete);
    EXPECT_EQ(StoredAppendixes(region->appealId), 2);
    EXPECT_EQ(p.list->GetItemCount(), 2);
    EXPECT_EQ(Row("plain"), -1);
    EXPECT_EQ(appeal->GetAppendixes()->Size(), 2u);
}

TEST_F(AppendixPageDb, AFailedDeleteRollsBackAndTheRowStays) {
    CAppealAppendixPage& p = Page();
    p.UpdatePage(appeal.get());
    const int row = Row("plain");
    const auto* record = reinterpret_cast<const CAppealAppendix*>(p.list->GetItemData(row));
    // Another session holds the row; the page's delete gives up after a moment.
    ASSERT_EQ(UTIL::ExecuteQuery(connection->GetDatabasePtr(), "SET lock_timeout = '200ms'"), 1);
    ASSERT_TRUE(db.BeginTrans());
    // FOR UPDATE inside the open transaction holds the row's lock until the rollback that follows
    // the click.
    ASSERT_TRUE(DbTest::Exec(db,
                             "SELECT 1 FROM dbo.ac_AppealAppendixes WHERE AppealAppendixID = "
                             "CAST(? AS uuid) FOR UPDATE",
                             {CDatabaseParam(record->GetAppealAppendixID().AsText())}));
    p.list->SetSelectionMark(row);
    notifier.Answer(IDYES);
    Click(CAppealAppendixPage::IdDelete);
    db.Rollback();
    // The failed delete must show an error box and change nothing: three records are still stored,
    // listed and held, and the page's connection is still open.
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONERROR, UINT(MB_ICONERROR));
    EXPECT_EQ(StoredAppendixes(region->appealId), 3);
    EXPECT_EQ(p.list->GetItemCount(), 3);
    EXPECT_EQ(appeal->GetAppendixes()->Size(), 3u);
    EXPECT_EQ(connection->GetDatabasePtr()->IsOpen(), TRUE);
}

// The row keeps pointing at a record that has been taken out of the appeal's array, so Delete must
// report it missing and leave the database and the list untouched.
TEST_F(AppendixPageDb, ARowWhoseRecordLeftTheAppealIsNotFound) {
    CAppealAppendixPage& p = Page();
    p.UpdatePage(appeal.get());
    const int row = Row("plain");
    const auto* shown = reinterpret_cast<const CAppealAppendix*>(p.list->GetItemData(row));
    // kept receives the smart pointer whose address matches the row's item data, so Del removes
    // exactly that entry.
    _smart_ptr_t<CAppealAppendix> kept;
    for (const auto& appendix : *appeal->GetAppendixes())
        if (appendix.get() == shown)
            kept = appendix;
    appeal->GetAppendixes()->Del(kept);
    p.list->SetSelectionMark(row);
    Click(CAppealAppendixPage::IdDelete);
    EXPECT_STREQ(LastBox().GetString(), "Объект не найден в массиве.");
    EXPECT_EQ(StoredAppendixes(region->appealId), 3);
    EXPECT_EQ(p.list->GetItemCount(), 3);
}

// A file from a folder other than the appeal's is refused as a sheet, with a message whose word
// depends on the appeal type; type 5 puts no word in.
TEST_F(AppendixPageDb, SheetsComeOnlyFromTheAppealsFolderUnlessAnyFolderIsAllowed) {
    QorTest::RecordingFileChooser chooser;
    CAppealAppendixPage& p = Page();
    p.UpdatePage(appeal.get());
    const fs::path other = files.Path() / "other";
    fs::create_directory(other);
    std::ofstream(other / "x.tif", std::ios::binary) << "x";
    // clang-format off
    const struct { long type; const char* text; } rows[] = {
        {1, "Невозможно приложить бланки из папки, отличной от папки данной апелляции!"},
        {3, "Невозможно приложить бланки из папки, отличной от папки данной перепроверки!"},
        {5, "Невозможно приложить бланки из папки, отличной от папки данной !"},
    };
    // clang-format on
    const long type = appeal->GetAppealTypeCode();
    for (const auto& row : rows) {
        appeal->SetAppealTypeCode(row.type);
        chooser.Answer(std::vector<CString>{CString(other.string().c_str()) + "/x.tif"});
        Click(CAppealAppendixPage::IdMultiAdd);
        EXPECT_STREQ(LastBox().GetString(), row.text);
    }
    // The type is restored so that the rest of the test uses the appeal's own type.
    appeal->SetAppealTypeCode(type);
    EXPECT_EQ(StoredAppendixes(region->appealId), 3);

    // SetFreeImageFolder(1) lets a file from any folder be added, and it is reset to 0 right after
    // the click so the setting cannot carry over into other tests.
    AppendixCopy::SetFreeImageFolder(1);
    chooser.Answer(std::vector<CString>{CString(other.string().c_str()) + "/x.tif"});
    Click(CAppealAppendixPage::IdMultiAdd);
    AppendixCopy::SetFreeImageFolder(0);
    EXPECT_EQ(StoredAppendixes(region->appealId), 4);
    EXPECT_EQ(p.list->GetItemCount(), 4);
}

TEST_F(AppendixPageDb, OfThreeSheetsTheSecondFailingTheFirstStays) {
    QorTest::RecordingFileChooser chooser;
    CAppealAppendixPage& p = Page();
    p.UpdatePage(appeal.get());
    // A folder named after the appeal id counts as the appeal's folder. No b.tif is created there,
    // so the second of the three files fails.
    const fs::path folder = files.Path() / region->appealId.GetString();
    fs::create_directory(folder);
    std::ofstream(folder / "a.tif", std::ios::binary) << "first";
    std::ofstream(folder / "c.tif", std::ios::binary) << "third";
    const CString base = CString(folder.string().c_str()) + "/";
    chooser.Answer(std::vector<CString>{base + "a.tif", base + "b.tif", base + "c.tif"});
    Click(CAppealAppendixPage::IdMultiAdd);
    // Adding stops at the failure: a.tif is stored and listed, c.tif is not, and exactly one error
    // box is shown.
    EXPECT_EQ(StoredAppendixes(region->appealId), 4);
    EXPECT_EQ(p.list->GetItemCount(), 4);
    EXPECT_GE(Row("a.tif"), 0);
    EXPECT_EQ(Row("c.tif"), -1);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
}

// The query text is compared exactly, line breaks and LEN included, so any change to it fails
// here.
TEST_F(AppendixPageDb, SheetCrcQueryKeepsItsSqlServerText) {
    EXPECT_STREQ(CAppealAppendixPage::kSheetCrcQuery,
                 "SELECT CRC, DeleteType\r\n  FROM sht_Sheets_C\r\n WHERE Barcode = ? AND "
                 "LEN(CRC) > 0\r\n");
}

}  // namespace
}  // namespace AppendixPageDbTest
