/*
 * Drives the main window through the FrameTest fixture and checks its command table, menu bar and
 * key routing. The first test compares every command's text, shortcut, toolbar place and enabled
 * state against one table, once without and once with a document, then checks a few string and
 * dialog resources and the recent-file entry. The others check that the menu bar switches between
 * menus 128 and 129 as a document opens and closes, and that keys pressed in the form list or a
 * field edit reach their commands while F6 leaves the document, its current form and the menu
 * unchanged. Each test returns early when StartFrame fails.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "CListDlg.h"
#include "TypeText.h"
#include "ViewControls.h"
#include "FrameFixture.h"
#include "StationResources.h"

namespace CommandTest {
namespace {

using namespace StationResources;
using StationTest::FrameTest;

// Qt text becomes a CString through Station::FromQt so it compares directly with the narrow
// literals of the tables.
CString Text(const QString& text) {
    return Station::FromQt(text);
}

// The place is the action's index in the toolbar's actions(), separator actions included; indexOf
// gives -1 for an action the toolbar lacks, which is what the rows with -1 expect.
int ToolbarPlace(QToolBar* toolBar, QAction* action) {
    const QList<QAction*> actions = toolBar->actions();
    return int(actions.indexOf(action));
}

// The table's row count must match Commands(), so a command added without a row fails here rather
// than going unchecked.
TEST_F(FrameTest, EveryCommandTextKeyToolbarAndEnabling) {
    if (!StartFrame())
        return;
    // clang-format off
    struct Row { UINT id; const char* text; const char* key; int toolbar; bool withoutDocument; bool withDocument; };
    // The text column holds the whole menu text, including the hint after the tab, while the key
    // column is the real shortcut in portable form. That is why "&Добавить бланк\tCtrl + Insert"
    // pairs with "Ctrl+Ins". Rows with empty text are commands with no menu text.
    const Row rows[] = {
        {57600, "&Создать\tCtrl+N",               "Ctrl+N",      0, true,  true},
        {57601, "&Открыть...\tCtrl+O",            "Ctrl+O",      1, true,  true},
        {57602, "&Закрыть",                       "",           -1, false, true},
        {57603, "&Сохранить\tCtrl+S",             "Ctrl+S",      3, false, true},
        {57604, "&Сохранить как...",              "",           -1, false, true},
        {57606, "&Настройка принтера...",         "",           -1, true,  true},
        {57607, "&Печать...\tCtrl+P",             "Ctrl+P",      8, false, true},
        {57608, "",                               "",           -1, false, true},
        {57609, "&Предварительный просмотр",      "",           -1, false, true},
        {57616, "Последний документ",             "",           -1, false, false},
        {57617, "",                               "",           -1, false, false},
        {57618, "",                               "",           -1, false, false},
        {57619, "",                               "",           -1, false, false},
        {57664, "&О программе...",                "",           -1, true,  true},
        {57665, "&Выход",                         "",           -1, true,  true},
        {59392, "&Панель инструментов",           "",           -1, true,  true},
        {32773, "&Строка состояния",              "",           -1, true,  true},
        {32872, "&Список бланков",                "",           -1, true,  true},
        {32785, "&Добавить бланк\tCtrl + Insert", "Ctrl+Ins",    5, false, true},
        {32786, "&Удалить бланк\tCtrl+Delete",    "Ctrl+Del",    6, false, false},
        {32793, "&Проверить бланки\tF10",         "F10",         7, false, true},
        {32784, "&Предыдущий бланк\tPgUp",        "PgUp",       -1, false, true},
        {32783, "&Следующий бланк\tPgDn",         "PgDown",     -1, false, true},
        {32771, "Перенумеровать",                 "",           -1, false, true},
        {32788, "&Цвет внешней рамки",            "",           -1, true,  true},
        {32791, "&Цвет внутренней рамки",         "",           -1, true,  true},
        {32789, "&Формат файла",                  "",           -1, true,  true},
        {32772, "",                               "Return",     -1, false, true},
        {32777, "",                               "Tab",        -1, false, true},
        {32778, "",                               "Shift+Tab",  -1, false, true},
        {32781, "",                               "F6",         -1, true,  true},
    };
    // clang-format on
    ASSERT_EQ(Commands().size(), std::size(rows)) << "a command without a row";
    // SCOPED_TRACE tags each failure with the command id. An ASSERT inside the lambda leaves only
    // the lambda, so the second pass still runs.
    auto check = [&](bool withDocument) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.id);
            QAction* action = frame->GetAction(row.id);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(Text(action->text()), row.text);
            EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText),
                      QString::fromLatin1(row.key));
            EXPECT_EQ(ToolbarPlace(frame->GetToolBar(), action), row.toolbar);
            // The column is picked by the pass. For example, 57603 is expected off without a
            // document and on with one, and 32786 is off in both.
            EXPECT_EQ(action->isEnabled(), withDocument ? row.withDocument : row.withoutDocument)
                << (withDocument ? "with a document" : "without one");
        }
    };
    // The first pass needs enabling computed for the empty frame. The second pass has no such
    // call, so the enabling it checks is whatever NewDocument left in place.
    frame->UpdateCommandUI();
    check(false);
    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    check(true);

    // Prompts and tool tips come from the string table.
    EXPECT_EQ(Text(frame->GetAction(57600)->statusTip()), "Создание нового документа");
    // The tool tip is a separate string from the status tip of the same action, so both are
    // checked.
    EXPECT_EQ(Text(frame->GetAction(57600)->toolTip()), "Создать");
    EXPECT_EQ(Text(frame->GetAction(32791)->statusTip()), "Цвет внутренней рамки");
    // The string is compared whole, its newline-separated parts included.
    EXPECT_EQ(LoadString(129), "\nQZ\nQZ\n\n\nQuillet.Document\nQZ Document");
    EXPECT_EQ(LoadString(59396), "Проверяется файл...");
    EXPECT_EQ(DialogUnits(139), QSize(198, 103));
    EXPECT_EQ(DialogUnits(131), QSize(313, 179));

    // A recent file enables its entry, shown with its number.
    recentFiles.Add("/data/77010240-03-0056-0007--20260527.b2p");
    // The added path only reaches the menu after this update. Its entry 57616 turns on, and the
    // next entry stays off with a single recent file.
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->GetAction(57616)->isEnabled());
    EXPECT_FALSE(frame->GetAction(57617)->isEnabled());
    // The entry shows "&1 " before the full path.
    EXPECT_EQ(Text(frame->GetAction(57616)->text()),
              "&1 /data/77010240-03-0056-0007--20260527.b2p");
    // Closes the document this test opened.
    doc->OnCloseDocument();
}

// Top-level menu titles in menu-bar order.
std::vector<CString> MenuTitles(QMenuBar* bar) {
    std::vector<CString> titles;
    for (QAction* menu : bar->actions())
        titles.push_back(Text(menu->text()));
    return titles;
}

// Separators are recorded as 0 and visible items as their objectName read as a number. Hidden
// items are skipped, so the expected lists hold only what the operator sees.
std::vector<UINT> MenuItems(QMenuBar* bar, int menu) {
    std::vector<UINT> items;
    for (QAction* item : bar->actions().at(menu)->menu()->actions())
        if (item->isSeparator())
            items.push_back(0);
        else if (item->isVisible())
            items.push_back(item->objectName().toUInt());
    return items;
}

TEST_F(FrameTest, MenuSwitchesBetween128And129) {
    if (!StartFrame())
        return;
    QMenuBar* bar = frame->menuBar();
    // Without a document the bar uses menu 128: four menus, with the File items split by
    // separators shown as 0.
    EXPECT_EQ(frame->GetMenuId(), 128u);
    EXPECT_EQ(MenuTitles(bar), (std::vector<CString>{"&Файл", "&Вид", "&Опции", "&Справка"}));
    EXPECT_EQ(MenuItems(bar, 0), (std::vector<UINT>{57600, 57601, 0, 57606, 0, 57616, 0, 57665}));
    EXPECT_EQ(MenuItems(bar, 1), (std::vector<UINT>{59392, 32773, 32872}));
    EXPECT_EQ(MenuItems(bar, 2), (std::vector<UINT>{32788, 32791, 32789}));
    EXPECT_EQ(MenuItems(bar, 3), (std::vector<UINT>{57664}));

    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    // Opening a document switches to menu 129, which adds the «Правка» menu second and longer File
    // and form lists.
    EXPECT_EQ(frame->GetMenuId(), 129u);
    EXPECT_EQ(MenuTitles(bar),
              (std::vector<CString>{"&Файл", "&Правка", "&Вид", "&Опции", "&Справка"}));
    EXPECT_EQ(MenuItems(bar, 0), (std::vector<UINT>{57600, 57601, 57602, 57603, 57604, 0, 57607,
                                                    57609, 57606, 0, 57616, 0, 57665}));
    EXPECT_EQ(MenuItems(bar, 1), (std::vector<UINT>{32785, 32786, 32793, 32784, 32783, 32771}));

    // Closing the document through its command brings back the menu without editing.
    frame->OnCommand(ID_FILE_CLOSE);
    // Closing through ID_FILE_CLOSE clears the current document and restores the four-menu bar
    // 128.
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_EQ(frame->GetMenuId(), 128u);
    EXPECT_EQ(MenuTitles(bar).size(), 4u);
}

TEST_F(FrameTest, KeysReachTheirCommandsAndF6DoesNothing) {
    if (!StartFrame())
        return;
    // The frame must be shown and active so QTest key clicks reach its shortcuts; the ASSERT waits
    // for activation.
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // Without a document F6 changes nothing.
    QTest::keyClick(frame.get(), Qt::Key_F6);
    // F6 without a document neither creates one nor changes the menu.
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_EQ(frame->GetMenuId(), 128u);

    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    // Keys are sent from the form list so the commands are shown to work while it has focus.
    QWidget* focus = frame->GetFormList()->GetList();
    focus->setFocus();
    // Ctrl+Insert takes the package from one form to two and marks the document modified.
    QTest::keyClick(focus, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(doc->GetPackage().Size(), 2u) << "Ctrl+Insert adds a form";
    EXPECT_TRUE(doc->IsModified());
    // The flag is cleared so the F6 check below can show that F6 leaves it clear.
    doc->SetModifiedFlag(FALSE);
    CSheetValue* current = doc->GetCurrentSheet();
    // After F6 the package size, current form, modified flag and menu must all be unchanged.
    QTest::keyClick(focus, Qt::Key_F6);
    EXPECT_EQ(doc->GetPackage().Size(), 2u);
    EXPECT_EQ(doc->GetCurrentSheet(), current);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame->GetMenuId(), 129u);
    doc->OnCloseDocument();
}

// The keying form's fields in the view: image number, surname, a static field.
enum { ImageNumber, Surname, Static };

TEST_F(FrameTest, FieldKeysReachTheViewFromAnEditAndF6DoesNothingThere) {
    if (!StartFrame())
        return;
    // A 1200×900 active window gives the view room to lay out its field controls.
    ASSERT_TRUE(ShowActive(QSize(1200, 900)));
    ::StationTest::FrameDoc* doc = NewDocument("06");
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CQuilletView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    // The test needs at least three fields, since Static is index 2.
    ASSERT_GT(view->GetFieldCount(), Static);
    // Pending events are processed so the view's controls exist and are placed before focus moves.
    QCoreApplication::processEvents();

    CViewEdit* surname = view->GetEdit(Surname);
    ASSERT_NE(surname, nullptr);
    // OnNextField moves from the first field to Surname, which the ASSERT confirms before typing.
    view->OnNextField();
    ASSERT_EQ(view->GetCurrentField(), Surname);
    // Two characters are typed. The same text is checked after the key steps to prove no
    // navigation key was taken as text.
    QorTest::TypeText(surname, QString::fromUtf16(u"Ив"));
    // clang-format off
    struct Step { Qt::Key key; Qt::KeyboardModifiers modifiers; int field; };
    // Each step gives the key and the field expected after it. Tab and Return both move from
    // Surname to Static, Shift+Tab moves back, and F6 stays on Surname.
    const Step steps[] = {
        {Qt::Key_Tab,     Qt::NoModifier,    Static},
        {Qt::Key_Backtab, Qt::ShiftModifier, Surname},
        {Qt::Key_Return,  Qt::NoModifier,    Static},
        {Qt::Key_Backtab, Qt::ShiftModifier, Surname},
        {Qt::Key_F6,      Qt::NoModifier,    Surname},
    };
    // clang-format on
    for (const Step& step : steps) {
        // Keys go to whichever widget holds focus now, because focus follows the current field.
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(view->GetCurrentField(), step.field) << step.key;
    }
    EXPECT_EQ(surname->text(), QString::fromUtf16(u"Ив")) << "no key reached the edit as text";

    // Ctrl+Insert from the edit adds a form through the window's command; Delete is then on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
    // The form list's row count follows the package, two after the add.
    EXPECT_EQ(doc->GetPackage().Size(), 2u);
    EXPECT_EQ(frame->GetFormList()->GetRowCount(), 2);
    // Enabling is refreshed explicitly; with two forms the delete command is on.
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->GetAction(ID_DELETE_SHEET)->isEnabled());
    // PageUp makes form 0 current again, and its surname, typed before the add, shows in the edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(doc->GetCurrentSheet(), doc->GetPackage().Get(0).get());
    EXPECT_EQ(view->GetEdit(Surname)->text(), QString::fromUtf16(u"Ив"));
    // The flag is cleared so the close meets an unmodified document.
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
}

}  // namespace
}  // namespace CommandTest
