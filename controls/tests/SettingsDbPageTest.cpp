/*
 * Tests CSettingsDbPage, which edits database connection settings, both alone and inside a
 * CSettingsDialog sheet. The fixture creates the application and a temporary folder, and points
 * the settings store at a registry file in that folder. A RecordingNotifier collects message boxes
 * instead of showing them. Helpers fetch a page's controls by id, set their text, and read back
 * what was saved under the SettingsDB section. Tests can thus follow values from the controls
 * through UpdateData and OnApply into the store.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QtTest/QTest>

#include "CSettingsDbPage.h"
#include "CSettingsDialog.h"
#include "DbTestServer.h"
#include "DialogItems.h"
#include "EnvGuard.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "TempDir.h"
#include "TestApp.h"
#include "TypeText.h"

namespace SettingsDbPageTest {
namespace {

class SettingsDbPageTest : public ::testing::Test {
protected:
    // GetDlgItem returns a QWidget; qobject_cast gives null when the control is not a combo box.
    QComboBox* Combo(CSettingsDbPage& page, UINT id) {
        return qobject_cast<QComboBox*>(page.GetDlgItem(id));
    }
    QStringList Items(QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    void SetText(CSettingsDbPage& page, UINT id, const CString& text) {
        QorControl::SetWindowText(page.GetDlgItem(id), text);
    }
    CString SavedText(const char* entry) { return Profile::GetProfileString("SettingsDB", entry); }
    // A missing entry reads as the default -1, which differs from every number the tests expect.
    UINT SavedNumber(const char* entry) { return Profile::GetProfileInt("SettingsDB", entry, -1); }

    QApplication& app = QorTest::App();
    // Members are built in order: the folder exists before the registry guard points the store
    // into it, and the notifier exists before any page can report.
    QorTest::TempDir temp{"qor-control"};
    QorTest::RegistryDirGuard registry{temp.File("registry")};
    Platform::RecordingNotifier notifier;
};

// Type 7 and driver 0 match no listed entry. The page then selects the first entry of each combo
// and stores that entry's code; a second round with a fresh page gives the same result.
TEST_F(SettingsDbPageTest, UnknownCodesOpenWithTheFirstEntries) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CSettingsDbPage page;
        CSettingsDB settings;
        settings.SetTypeDB(7);
        settings.SetDriverDB(0);
        page.SetSettings(settings);
        page.InitDialog();
        QComboBox* types = Combo(page, CSettingsDbPage::IdTypeDB);
        QComboBox* drivers = Combo(page, CSettingsDbPage::IdDriverDB);
        EXPECT_EQ(Items(types), (QStringList{"Global", "Network", "Desktop", "ERBD", "Local"}));
        EXPECT_EQ(Items(drivers),
                  (QStringList{"SQL Server", "Microsoft Access", "PostgreSQL Unicode"}));
        EXPECT_EQ(types->currentText(), QStringLiteral("Global"));
        EXPECT_EQ(drivers->currentText(), QStringLiteral("SQL Server"));
        // The first entries carry type code 3 and driver code 1, so the combo order does not
        // follow the codes.
        EXPECT_EQ(page.GetSettings().GetTypeDB(), 3);
        EXPECT_EQ(page.GetSettings().GetDriverDB(), 1);
    }
}

TEST_F(SettingsDbPageTest, NewPageStartsFromZeroes) {
    CSettingsDbPage page;
    EXPECT_EQ(page.GetSettings().GetTypeDB(), 0);
    EXPECT_EQ(page.GetSettings().GetDriverDB(), 0);
    EXPECT_EQ(page.GetSettings().GetConnectTimeout(), 0);
    EXPECT_EQ(page.GetSettings().GetQueryTimeout(), 0);
    EXPECT_EQ(page.GetRegistryRoot(), nullptr);
}

TEST_F(SettingsDbPageTest, DriversWithoutAnOdbcDriverCannotBeChosen) {
    // A driver list naming only the third entry is written into the temporary folder, and
    // ODBCSYSINI points the driver lookup at it for this test.
    temp.Write("odbc/odbcinst.ini", "[PostgreSQL Unicode]\nDriver=/nowhere/psqlodbcw.so\n");
    QorTest::EnvGuard odbc("ODBCSYSINI", temp.File("odbc"));
    CSettingsDbPage page;
    page.InitDialog();
    auto* model =
        qobject_cast<QStandardItemModel*>(Combo(page, CSettingsDbPage::IdDriverDB)->model());
    ASSERT_NE(model, nullptr);
    // Entries without a listed driver are disabled in the combo's model, so they cannot be picked.
    EXPECT_FALSE(model->item(0)->isEnabled());  // SQL Server
    EXPECT_FALSE(model->item(1)->isEnabled());  // Microsoft Access
    EXPECT_TRUE(model->item(2)->isEnabled());   // PostgreSQL Unicode
}

// Driver 1 needs a server and a database name, while driver 2 needs a file. Each case leaves one
// required field empty and expects the matching message.
TEST_F(SettingsDbPageTest, EachDriverAsksForWhatItNeeds) {
    struct Case {
        int driver;
        const char* server;
        const char* name;
        const char* file;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {1, "",     "base", "",       "Введите имя сервера базы данных."},
        {1, "host", "",     "",       "Введите имя базы данных."},
        {2, "",     "",     "",       "Выберите файл базы данных."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CSettingsDbPage page;
        CSettingsDB settings;
        settings.SetDriverDB(c.driver);
        page.SetSettings(settings);
        page.InitDialog();
        // Only driver 1 enables the server edit; for the others the file edit and browse button
        // are enabled instead.
        const bool server = c.driver == 1;
        EXPECT_EQ(page.GetDlgItem(CSettingsDbPage::IdServerDB)->isEnabled(), server);
        EXPECT_EQ(page.GetDlgItem(CSettingsDbPage::IdFileDB)->isEnabled(), !server);
        EXPECT_EQ(page.GetDlgItem(CSettingsDbPage::IdBrowseFileDB)->isEnabled(), !server);
        SetText(page, CSettingsDbPage::IdServerDB, c.server);
        SetText(page, CSettingsDbPage::IdNameDB, c.name);
        SetText(page, CSettingsDbPage::IdFileDB, c.file);
        const size_t before = notifier.Boxes().size();
        // Reading the controls fails validation and reports exactly one information box.
        EXPECT_FALSE(page.UpdateData(TRUE));
        ASSERT_EQ(notifier.Boxes().size(), before + 1);
        EXPECT_EQ(notifier.Boxes().back().text, CString(c.message));
        // MB_ICONMASK isolates the icon bits of the box type.
        EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    }
}

TEST_F(SettingsDbPageTest, TimeoutEditsTakeThreeDigits) {
    CSettingsDbPage page;
    page.show();
    for (UINT id :
         {UINT(CSettingsDbPage::IdConnectTimeout), UINT(CSettingsDbPage::IdQueryTimeout)}) {
        auto* edit = qobject_cast<QLineEdit*>(page.GetDlgItem(id));
        edit->clear();
        edit->setFocus();
        // Keys are typed one by one. The Cyrillic letter and 'a' are dropped and input stops at
        // three digits, so '1ж2a345' leaves '123'.
        QorTest::TypeText(edit, QStringLiteral("1ж2a345"));
        EXPECT_EQ(edit->text(), QStringLiteral("123"));
    }
}

// In a sheet, the OK and Cancel buttons are relabelled and the separate Apply button is hidden.
// SetPageTitle after show still renames the tab.
TEST_F(SettingsDbPageTest, SheetShowsApplyAndCancelInPlaceOfOkAndCancel) {
    CSettingsDialog sheet;
    CSettingsDbPage page;
    sheet.AddPage(&page);
    sheet.show();
    sheet.SetPageTitle(0, "База данных");
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Настройки"));
    EXPECT_EQ(QorControl::GetWindowText(sheet.GetDlgItem(IDOK)), CString("Применить"));
    EXPECT_EQ(QorControl::GetWindowText(sheet.GetDlgItem(IDCANCEL)), CString("Отменить"));
    EXPECT_TRUE(sheet.GetDlgItem(CPropertySheet::IdApply)->isHidden());
    EXPECT_EQ(sheet.GetTabControl()->tabText(0), QStringLiteral("База данных"));
}

/// A page that refuses to take its values over.
class RefusingPage : public CPropertyPage {
public:
    // Counts calls and always refuses, so the sheet can be seen to call OnApply once per OK click.
    BOOL OnApply() override {
        ++applied;
        return FALSE;
    }
    int applied = 0;
};

TEST_F(SettingsDbPageTest, RefusedApplyKeepsTheSheetOpen) {
    CSettingsDialog sheet;
    RefusingPage page;
    sheet.AddPage(&page);
    sheet.show();
    QTest::mouseClick(sheet.GetDlgItem(IDOK), Qt::LeftButton);
    // One OK click gave one OnApply call. The refusal kept the sheet open, while Cancel closes it
    // regardless.
    EXPECT_EQ(page.applied, 1);
    EXPECT_TRUE(sheet.isVisible());
    QTest::mouseClick(sheet.GetDlgItem(IDCANCEL), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), IDCANCEL);
}

TEST_F(SettingsDbPageTest, SettingsThatCannotBeSavedAreReported) {
    // A file where the store's folder should be: nothing can be written.
    temp.Write("blocked", "");
    // This store's folder would lie under a plain file, so it cannot be created. The inner guard
    // takes over from the fixture's guard for this test.
    QorTest::RegistryDirGuard blocked(temp.File("blocked/registry"));
    CSettingsDbPage page;
    // OnApply fails, and the single message names the SettingsDB section.
    EXPECT_FALSE(page.OnApply());
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_GE(notifier.Boxes()[0].text.Find("SettingsDB"), 0)
        << notifier.Boxes()[0].text.GetString();
}

TEST_F(SettingsDbPageTest, ConnectionIsTestedBeforeTheSettingsAreSaved) {
    QOR_REQUIRE_TEST_DB();
    // The working password is read first, so it can be typed in later over the wrong one set
    // below.
    const CString password = DbTest::ConnectValue("Pwd");
    CSettingsDB settings;
    DbTest::FillSettings(settings);
    settings.SetTypeDB(1);
    settings.SetPassword("неверный-пароль");

    CSettingsDialog sheet;
    CSettingsDbPage page;
    page.SetSettings(settings);
    sheet.AddPage(&page);
    sheet.show();
    SetText(page, CSettingsDbPage::IdConnectTimeout, "7");
    SetText(page, CSettingsDbPage::IdQueryTimeout, "20");
    QWidget* ok = sheet.GetDlgItem(IDOK);

    // First OK: the connection fails and the sheet stays open. One message appears that does not
    // echo the password, and ServerDB is still empty, so nothing was saved.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    const CString shown = notifier.Boxes()[0].text;
    EXPECT_FALSE(shown.IsEmpty());
    EXPECT_LT(shown.Find("неверный-пароль"), 0) << shown.GetString();
    EXPECT_TRUE(SavedText("ServerDB").IsEmpty());

    // With the right password typed in, the second OK connects and closes the sheet with IDOK. It
    // shows no new message and saves every field, including the timeouts typed earlier.
    SetText(page, CSettingsDbPage::IdPassword, password);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), IDOK);
    EXPECT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(SavedText("ServerDB"), settings.GetServerDB());
    EXPECT_EQ(SavedText("NameDB"), settings.GetNameDB());
    EXPECT_EQ(SavedText("Login"), settings.GetLogin());
    EXPECT_EQ(SavedNumber("TypeDB"), 1u);
    EXPECT_EQ(SavedNumber("DriverDB"), UINT(CSettingsDB::DriverPostgreSQL));
    EXPECT_EQ(SavedNumber("ConnectTimeout"), 7u);
    EXPECT_EQ(SavedNumber("QueryTimeout"), 20u);

    CSettingsDB saved;
    // Loading back through CSettingsDB returns the password that was typed.
    ASSERT_TRUE(saved.LoadRegistry());
    EXPECT_EQ(saved.GetPassword(), password);
}

}  // namespace
}  // namespace SettingsDbPageTest
