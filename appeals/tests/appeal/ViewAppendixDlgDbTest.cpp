// The appendix checksum dialog on the test server: the appendix's own checksum beside the
// participant's sheets, the stored images of sheet 2 one row per checksum, and the rows that
// stand in when those images cannot be read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <vector>

#include "AppealScheme.h"
#include "AppendixCopy.h"
#include "AppendixFixture.h"
#include "CAppeal.h"
#include "CAppealAppendix.h"
#include "CAppealAppendixPage.h"
#include "CAppealViewAppendixDlg.h"
#include "CConnectionDB.h"
#include "CReportCtrl.h"
#include "DbTestServer.h"
#include "DemoScheme.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RecordingNotifier.h"
#include "SheetFixture.h"
#include "TempDir.h"
#include "TestApp.h"
#include "UtilTables.h"

namespace ViewAppendixDlgDbTest {
namespace {

namespace fs = std::filesystem;

// Checks CAppealViewAppendixDlg against a database fixture. SetUp stores kContent as the appeal's
// only appendix and writes its checksum into the short-answer sheet's CRC, so the dialog has a
// match to find. Show() loads the appeal, runs the dialog modally and copies each list row's five
// columns and text colour into a Row; it also saves the shown file name and checksum. StoreImages
// and SetComplectType change the stored images of sheet 2 and the complect type before Show runs.
// The `view` folder is set as the default folder, and the dialog writes its copy of the appendix
// there.
constexpr const char* kContent = "scan of the short-answer sheet";

// One list row: columns 0 to 4 in order, plus the row's text colour.
struct Row {
    CString label, file, code, image, crc;
    COLORREF color;
};

class ViewAppendixDb : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The dialog writes its copy of the appendix into this folder. Tests look there for
        // scan.tif or "scan (2).tif".
        CObjectAppendix::SetDefaultFolder(view.Text());
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        sheets = std::make_unique<AppealTest::SheetFixture>(*region, db);
        ASSERT_TRUE(sheets->Build());
        results = std::make_unique<AppealTest::AppealResults>(*region, db);
        CString error;
        scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        // `checksum` keeps its value as returned. The sheet gets a lower-cased copy, and the
        // dialog's checksum field must show `checksum` unchanged.
        checksum = AppendixCopy::Checksum(kContent);
        ASSERT_TRUE(DbTest::Exec(db, "UPDATE dbo.sht_Sheets_C SET CRC = ? WHERE SheetID = ?",
                                 {CDatabaseParam(CString(checksum).MakeLower()),
                                  CDatabaseParam(sheets->shortAnswer.id)}));
        ASSERT_TRUE(AppealTest::StoreAppendix(db, region->withAreas, region->appealId, "scan.tif",
                                              kContent, files.Path()));
        DbTest::FillSettings(settings);
        connection = std::make_unique<CConnectionDB>(settings);
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
    }
    void TearDown() override {
        appeal.reset();
        connection.reset();
        // The default folder is static, process-wide state, so it is cleared here after the test.
        CObjectAppendix::SetDefaultFolder(CString());
        results.reset();
        sheets.reset();
        region.reset();
    }

    /// Stored images of sheet 2: the root with `rootCrc` and children with these checksums.
    void StoreImages(const CString& rootCrc, const std::vector<std::pair<CString, CString>>& kids) {
        // Each call creates a fresh root image id, which the children reference through ParentID.
        const CString root = AppealTest::RegionFixture::NewId();
        ASSERT_TRUE(
            DbTest::Exec(db,
                         "INSERT INTO sheets.CRC (REGION, ImageID, Code, CRC) "
                         "VALUES (?, ?, ?, ?)",
                         {CDatabaseParam(region->withAreas), CDatabaseParam(root),
                          CDatabaseParam(sheets->sheetC.barcode), CDatabaseParam(rootCrc)}));
        // Children get DocPosition 1, 2 and so on, in the order given.
        int position = 1;
        for (const auto& [code, crc] : kids)
            ASSERT_TRUE(DbTest::Exec(
                db,
                "INSERT INTO sheets.CRC (REGION, ImageID, ParentID, Code, DocPosition, CRC) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {CDatabaseParam(region->withAreas),
                 CDatabaseParam(AppealTest::RegionFixture::NewId()), CDatabaseParam(root),
                 CDatabaseParam(code), CDatabaseParam(position++), CDatabaseParam(crc)}));
    }
    void SetComplectType(long type) {
        ASSERT_TRUE(DbTest::Exec(db,
                                 "UPDATE dbo.sht_Complects SET ComplectType = ? WHERE "
                                 "ComplectID = ?",
                                 {CDatabaseParam(type), CDatabaseParam(sheets->complectId)}));
    }

    /// Opens the dialog on the fixture appeal's appendix (content not loaded); its rows.
    std::vector<Row> Show() {
        // Each call loads the appeal again into `appeal`, replacing the previous one. This lets
        // the complect-type loop call Show once per case.
        appeal = AppealTest::LoadAppeal(db, region->withAreas, region->appealId, *scheme,
                                        results->Register());
        // Unless exactly one appendix was loaded, records a failure and returns no rows.
        if (!appeal || appeal->GetAppendixes()->Size() != 1) {
            ADD_FAILURE() << "no appendix";
            return {};
        }
        CAppealAppendix& appendix = *appeal->GetAppendixes()->Get(0ul);
        // The appendix is not loaded before the dialog opens and, by the check after it, still not
        // loaded afterwards, yet the dialog shows its checksum.
        EXPECT_EQ(appendix.IsLoaded(), 0);
        CAppealViewAppendixDlg dialog;
        dialog.appendix = &appendix;
        dialog.connection = connection.get();
        std::vector<Row> rows;
        QorTest::RunModal(dialog, [&] {
            shownName =
                QorControl::GetWindowText(dialog.GetDlgItem(CAppealViewAppendixDlg::IdFile));
            shownCrc = QorControl::GetWindowText(dialog.GetDlgItem(CAppealViewAppendixDlg::IdCrc));
            for (int r = 0; r < dialog.list->GetItemCount(); ++r)
                rows.push_back({dialog.list->GetItemText(r, 0), dialog.list->GetItemText(r, 1),
                                dialog.list->GetItemText(r, 2), dialog.list->GetItemText(r, 3),
                                dialog.list->GetItemText(r, 4),
                                dialog.list->GetItemTextColor(r, -1)});
        });
        EXPECT_EQ(appendix.IsLoaded(), 0);
        return rows;
    }
    static std::vector<CString> Labels(const std::vector<Row>& rows) {
        std::vector<CString> labels;
        for (const Row& row : rows)
            labels.push_back(row.label);
        return labels;
    }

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
    CString checksum, shownName, shownCrc;
};

TEST_F(ViewAppendixDb, NotLoadedAndNoFileShowsItsChecksumAndComparesByEquality) {
    const std::vector<Row> rows = Show();
    EXPECT_STREQ(shownName.GetString(), "scan.tif");
    EXPECT_STREQ(shownCrc.GetString(), checksum.GetString());
    // The dialog wrote its copy under the appendix's own name in the view folder.
    EXPECT_TRUE(fs::exists(view.Path() / "scan.tif"));
    // Four rows: #1 (the short-answer sheet, green), #R (red), #2 and #D (black).
    ASSERT_EQ(Labels(rows), (std::vector<CString>{"#1", "#R", "#2", "#D"}));
    EXPECT_EQ(rows[0].color, COLORREF(CAppealViewAppendixDlg::Green));
    EXPECT_STREQ(rows[0].code.GetString(), sheets->shortAnswer.barcode.GetString());
    EXPECT_EQ(rows[1].color, COLORREF(CAppealViewAppendixDlg::Red));
    // No stored images of sheet 2: the sheet itself, red.
    EXPECT_STREQ(rows[2].code.GetString(), sheets->sheetC.barcode.GetString());
    EXPECT_STREQ(rows[2].file.GetString(), "0102060001.b2p");
    EXPECT_EQ(rows[2].color, COLORREF(CAppealViewAppendixDlg::Red));
    EXPECT_EQ(rows[3].color, COLORREF(CAppealViewAppendixDlg::Black));
    // A normal run shows no message box.
    EXPECT_TRUE(notifier.Boxes().empty());
}

TEST_F(ViewAppendixDb, StoredImagesOfSheetTwoGiveOneRowPerChecksum) {
    // The root's checksum "0" matches nothing. Both children carry the appendix checksum yet
    // produce one #C row, which is why the test name speaks of one row per checksum.
    StoreImages("0", {{"40B0000000012", checksum}, {"40C0000000012", checksum}});
    // clang-format off
    const struct { long type; COLORREF match; } cases[] = {
        {0, CAppealViewAppendixDlg::Green}, {1, CAppealViewAppendixDlg::Green},
        {3, CAppealViewAppendixDlg::Teal}, {5, CAppealViewAppendixDlg::Teal},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Complect types 0 and 1 must colour the matching row green; types 3 and 5 must colour it
        // teal.
        SetComplectType(c.type);
        const std::vector<Row> rows = Show();
        ASSERT_EQ(Labels(rows), (std::vector<CString>{"#1", "#R", "#0", "#C", "#D"})) << c.type;
        // The root image is the sheet itself: its file and image number.
        EXPECT_STREQ(rows[2].code.GetString(), sheets->sheetC.barcode.GetString());
        EXPECT_STREQ(rows[2].file.GetString(), "0102060001.b2p");
        EXPECT_STREQ(rows[2].image.GetString(), "3");
        EXPECT_EQ(rows[2].color, COLORREF(CAppealViewAppendixDlg::Red));
        // The checksum row has no file name; it holds only the checksum.
        EXPECT_TRUE(rows[3].file.IsEmpty());
        EXPECT_STREQ(rows[3].crc.GetString(), checksum.GetString());
        EXPECT_EQ(rows[3].color, c.match) << c.type;
    }
}

TEST_F(ViewAppendixDb, AFailedImageQueryLeavesSheetTwoAsItsOwnRow) {
    StoreImages("0", {{"40B0000000012", checksum}});
    // Limits the dialog's own connection to 200 ms of lock waiting, so its image query fails
    // quickly instead of blocking.
    ASSERT_EQ(UTIL::ExecuteQuery(connection->GetDatabasePtr(), "SET lock_timeout = '200ms'"), 1);
    ASSERT_TRUE(db.BeginTrans());
    // The fixture's open transaction holds an exclusive lock on sheets.CRC, so the dialog cannot
    // read the stored images.
    ASSERT_TRUE(DbTest::Exec(db, "LOCK TABLE sheets.CRC IN ACCESS EXCLUSIVE MODE", {}));
    const std::vector<Row> rows = Show();
    // Rolling back after the dialog has closed releases the lock.
    db.Rollback();
    // The failed query leaves the same four rows as the case with no stored images.
    ASSERT_EQ(Labels(rows), (std::vector<CString>{"#1", "#R", "#2", "#D"}));
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    // One box reports the failure, and its type has no error icon bit.
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONERROR, 0u);
}

TEST_F(ViewAppendixDb, ACopyOfOtherContentUnderTheNameIsPassedBy) {
    // A file with different content already holds the appendix's name in the view folder.
    std::ofstream(view.Path() / "scan.tif", std::ios::binary) << "other";
    Show();
    EXPECT_STREQ(shownCrc.GetString(), checksum.GetString());
    // The dialog writes its copy as "scan (2).tif" and leaves the existing file's content as it
    // was.
    EXPECT_TRUE(fs::exists(view.Path() / "scan (2).tif"));
    std::ifstream kept(view.Path() / "scan.tif");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "other");
}

TEST_F(ViewAppendixDb, ThePagesChecksumButtonOpensTheDialogForTheSelectedAppendix) {
    appeal = AppealTest::LoadAppeal(db, region->withAreas, region->appealId, *scheme,
                                    results->Register());
    ASSERT_TRUE(appeal);
    QDialog host;
    CAppealAppendixPage page(scheme.get(), &results->Register(), connection.get(), 0);
    page.Create(CAppealAppendixPage::IDD, &host);
    page.UpdatePage(appeal.get());
    auto click = [&] {
        static_cast<QPushButton*>(page.GetDlgItem(CAppealAppendixPage::IdFileCrc))->click();
    };
    // With nothing selected in the page list, the button only shows a prompt.
    click();
    EXPECT_STREQ(notifier.Boxes().back().text.GetString(),
                 "Выберите приложение для просмотра CRC файла.");
    page.list->SetSelectionMark(0);
    bool opened = false;
    // A zero-delay timer fires once the nested modal loop of the second click runs, so the open
    // dialog can be inspected.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CAppealViewAppendixDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = true;
        EXPECT_STREQ(QorControl::GetWindowText(dialog->GetDlgItem(CAppealViewAppendixDlg::IdCrc))
                         .GetString(),
                     checksum.GetString());
        EXPECT_GT(dialog->list->GetItemCount(), 0);
        // done(IDCANCEL) closes the dialog, which lets the page's click() return.
        dialog->QDialog::done(IDCANCEL);
    });
    click();
    // Confirms the timer found the modal dialog, not merely that click() returned.
    EXPECT_TRUE(opened);
}

TEST_F(ViewAppendixDb, ImageQueryKeepsItsSqlServerText) {
    const std::string text = CAppealViewAppendixDlg::kImageQuery;
    // rfind with start 0 returns 0 only when the text begins with the given string, so this is a
    // prefix test.
    EXPECT_EQ(text.rfind("WITH crc (REGION, ImageID, ParentID, ImageType, Code, ParentCode, "
                         "ProjectName, BatchID,\r\n",
                         0),
              0u);
    EXPECT_NE(text.find("       WHERE ParentID IS NULL AND Code = ?\r\n"), std::string::npos);
    EXPECT_NE(text.find("SELECT ROW_NUMBER() OVER (PARTITION BY crc.ParentCode ORDER BY "
                        "DocPosition) AS nmbr,\r\n"),
              std::string::npos);
    // The last 12 characters, two spaces, "FROM crc" and CRLF, must end the query; its lines end
    // in CRLF.
    EXPECT_EQ(text.substr(text.size() - 12), "  FROM crc\r\n");
}

}  // namespace
}  // namespace ViewAppendixDlgDbTest
