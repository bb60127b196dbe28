// The barcode and printing page offscreen: its rows, buttons and geometry, and its commands on
// the appeals manager double with the fixture appeal on the test server.
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "AppealsManagerDouble.h"
#include "CAppeal.h"
#include "CAppealBarcodePage.h"
#include "CConnectionDB.h"
#include "CKorvaneSettings.h"
#include "CRecordset.h"
#include "CReportCtrl.h"
#include "DbTestServer.h"
#include "DialogItems.h"
#include "LoadedAppeal.h"
#include "ObjectFactory.h"
#include "RecordingNotifier.h"
#include "TestApp.h"

namespace BarcodePageTest {
namespace {

using AppealTest::LoadedAppeal;
using Platform::RecordingNotifier;
using Page = CAppealBarcodePage;

// Base classes are built in the order they are listed, so listing this one first makes
// QorTest::App() create the application before the CDialog base or any widget of the page is
// constructed.
struct AppFirst {
    AppFirst() { QorTest::App(); }
};

/// A dialog that keeps the stored-change flag, holding the page. The protocol's printing
/// answers as told.
class HostDialog : private AppFirst, public CDialog, public CStoredChangeFlag {
public:
    // Replaces the page's protocol printing so that nothing real is started. `printed` is what the
    // print returns (1 unless a test clears it), and `printCalls` counts the calls, which tells a
    // test whether the page got as far as printing.
    class TestPage : public CAppealBarcodePage {
    public:
        using CAppealBarcodePage::CAppealBarcodePage;
        int printed = 1;
        int printCalls = 0;

    protected:
        // With `printed` at 0 and an error buffer given, the buffer gets the Excel launch message.
        // FailuresOfThePrint expects exactly that text in a box with the error icon.
        int _PrintProtocol(short, CString* error) override {
            ++printCalls;
            if (!printed && error)
                *error = "Ошибка запуска приложения Excel.";
            return printed;
        }
    };

    // The page gets null for its first two arguments, the given connection and read-only flag, and
    // this dialog as owner, which is how its registrations reach the stored-change flag that tests
    // read with GetIsModified. The settings are assigned before Create and may be null, which
    // ButtonsBySettingsAppealTypeAndReadOnly expects to disable the three print buttons.
    HostDialog(CConnectionDB* connection, int readOnly, CKorvaneSettings* settings) {
        page = new TestPage(nullptr, nullptr, connection, readOnly, this);
        page->settings = settings;
        page->Create(Page::IDD, this);
    }
    // Set by the constructor; tests reach the page's handlers and the TestPage counters through
    // it.
    TestPage* page;

    // Looks a control up on the page by id and casts it to a push button, so it may only be given
    // button ids.
    QPushButton* Button(UINT id) const {
        return static_cast<QPushButton*>(QorControl::GetDlgItem(page, id));
    }
    // The sheets list under IDC_SHEETS, returned as the report control that the page fills.
    CReportCtrl& List() const {
        return *static_cast<CReportCtrl*>(QorControl::GetDlgItem(page, Page::IDC_SHEETS));
    }
};

// Flattens the recorded boxes to their texts and appends " [error]" to any box whose type carries
// MB_ICONERROR. One vector comparison then checks both text and icon: an error box with "X"
// becomes "X [error]".
std::vector<std::string> Texts(const RecordingNotifier& boxes) {
    std::vector<std::string> texts;
    for (const RecordingNotifier::Shown& box : boxes.Boxes())
        texts.push_back(std::string(box.text.GetString()) +
                        ((box.type & MB_ICONERROR) == MB_ICONERROR ? " [error]" : ""));
    return texts;
}

// Each of the five sheet kinds gets its own barcode. Column 2 shows the image number as 7 → "07",
// 5 → "05", 0 → "00", 123 → "123" and -1 → "-1", so values from 0 to 9 are padded to two digits.
// Sheet C, whose file name is empty, shows the other-region text in the file-name column instead.
TEST(BarcodePage, ListsEachSheetPresentWithItsCaption) {
    CKorvaneSettings settings;
    HostDialog host(nullptr, 0, &settings);
    CAppeal appeal;
    const _smart_ptr_t<CAppealBarcodeData> b = appeal.GetBarcodes();
    // Arguments after the sheet are the barcode, the file name, the image number and the image
    // path. Sheets given no path (R, D, RO) show an empty last cell.
    LoadedAppeal::SetSheet(b->GetBarcode_AB(), "1000000000011", "ab.tif", 7, "/img/ab.tif");
    LoadedAppeal::SetSheet(b->GetBarcode_C(), "2000000000011", "", -1, "/img/c.tif");
    LoadedAppeal::SetSheet(b->GetBarcode_R(), "3000000000011", "r.tif", 123);
    LoadedAppeal::SetSheet(b->GetBarcode_D(), "4000000000011", "", 0);
    LoadedAppeal::SetSheet(b->GetBarcode_RO(), "5000000000011", "ro.tif", 5);
    // UpdatePage is what fills the list from the appeal's barcode data.
    host.page->UpdatePage(&appeal);
    // clang-format off
    const std::vector<std::vector<std::string>> rows = {
        {"Бланк кратких ответов",      "ab.tif", "07", "1000000000011", "/img/ab.tif"},
        {"Бланк развёрнутых ответов",  "Бланки №2 обрабатывались в другом регионе", "-1", "2000000000011", "/img/c.tif"},
        {"Бланк регистрации",          "r.tif",  "123", "3000000000011", ""},
        {"Бланк устных ответов",       "",       "00", "4000000000011", ""},
        {"Бланк регистрации (устный)", "ro.tif", "05", "5000000000011", ""},
    };
    // clang-format on
    CReportCtrl& list = host.List();
    // ASSERT stops here if the count is wrong, so the nested loop below never indexes past the
    // five expected rows.
    ASSERT_EQ(list.GetItemCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(std::string(list.GetItemText(r, c).GetString()), rows[r][c]) << r << c;
    // Each row's item data is the raw pointer of its sheet object. Row 2 is sheet R, so a selected
    // row leads back to the sheet it shows.
    EXPECT_EQ(list.GetItemData(2), reinterpret_cast<DWORD_PTR>(b->GetBarcode_R().get()));
    // clang-format off
    const struct { const char* heading; int width; } columns[] = {
        {"Тип бланка", 150}, {"Имя файла", 150}, {"Номер изображения", 40}, {"Штрих-код", 150},
        {"Имя файла изображения", 150},
    };
    // clang-format on
    ASSERT_EQ(list.GetColumnCount(), 5);
    // Only the heading texts are compared here, in column order.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(list.GetHeaderText(c), CString(columns[c].heading));
    // The style must be exactly these three flags, with no others set.
    EXPECT_EQ(list.GetExtendedStyle(),
              DWORD(CReportCtrl::LVS_EX_FLATSB | CReportCtrl::LVS_EX_FULLROWSELECT |
                    CReportCtrl::LVS_EX_GRIDLINES));

    // Empty sheets leave their rows out; showing again starts afresh.
    b->GetBarcode_C()->SetIsEmpty(1);
    // Marking C and D empty must drop their rows on the next UpdatePage.
    b->GetBarcode_D()->SetIsEmpty(1);
    // The count becomes 3 rather than 3 added to the earlier 5, so the list is cleared before it
    // is refilled. With C gone, row 1 is now the R sheet.
    host.page->UpdatePage(&appeal);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), "Бланк регистрации");
    // The page name is one fixed text, whatever the appeal.
    EXPECT_EQ(host.page->PageName(), "Имена файлов, номера изображений и штрих-коды");
}

// Each row of the table is: settings given or null, read-only flag, appeal type code, and the
// expected result. Null settings disable all three buttons. Type 5 hides the protocol button and
// relabels the sheets button. Read-only hides the register button but leaves the other two
// enabled.
TEST(BarcodePage, ButtonsBySettingsAppealTypeAndReadOnly) {
    CKorvaneSettings settings;
    // clang-format off
    const struct { bool settings; int readOnly; long type; bool enabled, protocolShown, registerShown; const char* printText; } cases[] = {
        {true,  0, 1, true,  true,  true,  "Печать комплектов"},
        {false, 0, 1, false, true,  true,  "Печать комплектов"},
        {true,  0, 5, true,  false, true,  "Печать работы"},
        {true,  1, 1, true,  true,  false, "Печать комплектов"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The trace labels each failing case with its print text, type code and read-only flag.
        SCOPED_TRACE(c.printText + std::to_string(c.type) + std::to_string(c.readOnly));
        HostDialog host(nullptr, c.readOnly, c.settings ? &settings : nullptr);
        CAppeal appeal;
        appeal.SetAppealTypeCode(c.type);
        host.page->UpdatePage(&appeal);
        for (UINT id :
             {Page::IDC_PRINT_SHEETS, Page::IDC_PRINT_PROTOCOL, Page::IDC_REGISTRATE_PRINT})
            EXPECT_EQ(host.Button(id)->isEnabled(), c.enabled) << id;
        // isHidden is negated so that it compares against the "shown" column of the table.
        EXPECT_EQ(!host.Button(Page::IDC_PRINT_PROTOCOL)->isHidden(), c.protocolShown);
        EXPECT_EQ(!host.Button(Page::IDC_REGISTRATE_PRINT)->isHidden(), c.registerShown);
        EXPECT_EQ(QorControl::GetWindowText(host.Button(Page::IDC_PRINT_SHEETS)),
                  CString(c.printText));
    }
}

// Resizing to 600×300 must stretch the list to the full width at height 270, which leaves a
// 30-pixel strip at the bottom for the buttons.
TEST(BarcodePage, SizeKeepsTheListAboveAndTheButtonsBottomRight) {
    CKorvaneSettings settings;
    for (int readOnly : {0, 1}) {
        SCOPED_TRACE(readOnly);
        HostDialog host(nullptr, readOnly, &settings);
        QPushButton* registrate = host.Button(Page::IDC_REGISTRATE_PRINT);
        // The position is taken before the resize so the read-only case can show that the hidden
        // register button stayed where it was.
        const QPoint before = registrate->pos();
        host.page->OnSize(0, 600, 300);
        EXPECT_EQ(host.List().geometry(), QRect(0, 0, 600, 270));
        // Right to left, 5 pixels apart, bottoms 3 pixels above the page's; sizes kept.
        int right = 600;
        // The ids go right to left, register button first. Each next button's right edge is the
        // previous button's left edge minus 5: with a register button of width w ending at x =
        // 600, the protocol button ends at 600 - w - 5.
        for (UINT id :
             {Page::IDC_REGISTRATE_PRINT, Page::IDC_PRINT_PROTOCOL, Page::IDC_PRINT_SHEETS}) {
            QPushButton* button = host.Button(id);
            EXPECT_EQ(button->height(), 24);
            // On a read-only page the hidden register button keeps its position. Because
            // `continue` skips the `right` update, the protocol button must then take the
            // rightmost slot, ending at 600.
            if (id == Page::IDC_REGISTRATE_PRINT && readOnly) {
                EXPECT_EQ(button->pos(), before) << "a hidden button is not moved";
                continue;
            }
            // QRect::right() is inclusive, so adding 1 gives the edge that should coincide with
            // `right`.
            EXPECT_EQ(button->geometry().right() + 1, right) << id;
            // Same inclusive correction: each bottom must land at 297, which is 3 pixels above the
            // page's 300.
            EXPECT_EQ(button->geometry().bottom() + 1, 300 - 3) << id;
            right -= button->width() + 5;
        }
    }
}

// Gives each test the fixture appeal on the test server, a second connection for the page to use,
// and one default notifier.
class BarcodePageDb : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // A skipped or broken base setup leaves nothing to build on, so setup stops before
        // touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The appeal is built and relinked through `db`, and sheet C gets a barcode and file name,
        // before any page shows it.
        loaded = std::make_unique<LoadedAppeal>(db);
        ASSERT_TRUE(loaded->Build());
        loaded->Relink(4, 2);
        LoadedAppeal::SetSheet(appeal().GetBarcodes()->GetBarcode_C(), "2000000000011", "c.tif",
                               12);
        // The page works through `connection`, a session separate from `db`. The tests read
        // results back through `db`, so they see what the page committed, not its open work.
        DbTest::FillSettings(connectionSettings);
        connection = std::make_unique<CConnectionDB>(connectionSettings);
        CString error;
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
        // The NothingPrinted test replaces this empty value with "/projects".
        settings.SetDesktopProjects("");
    }
    void TearDown() override {
        // The cleanup runs only if FailCommits created something. It drops the trigger before the
        // function the trigger uses.
        if (db.IsOpen() && !trigger.IsEmpty()) {
            DbTest::Exec(db, "DROP TRIGGER IF EXISTS " + trigger + " ON dbo.ac_Appeals");
            DbTest::Exec(db, "DROP FUNCTION IF EXISTS dbo." + trigger + "()");
        }
        // The page's connection is released before the appeal it loaded.
        connection.reset();
        loaded.reset();
    }

    CAppeal& appeal() { return loaded->Appeal(); }
    // Reads the stored AppealCondition through `db` and converts it with atol. Tests use it to
    // tell a registration that reached the server from one that only changed the in-memory appeal.
    long StoredCondition() {
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(appeal().GetAppealID().AsText())});
        rs.Open(CRecordset::forwardOnly,
                "SELECT AppealCondition FROM dbo.ac_Appeals WHERE AppealID = CAST(? AS uuid)",
                CRecordset::readOnly);
        CString value;
        rs.GetFieldValue(short(0), value);
        return atol(value);
    }
    // Builds a host on the page's connection and shows the fixture appeal. Tests then call
    // handlers on `host->page`.
    std::unique_ptr<HostDialog> Host(int readOnly) {
        auto host = std::make_unique<HostDialog>(connection.get(), readOnly, &settings);
        host->page->UpdatePage(&appeal());
        return host;
    }
    /// Makes every commit that changed the appeal fail, at commit time.
    void FailCommits() {
        // A unique name keeps the trigger and function of one run apart from those of any other
        // run on the same server.
        trigger = DbTest::UniqueName("qor_fail_commit");
        // Any call of the function raises an exception whose text the failure test later looks for
        // in the error box.
        ASSERT_TRUE(DbTest::Exec(db, "CREATE FUNCTION dbo." + trigger +
                                         "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                         "RAISE EXCEPTION 'отказ при фиксации'; END $$"));
        // A deferred constraint trigger fires at commit rather than at the UPDATE, so the page's
        // UPDATE succeeds and only its COMMIT fails. The WHEN clause limits it to this appeal's
        // row.
        ASSERT_TRUE(DbTest::Exec(
            db, "CREATE CONSTRAINT TRIGGER " + trigger +
                    " AFTER UPDATE ON dbo.ac_Appeals DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                    "WHEN (NEW.AppealID = '" +
                    appeal().GetAppealID().AsText() + "') EXECUTE FUNCTION dbo." + trigger + "()"));
    }

    // Tests steer the manager double through manager.Get(): `finder`, `ready` and `managerFails`.
    AppealsManagerTest::AppealsManagerDouble manager;
    // Tests that make their own RecordingNotifier read the boxes from that local one instead of
    // this one.
    RecordingNotifier boxes;
    std::unique_ptr<LoadedAppeal> loaded;
    CSettingsDB connectionSettings;
    std::unique_ptr<CConnectionDB> connection;
    CKorvaneSettings settings;
    CString trigger;
};

// The fixture appeal starts at stored condition 10. Printing on an editable page shows one box,
// stores 11, sets the dialog's flag, and also sets the in-memory appeal to 11.
TEST_F(BarcodePageDb, PrintedSheetsAreRegisteredOnAnEditablePage) {
    ASSERT_EQ(StoredCondition(), 10);
    auto host = Host(0);
    host->page->OnPrintSheets();
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Бланки распечатаны."});
    EXPECT_EQ(StoredCondition(), 11);
    EXPECT_EQ(host->GetIsModified(), 1);
    EXPECT_EQ(appeal().GetConditionCode(), 11) << "the dialog's appeal takes the stored condition";
}

// A read-only page shows the same box but leaves the stored condition at 10 and the flag clear.
TEST_F(BarcodePageDb, AReadOnlyPageOnlyReportsThePrint) {
    auto host = Host(1);
    host->page->OnPrintSheets();
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Бланки распечатаны."});
    EXPECT_EQ(StoredCondition(), 10);
    EXPECT_EQ(host->GetIsModified(), 0);
}

// The finder reports the sheet of kind 2 as not found. That alone produces an error box with the
// status message and stops before any registration.
TEST_F(BarcodePageDb, AMissingSheetShowsTheManagersError) {
    manager.Get().finder = [](const AppealsManager::PupilData&,
                              const AppealsManager::SheetData& sheet) { return sheet.kind != 2; };
    auto host = Host(0);
    host->page->OnPrintSheets();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
    EXPECT_EQ(boxes.Boxes()[0].text.Find("Ошибка при получении статуса печати."), 0);
    EXPECT_EQ(StoredCondition(), 10);
    EXPECT_EQ(host->GetIsModified(), 0);
}

// The answer to the question decides the outcome. IDNO stores nothing. IDYES sets the flag and
// stores 11 only when the appeal in memory is at 10; from 12 the stored value stays 10.
TEST_F(BarcodePageDb, NothingPrintedAsksWhetherToRegisterAnyway) {
    // The manager is not ready: nothing is printed and the status stays below 3.
    manager.Get().ready = false;
    settings.SetDesktopProjects("/projects");
    const char* question =
        "Бланки не были распечатаны.\nВсе равно зарегистрировать печать бланков?";
    // clang-format off
    const struct { long condition; int answer; long stored; int modified; } cases[] = {
        {10, IDNO,  10, 0},
        {12, IDNO,  10, 0},
        {12, IDYES, 10, 1},
        {10, IDYES, 11, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.condition) + " " + std::to_string(c.answer));
        // Only the in-memory condition changes here. The case that stores 11 comes last, so every
        // earlier case starts on a stored 10.
        appeal().SetConditionCode(c.condition);
        RecordingNotifier local;
        // The queued answer is what the question box returns.
        local.Answer(c.answer);
        auto host = Host(0);
        host->page->OnPrintSheets();
        // Exactly one box, the question itself, so no further box follows either answer.
        EXPECT_EQ(Texts(local), std::vector<std::string>{question});
        EXPECT_EQ(StoredCondition(), c.stored);
        EXPECT_EQ(host->GetIsModified(), c.modified);
    }
}

// At in-memory condition 11 the registration is refused with its own box and the server still
// holds 10, so the refusal goes by the appeal in memory, not the stored row. At 10 it is
// registered and 11 is stored.
TEST_F(BarcodePageDb, ARegistrationIsNotRepeated) {
    appeal().SetConditionCode(11);
    auto host = Host(0);
    host->page->OnRegistratePrint();
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Печать бланков уже зарегистрирована."});
    EXPECT_EQ(StoredCondition(), 10);

    appeal().SetConditionCode(10);
    host->page->OnRegistratePrint();
    EXPECT_EQ(Texts(boxes).back(), "Печать бланков успешно зарегистрирована.");
    EXPECT_EQ(StoredCondition(), 11);
    EXPECT_EQ(host->GetIsModified(), 1);
}

// With commits failing, the error box carries the trigger's exception text. The stored condition,
// the in-memory condition and the flag all stay as they were, and no transaction is left open on
// the page's connection.
TEST_F(BarcodePageDb, AFailedCommitLeavesTheConditionAndTheFlag) {
    FailCommits();
    auto host = Host(0);
    host->page->OnRegistratePrint();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
    EXPECT_NE(boxes.Boxes()[0].text.Find("отказ при фиксации"), -1);
    EXPECT_EQ(StoredCondition(), 10);
    EXPECT_EQ(appeal().GetConditionCode(), 10);
    EXPECT_EQ(host->GetIsModified(), 0);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
}

// A bare appeal has no data to print, which gives an error box. With the manager failing to be
// created, the second box starts with that creation error.
TEST_F(BarcodePageDb, FailuresOfThePrintShowWithTheErrorIcon) {
    auto host = Host(0);
    CAppeal bare;
    host->page->UpdatePage(&bare);
    host->page->OnPrintSheets();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
    manager.Get().managerFails = true;
    host->page->OnPrintSheets();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text.Find("Ошибка создания объекта IAppealsMngr."), 0);
}

// Each row of the table is: test type, read-only flag, expected stored condition, expected boxes.
// Types 5 and 7 on an editable page register after printing. Type 4 or a read-only page only
// reports the print. Every case prints exactly once, and a wait notice is shown before any box.
TEST_F(BarcodePageDb, ProtocolRegistersOnlyOnAnEditablePageAfterTypesFiveAndSeven) {
    // clang-format off
    const struct { long testType; int readOnly; long stored; std::vector<std::string> boxes; } cases[] = {
        {5, 0, 11, {"Протокол успешно отправлен на печать.", "Печать бланков успешно зарегистрирована."}},
        {7, 0, 11, {"Протокол успешно отправлен на печать.", "Печать бланков успешно зарегистрирована."}},
        {4, 0, 10, {"Протокол успешно отправлен на печать."}},
        {5, 1, 10, {"Протокол успешно отправлен на печать."}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.testType) + " " + std::to_string(c.readOnly));
        // A registering case stores 11, so each case first resets the stored row to 10.
        DbTest::Exec(
            db, "UPDATE dbo.ac_Appeals SET AppealCondition = 10 WHERE AppealID = CAST(? AS uuid)",
            {CDatabaseParam(appeal().GetAppealID().AsText())});
        // The page's appeal takes each registration: it starts in 10 again as well.
        appeal().SetConditionCode(10);
        // It is the test type of the loaded test, not the appeal type, that decides whether the
        // protocol registers.
        loaded->Test().SetTestTypeCode(c.testType);
        RecordingNotifier local;
        auto host = Host(c.readOnly);
        host->page->OnPrintProtocol();
        EXPECT_EQ(host->page->printCalls, 1);
        EXPECT_EQ(Texts(local), c.boxes);
        EXPECT_EQ(StoredCondition(), c.stored);
        // The notice came first and was closed before the first box.
        ASSERT_FALSE(local.Log().empty());
        EXPECT_EQ(local.Log().front().kind, RecordingNotifier::Logged::NoticeShown);
        EXPECT_EQ(local.Log().front().text, "Идет печать протокола...");
    }
}

// Covers three failures in order: subtests unreadable, form data locked, print failing. Only the
// last one reaches _PrintProtocol.
TEST_F(BarcodePageDb, ProtocolStopsAtTheFirstLoadThatFails) {
    auto host = Host(0);
    // The subtests cannot be read on a connection that is gone.
    {
        // This connection is never opened, so loading the subtests fails: there is no print call,
        // one error box, and the last log entry is that box, meaning the notice was closed before
        // it.
        auto closed = std::make_unique<CConnectionDB>(connectionSettings);
        HostDialog gone(closed.get(), 0, &settings);
        gone.page->UpdatePage(&appeal());
        RecordingNotifier local;
        gone.page->OnPrintProtocol();
        EXPECT_EQ(gone.page->printCalls, 0);
        ASSERT_EQ(local.Boxes().size(), 1u);
        EXPECT_EQ(local.Boxes()[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
        EXPECT_EQ(local.Log().back().kind, RecordingNotifier::Logged::Box)
            << "the notice closed before the box";
    }
    // The form data cannot be read while another session holds its table.
    ASSERT_TRUE(connection->Execute("SET lock_timeout = '200ms'"));
    ASSERT_TRUE(db.BeginTrans());
    // ACCESS EXCLUSIVE blocks even plain reads of the table from other sessions, so the page's
    // read of the form data times out and shows an error box before printing.
    ASSERT_TRUE(DbTest::Exec(db, "LOCK TABLE dbo.res_TovoData IN ACCESS EXCLUSIVE MODE"));
    RecordingNotifier local;
    host->page->OnPrintProtocol();
    // Rolling back releases the lock, and lock_timeout 0 removes the timeout on the page's
    // connection again.
    db.Rollback();
    connection->Execute("SET lock_timeout = 0");
    EXPECT_EQ(host->page->printCalls, 0);
    ASSERT_EQ(local.Boxes().size(), 1u);
    EXPECT_EQ(local.Boxes()[0].type & MB_ICONERROR, UINT(MB_ICONERROR));

    // A failed print shows its error and registers nothing.
    host->page->printed = 0;
    loaded->Test().SetTestTypeCode(5);
    RecordingNotifier failed;
    host->page->OnPrintProtocol();
    EXPECT_EQ(Texts(failed), std::vector<std::string>{"Ошибка запуска приложения Excel. [error]"});
    EXPECT_EQ(StoredCondition(), 10);
}

}  // namespace
}  // namespace BarcodePageTest
