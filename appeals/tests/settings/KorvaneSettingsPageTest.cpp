// The settings page in the settings sheet, offscreen: what it shows and takes back, the folder
// button, and applying.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include <optional>

#include "CKorvaneSettingsPage.h"
#include "CSettingsDialog.h"
#include "DialogItems.h"
#include "EnvGuard.h"
#include "Profile.h"
#include "RecordingFileChooser.h"
#include "RecordingNotifier.h"
#include "TempDir.h"
#include "TestApp.h"

namespace KorvaneSettingsPageTest {
namespace {

// The page is given known settings and added to a visible sheet, with the profile key switched to
// a test key and the registry store, home and data folders redirected into a temporary folder.
class KorvaneSettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous key is kept so TearDown can put it back; otherwise later tests in the same
        // process would go on using "QorTest".
        m_profileKey = Profile::GetRegistryKey();
        Profile::SetRegistryKey("QorTest");
        // Settings are filled in before the page is added and the sheet shown, so the controls
        // start from these values.
        CKorvaneSettings& settings = page.GetSettings();
        settings.SetNetworkServer("appeals.local");
        settings.SetImageSheets(temp.Text("Бланки/"));
        settings.SetPrintList(1);
        settings.SetPrintAll(0);
        settings.SetNotPrintR(1);
        settings.SetAnotherSheetsC(0);
        sheet.AddPage(&page);
        sheet.show();
    }
    void TearDown() override { Profile::SetRegistryKey(m_profileKey); }

    CString Text(UINT id) { return QorControl::GetWindowText(page.GetDlgItem(id)); }
    QCheckBox* Box(UINT id) { return qobject_cast<QCheckBox*>(page.GetDlgItem(id)); }

    QApplication& app = QorTest::App();
    QorTest::TempDir temp{"qor-korvane-page"};
    // Members are built in declaration order, so temp exists before these guards take paths inside
    // it.
    QorTest::RegistryDirGuard registry{temp.File("registry")};
    QorTest::EnvGuard home{"HOME", temp.File("home")};
    QorTest::EnvGuard data{"XDG_DATA_HOME", temp.File("data")};
    Platform::RecordingNotifier notifier;
    CSettingsDialog sheet;
    CKorvaneSettingsPage page;

private:
    CString m_profileKey;
};

// Checks the template and empty caption, then the values each control shows, then flips every box
// and takes the values back.
TEST_F(KorvaneSettingsPageTest, ExchangeShowsAndTakesBackTheSettings) {
    EXPECT_EQ(page.GetTemplateId(), 145u);
    EXPECT_TRUE(page.GetCaption().IsEmpty());
    QWidget* server = page.GetDlgItem(CKorvaneSettingsPage::IdNetworkServer);
    EXPECT_EQ(Text(CKorvaneSettingsPage::IdNetworkServer), "appeals.local");
    // The server edit stays disabled and is never changed here, so the value taken back is the one
    // set in SetUp.
    EXPECT_FALSE(server->isEnabled());
    // The disabled server edit keeps the window's background.
    EXPECT_EQ(server->palette().color(QPalette::Disabled, QPalette::Base),
              server->palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(Text(CKorvaneSettingsPage::IdImageSheets), temp.Text("Бланки/"));
    struct BoxCase {
        UINT id;
        const char* label;
        bool shown;
    };
    // clang-format off
    const BoxCase boxes[] = {
        {CKorvaneSettingsPage::IdPrintList,      "Печатать разделительный лист",                      true},
        {CKorvaneSettingsPage::IdPrintAll,       "Печатать бланки для всех апелляций и перепроверок", false},
        {CKorvaneSettingsPage::IdNotPrintR,      "Не печатать бланки регистрации",                    true},
        {CKorvaneSettingsPage::IdAnotherSheetsC, "Печатать второй комплект бланков №2",               false},
    };
    // clang-format on
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(Box(c.id), nullptr);
        EXPECT_EQ(Text(c.id), c.label);
        EXPECT_EQ(Box(c.id)->isChecked(), c.shown);
        // Each click flips its box, so the values taken back are the reverse of the shown ones: 1,
        // 0, 1, 0 become 0, 1, 0, 1.
        QTest::mouseClick(Box(c.id), Qt::LeftButton);
    }
    QorControl::SetWindowText(page.GetDlgItem(CKorvaneSettingsPage::IdImageSheets),
                              temp.Text("Скан"));
    // UpdateData(TRUE) moves the controls' values into the page's settings; it must succeed before
    // they are read.
    ASSERT_TRUE(page.UpdateData(TRUE));
    const CKorvaneSettings& taken = page.GetSettings();
    EXPECT_EQ(taken.GetNetworkServer(), "appeals.local");
    EXPECT_EQ(taken.GetImageSheets(), temp.Text("Скан"));
    EXPECT_EQ(taken.GetPrintList(), 0);
    EXPECT_EQ(taken.GetPrintAll(), 1);
    EXPECT_EQ(taken.GetNotPrintR(), 0);
    EXPECT_EQ(taken.GetAnotherSheetsC(), 1);
    EXPECT_TRUE(notifier.Boxes().empty());
}

TEST_F(KorvaneSettingsPageTest, FolderButtonPutsTheChosenFolderIntoItsEdit) {
    QorTest::RecordingFileChooser chooser;
    // Answers are used in order: the first click gets the folder, the second gets the cancel.
    chooser.Answer(temp.Text("Бланки"));
    chooser.Cancel();
    QWidget* button = page.GetDlgItem(CKorvaneSettingsPage::IdBrowseImageSheets);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].kind, QorTest::RecordingFileChooser::Kind::Folder);
    EXPECT_EQ(chooser.Requests()[0].choice.title, "Выбор папки");
    // The chooser is opened with no start folder even though the edit already holds one.
    EXPECT_TRUE(chooser.Requests()[0].choice.folder.IsEmpty());
    // The chosen folder is put into the edit with a backslash appended.
    EXPECT_EQ(Text(CKorvaneSettingsPage::IdImageSheets), temp.Text("Бланки") + "\\");

    QTest::mouseClick(button, Qt::LeftButton);  // cancelled
    EXPECT_EQ(chooser.Requests().size(), 2u);
    // A cancelled choice leaves the edit as it was.
    EXPECT_EQ(Text(CKorvaneSettingsPage::IdImageSheets), temp.Text("Бланки") + "\\");
}

// Inside the block the store points at a path under a file, so saving fails; leaving the block
// restores the working store, so the second OK can succeed.
TEST_F(KorvaneSettingsPageTest, ApplyFailureIsShownAndKeepsTheSheetOpen) {
    QWidget* ok = sheet.GetDlgItem(IDOK);
    {
        // A file where the store's folder should be: nothing can be written.
        temp.Write("blocked", "");
        QorTest::RegistryDirGuard blocked(temp.File("blocked/registry"));
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    EXPECT_TRUE(sheet.isVisible());
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Ошибка в разделе " +
                                            Profile::GetSectionPath("KorvaneSettings") +
                                            " системного реестра.\n");
    // Masking with MB_ICONMASK compares only the icon and ignores the other flag bits.
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), IDOK);
    EXPECT_EQ(notifier.Boxes().size(), 1u);
    // A corrected copy was saved; the page's own settings stay as they were taken.
    EXPECT_EQ(Profile::GetProfileString("KorvaneSettings", "NetworkServer"), "appeals.local");
    // The page's desktop folder is empty, yet the saved value is the default under the redirected
    // home; the page's own copy stays empty, as the last check shows.
    EXPECT_EQ(Profile::GetProfileString("KorvaneSettings", "DesktopProjects"), temp.Text("home/"));
    // ImageSheets already ends in a separator, so it is saved unchanged.
    EXPECT_EQ(Profile::GetProfileString("KorvaneSettings", "ImageSheets"), temp.Text("Бланки/"));
    EXPECT_EQ(Profile::GetProfileInt("KorvaneSettings", "NotPrintR", -1), 1u);
    EXPECT_TRUE(page.GetSettings().GetDesktopProjects().IsEmpty());
}

}  // namespace
}  // namespace KorvaneSettingsPageTest
