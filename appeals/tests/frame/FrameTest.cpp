// The frame shared by the appeal dialogs: window types, the page base, host objects and keys.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "AppealFrame.h"
#include "CAppeal.h"
#include "CAppealDataPage.h"
#include "CDataExchange.h"
#include "DialogItems.h"
#include "Logging.h"
#include "RecordingNotifier.h"
#include "TempDir.h"
#include "TestApp.h"

namespace FrameTest {
namespace {

using namespace AppealFrame;

/// A first base of the test dialogs: the QApplication exists before their widgets.
struct AppFirst {
    // Each test dialog lists this as its first base, and bases are built in declaration order, so
    // the application object exists before the CDialog part creates its widget.
    AppFirst() { QorTest::App(); }
};

// Window types 1 to 3 each have a mask and a word, while 0, 4 and -1 lie outside that range and
// must give mask 0 and an empty word. The type streamed after each check names the failing row.
TEST(WindowTypes, MaskAndWordPerWindowType) {
    struct Case {
        long windowType;
        long mask;
        const char* word;
    };
    // clang-format off
    const Case cases[] = {
        {1, 3,  "апелляция"},
        {2, 24, "перепроверка"},
        {3, 32, "пересмотр"},
        {0, 0,  ""},
        {4, 0,  ""},
        {-1, 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(WindowTypeMask(c.windowType), c.mask) << c.windowType;
        EXPECT_EQ(WindowTypeWord(c.windowType), CString(c.word)) << c.windowType;
    }
}

// The pairs are compared as an ordered vector, so the codes 1, 2, 4 and 5, their names and their
// order are all fixed, and code 3 must not be offered.
TEST(WindowTypes, CreationOffersEveryTypeButTheRecheck) {
    std::vector<std::pair<long, CString>> offered;
    for (const CEnum::CItem& item : OfferedAppealTypes())
        offered.emplace_back(item.code, item.name);
    const std::vector<std::pair<long, CString>> expected = {
        {1, "Апелляция на результат"},
        {2, "Апелляция по процедуре"},
        {4, "Региональная перепроверка"},
        {5, "Пересмотр собеседования"},
    };
    EXPECT_EQ(offered, expected);
}

// Both helpers format like printf with one argument: "%03d" pads 7 to "007", a negative number
// keeps its sign, and an empty text through "%s" stays empty.
TEST(FrameTexts, FormatWithIntAndText) {
    EXPECT_EQ(FormatWithInt("%03d", 7), CString("007"));
    EXPECT_EQ(FormatWithInt("Задание %d", -12), CString("Задание -12"));
    EXPECT_EQ(FormatWithText(" (%s)", "01.06.2026"), CString(" (01.06.2026)"));
    EXPECT_EQ(FormatWithText("%s", ""), CString(""));
}

// ---- the page base --------------------------------------------------------------------------

class Page : public CAppealDataPage {
public:
    using CAppealDataPage::CAppealDataPage;
    using CAppealDataPage::ChangeStored;
};

TEST(AppealDataPage, DefaultsOfTheBase) {
    QorTest::App();
    // Only pointer identity is compared here, so three distinct addresses are enough to tell the
    // scheme, region array and connection fields apart.
    auto* connection = reinterpret_cast<CConnectionDB*>(0x10);
    auto* scheme = reinterpret_cast<SCHEME::CScheme*>(0x20);
    auto* regions = reinterpret_cast<RBD::CRegionArray*>(0x30);
    QWidget parent;
    Page page(scheme, regions, connection, 1, &parent);
    EXPECT_EQ(page.scheme, scheme);
    EXPECT_EQ(page.regionArray, regions);
    EXPECT_EQ(page.connection, connection);
    EXPECT_EQ(page.readOnly, 1);
    // The readOnly argument 1 is kept as given, while appeal starts null and windowType starts at
    // 1 until SetWindowType changes it.
    EXPECT_EQ(page.appeal, nullptr);
    EXPECT_EQ(page.windowType, 1);
    EXPECT_EQ(page.PageActive(), 1);
    EXPECT_EQ(page.PageName(), CString("Page"));
    // The parent is taken only when the dialog creates the page.
    EXPECT_EQ(page.parentWidget(), nullptr);

    CAppeal appeal;
    // UpdatePage keeps the appeal pointer it is given, and SetWindowType replaces the window type,
    // here turning 1 into 3.
    page.UpdatePage(&appeal);
    EXPECT_EQ(page.appeal, &appeal);
    page.SetWindowType(3);
    EXPECT_EQ(page.windowType, 3);
}

/// A dialog that keeps the stored-change flag and holds one page below a placeholder.
class PagedDialog : private AppFirst, public CDialog, public CStoredChangeFlag {
public:
    // The edit outside the page, the placeholder holding the page and a default OK button sit in
    // one column, and the page gets its own edit so that keys can be sent from inside it.
    PagedDialog() {
        auto* layout = new QVBoxLayout(this);
        outside = new QLineEdit(this);
        auto* placeholder = new QWidget(this);
        auto* ok = new QPushButton("OK", this);
        // As the default button, OK would be pressed by any Return or Enter that reaches the
        // dialog, so okClicks shows whether a key leaked out of the page.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, this, [this] { okClicks++; });
        layout->addWidget(outside);
        layout->addWidget(placeholder);
        layout->addWidget(ok);
        page = new Page(nullptr, nullptr, nullptr, 0, this);
        // The page receives its parent only through Create, here the placeholder, since after
        // construction it has none.
        page->Create(5010, placeholder);
        inside = new QLineEdit(page);
        (new QVBoxLayout(placeholder))->addWidget(page);
    }
    QLineEdit* outside;
    QLineEdit* inside;
    Page* page;
    int okClicks = 0;
};

// A failed ASSERT inside this void helper returns only from the helper, so the calling test goes
// on. The wait matters because key clicks reach the focused widget of the active window.
void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Return, keypad Enter and Escape all go to the edit inside the page, and afterwards the dialog
// and the page must both still be shown.
TEST(AppealDataPage, EnterAndEscapeInAPageLeaveTheDialogOpen) {
    PagedDialog dialog;
    ShowActive(dialog);
    dialog.inside->setFocus();
    QTest::keyClick(dialog.inside, Qt::Key_Return);
    // Qt::Key_Enter with the keypad modifier is the numeric-pad Enter, a separate key from Return,
    // so both paths are covered.
    QTest::keyClick(dialog.inside, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(dialog.inside, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.page->isVisible());
    EXPECT_EQ(dialog.okClicks, 0);  // the dialog's default button was not pressed either

    // Escape elsewhere ends the dialog with IDCANCEL.
    dialog.outside->setFocus();
    // The same Escape, sent from the edit outside the page, must close the dialog.
    QTest::keyClick(dialog.outside, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

// The dialog derives from CStoredChangeFlag, so ChangeStored on the page it holds must turn the
// dialog's GetIsModified from 0 to 1. The dialog is never shown for this.
TEST(AppealDataPage, ChangeStoredMarksTheHoldingDialogModified) {
    PagedDialog dialog;
    EXPECT_EQ(dialog.GetIsModified(), 0);
    dialog.page->ChangeStored();
    EXPECT_EQ(dialog.GetIsModified(), 1);

    // A page outside any such dialog has nobody to tell.
    QorTest::App();
    Page alone(nullptr, nullptr, nullptr, 0, nullptr);
    alone.ChangeStored();
    // For a page with no parent, Find returns null, and the ChangeStored call before it must
    // return without failing.
    EXPECT_EQ(CStoredChangeFlag::Find(&alone), nullptr);
}

// ---- host objects ---------------------------------------------------------------------------

class HostedDialog : private AppFirst, public CAppealDialog<CDialog> {
public:
    HostedDialog() : CAppealDialog(5008) {}
    const void* scheme = nullptr;
    const void* connection = nullptr;
    bool opened = false;

protected:
    // The dialog checks these name and pointer pairs before it opens. Both members start null, so
    // a test must set both for the dialog to run.
    std::vector<HostObject> RequiredObjects() const override {
        return {{"scheme", scheme}, {"connection", connection}};
    }
    // opened records whether OnInitDialog was reached, which tells a refused DoModal apart from
    // one that opened and then ended.
    BOOL OnInitDialog() override {
        opened = true;
        return CAppealDialog::OnInitDialog();
    }
};

/// A logger slot writing a text log into a private folder for the test's thread.
class TraceFolder {
public:
    // The logger writes into the temp folder under the application name "frame", and the test
    // expects InitializeLogger to return 1.
    TraceFolder() {
        using namespace QorUtilLibrary::Logging;
        t_logger_config_t config;
        std::strcpy(config.folder, m_temp.Path().string().c_str());
        std::strcpy(config.application, "frame");
        config.mode = 1;
        config.min_level = 0;
        config.rotate_at_start = 0;
        config.max_size_mb = 0;
        EXPECT_EQ(InitializeLogger(config), 1);
    }
    // The destructor body runs before m_temp is destroyed, so the logger is shut down while its
    // folder is still held.
    ~TraceFolder() { QorUtilLibrary::Logging::DeinitializeLogger(); }
    // Reads the whole log file back, so a check sees every line written since this logger started.
    std::string Text() const { return QorTest::ReadBytes(m_temp.Path() / "frame.qrlg"); }

private:
    QorTest::TempDir m_temp{"qorframe"};
};

// Each case nulls a different required object. DoModal must return -1 without reaching
// OnInitDialog and log an error line naming the missing object and the dialog class. With both
// objects null, only "scheme", the first in RequiredObjects, is looked for.
TEST(HostObjects, ANullRequiredObjectMakesDoModalReturnMinusOne) {
    struct Case {
        bool scheme;
        bool connection;
        const char* missing;
    };
    // clang-format off
    const Case cases[] = {
        {false, true,  "scheme"},
        {true,  false, "connection"},
        {false, false, "scheme"},
    };
    // clang-format on
    int dummy = 0;
    for (const Case& c : cases) {
        // The logger and the dialog are built anew for each case and torn down at the end of the
        // iteration.
        TraceFolder trace;
        HostedDialog dialog;
        dialog.scheme = c.scheme ? &dummy : nullptr;
        dialog.connection = c.connection ? &dummy : nullptr;
        EXPECT_EQ(dialog.DoModal(), -1) << c.missing;
        EXPECT_FALSE(dialog.opened);
        const std::string log = trace.Text();
        EXPECT_NE(log.find("[ERR]"), std::string::npos) << log;
        // The name is searched together with the comma after it, so the message must carry the
        // name as a whole word followed by a comma.
        EXPECT_NE(log.find(std::string("объект ") + c.missing + ","), std::string::npos) << log;
        EXPECT_NE(log.find("HostedDialog: "), std::string::npos) << log;
    }
}

TEST(HostObjects, EverythingSetRunsTheDialog) {
    int dummy = 0;
    HostedDialog dialog;
    dialog.scheme = &dummy;
    dialog.connection = &dummy;
    // The zero-delay timer fires only once DoModal's event loop runs and ends the dialog with IDOK
    // from inside it; without it, DoModal would wait for input.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.EndDialog(IDOK); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.opened);
}

// ---- refused input -------------------------------------------------------------------------

class CheckedDialog : private AppFirst, public CDialog {
public:
    CheckedDialog() {
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        // FailCheck finds its control by this id, so the second edit is the one that takes focus
        // when the check fails.
        QorControl::SetDlgCtrlID(second, 1004);
        layout->addWidget(first);
        layout->addWidget(second);
    }
    QLineEdit* first;
    QLineEdit* second;

protected:
    // The check runs only when saving. An empty second edit makes FailCheck refuse the exchange
    // with its message and the information icon.
    void DoDataExchange(CDataExchange* pDX) override {
        if (pDX->m_bSaveAndValidate && second->text().isEmpty())
            FailCheck(pDX, 1004, "Введите номер.", MB_ICONINFORMATION);
    }
};

TEST(FrameBoxes, ARefusedInputKeepsTheDialogOpenOnItsControl) {
    Platform::RecordingNotifier notifier;
    CheckedDialog dialog;
    ShowActive(dialog);
    dialog.first->setFocus();
    // Accepting runs the data exchange. Because the check fails, the dialog stays open, focus
    // moves from the first edit to the second, and exactly one box appears with MB_OK added to the
    // given icon.
    static_cast<QDialog&>(dialog).accept();  // the OK button
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.second->hasFocus());
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, CString("Введите номер."));
    EXPECT_EQ(notifier.Boxes()[0].type, UINT(MB_OK | MB_ICONINFORMATION));

    dialog.second->setText("7");
    // Once the edit holds text, the same saving exchange succeeds.
    EXPECT_EQ(dialog.UpdateData(TRUE), TRUE);
}

// The queued answers are used in order: IDYES for the first question and IDNO for the second.
// Passing true adds MB_ICONQUESTION to MB_YESNO, while the default gives plain MB_YESNO.
TEST(FrameBoxes, QuestionsAnswerYesOrNo) {
    Platform::RecordingNotifier notifier;
    notifier.Answer(IDYES);
    notifier.Answer(IDNO);
    EXPECT_TRUE(AskYesNo("Распечатать протоколы?", true));
    EXPECT_FALSE(AskYesNo("Отклонить апелляции?"));
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes()[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(notifier.Boxes()[1].type, UINT(MB_YESNO));
}

// ---- key table 5030 -------------------------------------------------------------------------

class KeyedDialog : private AppFirst, public CDialog {
public:
    // Each bound command id gets a handler that appends the id to received, so a test can read
    // which commands fired and in what order.
    explicit KeyedDialog(const std::vector<UINT>& bound) {
        edit = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(edit);
        std::vector<CommandBinding> bindings;
        for (UINT id : bound)
            bindings.emplace_back(id, [this, id] { received.push_back(id); });
        InstallAccelerators(this, bindings);
    }
    QLineEdit* edit;
    std::vector<UINT> received;
};

// One row of the key table: a key with its modifiers and the command it must send.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    UINT command;
};

// clang-format off
const KeyCase Table5030[] = {
    {Qt::Key_F,   Qt::ControlModifier, 32771},
    {Qt::Key_F1,  Qt::NoModifier,      32778},
    {Qt::Key_F2,  Qt::NoModifier,      32779},
    {Qt::Key_F3,  Qt::NoModifier,      32780},
    {Qt::Key_F4,  Qt::NoModifier,      32781},
    {Qt::Key_F5,  Qt::NoModifier,      32782},
    {Qt::Key_F6,  Qt::NoModifier,      32783},
    {Qt::Key_F7,  Qt::NoModifier,      32784},
    {Qt::Key_F8,  Qt::NoModifier,      32785},
    {Qt::Key_F9,  Qt::NoModifier,      32786},
    {Qt::Key_F10, Qt::NoModifier,      32787},
    {Qt::Key_F11, Qt::NoModifier,      32788},
    {Qt::Key_F12, Qt::NoModifier,      32789},
    {Qt::Key_P,   Qt::ControlModifier, 32774},
    {Qt::Key_V,   Qt::ControlModifier, 32791},
};
// clang-format on

TEST(KeyTable5030, EachKeySendsItsCommand) {
    // Every command in the table is bound, so each key must fire exactly its own command.
    std::vector<UINT> all;
    for (const KeyCase& c : Table5030)
        all.push_back(c.command);
    KeyedDialog dialog(all);
    ShowActive(dialog);
    // Keys pressed on the list or the dialog itself, not in an edit that takes Ctrl+V.
    dialog.setFocus();
    for (const KeyCase& c : Table5030) {
        // Clearing before each press checks each key on its own, so a key that sends two commands,
        // or one meant for another row, fails.
        dialog.received.clear();
        QTest::keyClick(&dialog, c.key, c.modifiers);
        EXPECT_EQ(dialog.received, std::vector<UINT>{c.command}) << c.command;
    }
    // After every key in the table, F-keys and Ctrl shortcuts included, the dialog must still be
    // shown.
    EXPECT_TRUE(dialog.isVisible());
}

// Only F2 (32779) and Ctrl+P (32774) are bound. Pressing the whole table in order must fire just
// those two, F2 first because it comes first in the table.
TEST(KeyTable5030, UnboundKeysDoNothing) {
    KeyedDialog dialog({32779, 32774});
    ShowActive(dialog);
    dialog.setFocus();
    for (const KeyCase& c : Table5030)
        QTest::keyClick(&dialog, c.key, c.modifiers);
    EXPECT_EQ(dialog.received, (std::vector<UINT>{32779, 32774}));
    EXPECT_TRUE(dialog.isVisible());
    // Other keys and other tables send nothing.
    QTest::keyClick(&dialog, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(dialog.received.size(), 2u);
    // A different table id, 5031, must give an empty table.
    EXPECT_TRUE(AcceleratorTable(5031).empty());
}

}  // namespace
}  // namespace FrameTest
