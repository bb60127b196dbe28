#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "CFormatDlg.h"
#include "CListDlg.h"
#include "CSheetValue.h"
#include "FrameFixture.h"
#include "NestedLoopNotifier.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "StationProfile.h"
#include "StationResources.h"

namespace FrameTest {
namespace {

using namespace StationResources;
using StationTest::FrameTest;
using StationTest::TestFrame;

CString Text(const QString& text) {
    return Station::FromQt(text);
}

TEST_F(FrameTest, ToolbarStatusLineAndTitle) {
    if (!StartFrame())
        return;
    QToolBar* toolBar = frame->GetToolBar();
    EXPECT_EQ(toolBar->objectName(), "59392");
    EXPECT_EQ(Text(toolBar->windowTitle()), "Панель инструментов");
    EXPECT_EQ(toolBar->iconSize(), QSize(32, 32));
    std::vector<CString> buttons;
    for (QAction* action : toolBar->actions())
        buttons.push_back(action->isSeparator() ? CString("|") : Text(action->iconText()));
    const std::vector<CString> expected = {"Создать",  "Открыть", "|",         "Сохранить", "|",
                                           "Добавить", "Удалить", "Проверить", "Печать"};
    EXPECT_EQ(buttons, expected);

    EXPECT_EQ(frame->statusBar()->objectName(), "59393");
    std::vector<CString> panes;
    for (QLabel* pane : frame->GetIndicators())
        panes.push_back(Text(pane->text()));
    EXPECT_EQ(panes, (std::vector<CString>{"CAP", "NUM", "SCRL"}));
    EXPECT_EQ(frame->GetStatusText(), "Готов");

    EXPECT_EQ(Text(frame->windowTitle()),
              "Редактор ручного ввода 2026 [1.0.0.1260 (1260) от 19.01.2026 10:59:42]");
    EXPECT_EQ(CMainFrame::FrameTitle(1),
              "Результаты итогового собеседования 2026 [1.0.0.1260 (1260) от 19.01.2026 10:59:42]");

    // The form list docks at the left, may move to the right only, and starts empty and off.
    CListDlg* list = frame->GetFormList();
    EXPECT_EQ(frame->dockWidgetArea(list), Qt::LeftDockWidgetArea);
    EXPECT_EQ(list->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_FALSE(list->GetList()->isEnabled());
    EXPECT_EQ(list->GetDockedSize(), DialogPixels(130));
}

TEST_F(FrameTest, StatusLineWentBlankOnceThePointerLeftACommand) {
    if (!StartFrame())
        return;
    QToolBar* toolBar = frame->findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    // What a toolbar button sends as the pointer enters and leaves it.
    QStatusTipEvent enter(toolBar->actions().front()->statusTip());
    QCoreApplication::sendEvent(toolBar, &enter);
    EXPECT_EQ(frame->GetStatusText(), Prompt(ID_FILE_NEW));
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(toolBar, &leave);
    EXPECT_EQ(frame->GetStatusText(), "Готов");
}

TEST_F(FrameTest, InterviewTitle) {
    if (!StartFrame(0, 1))
        return;
    EXPECT_EQ(Text(frame->windowTitle()),
              "Результаты итогового собеседования 2026 [1.0.0.1260 (1260) от 19.01.2026 10:59:42]");
}

// Forms with image numbers and names as the operator keyed them.
void Key(CSheetValue* form, const char* number, const char* surname, const char* name) {
    form->SetValueByDatabaseFieldCode(number, 1, 1);
    form->SetValueByDatabaseFieldCode(surname, 15, 1);
    form->SetValueByDatabaseFieldCode(name, 16, 1);
}

TEST_F(FrameTest, FormListRowsColumnsKeysAndSorting) {
    if (!StartFrame())
        return;
    CListDlg* list = frame->GetFormList();
    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    QTreeWidget* rows = list->GetList();
    EXPECT_TRUE(rows->isEnabled());
    ASSERT_EQ(rows->columnCount(), 4);
    EXPECT_EQ(Text(rows->headerItem()->text(0)), "Лист");
    EXPECT_EQ(Text(rows->headerItem()->text(1)), "Первые ФИО");
    EXPECT_EQ(rows->headerItem()->text(2), QString());
    EXPECT_EQ(rows->columnWidth(0), 60);
    EXPECT_EQ(rows->columnWidth(1), 100);
    // The header lines name the layout of the new package.
    EXPECT_NE(
        Text(qobject_cast<QLineEdit*>(list->GetDlgItem(CListDlg::IdSubject))->text()).Find("02"),
        -1);

    Key(doc->GetPackage().Get(0).get(), "9", "Петров", "Пётр");
    Key(doc->AddSheet(), "10", "Иванов", "Иван");
    Key(doc->AddSheet(), "2", "Сидорова", "Анна");
    list->FillList(doc->GetPackage());
    ASSERT_EQ(list->GetRowCount(), 3);
    // clang-format off
    struct Row { const char* number; const char* surname; };
    const Row filled[] = {{"009", "Петров"}, {"010", "Иванов"}, {"002", "Сидорова"}};
    // clang-format on
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list->GetRowText(row, 0), filled[row].number) << row;
        EXPECT_EQ(list->GetRowText(row, 1), filled[row].surname) << row;
        EXPECT_EQ(list->GetRowText(row, 2), "") << "the refill shows two columns";
    }
    EXPECT_EQ(list->GetSelectionMark(), 0);

    // A row added shows four columns and is selected.
    CSheetValue* added = doc->AddSheet();
    EXPECT_EQ(list->GetRowCount(), 4);
    EXPECT_EQ(list->GetSelectionMark(), 3);
    Key(added, "11", "Орлова", "Мария");
    list->UpdateRow(added);
    EXPECT_EQ(list->GetRowText(3, 0), "011");
    EXPECT_EQ(list->GetRowText(3, 1), "Орлова");

    // Image numbers sort as texts: "10" and "11" before "2" and "9".
    list->SortByColumn(0);
    std::vector<CString> numbers;
    for (int row = 0; row < list->GetRowCount(); ++row)
        numbers.push_back(list->GetRowText(row, 0));
    EXPECT_EQ(numbers, (std::vector<CString>{"010", "011", "002", "009"}));
    EXPECT_EQ(list->GetRowForm(list->GetSelectionMark()), added) << "the selection stays";
    list->SortByColumn(1);
    EXPECT_EQ(list->GetRowText(0, 1), "Иванов");
    EXPECT_EQ(list->GetRowText(3, 1), "Сидорова");

    // Keys move through the rows and show their forms; the commands page the same way.
    frame->show();
    rows->setFocus();
    rows->setCurrentItem(rows->topLevelItem(0));
    EXPECT_EQ(doc->GetCurrentSheet(), list->GetRowForm(0));
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(list->GetSelectionMark(), 1);
    EXPECT_EQ(doc->GetCurrentSheet(), list->GetRowForm(1));
    QTest::keyClick(rows, Qt::Key_End);
    EXPECT_EQ(doc->GetCurrentSheet(), list->GetRowForm(3));
    frame->OnCommand(ID_PREV_SHEET);
    EXPECT_EQ(list->GetSelectionMark(), 2);
    EXPECT_EQ(doc->GetCurrentSheet(), list->GetRowForm(2));
    frame->OnCommand(ID_NEXT_SHEET);
    frame->OnCommand(ID_NEXT_SHEET);
    EXPECT_EQ(list->GetSelectionMark(), 3) << "the last row stays the last";

    // A removed row gives its place to the next form, the last row's to the one before.
    CSheetValue* second = list->GetRowForm(1);
    list->DeleteRow(list->GetRowForm(3));
    EXPECT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(doc->GetCurrentSheet(), list->GetRowForm(2));
    list->DeleteRow(list->GetRowForm(0));
    EXPECT_EQ(doc->GetCurrentSheet(), second);

    doc->OnCloseDocument();
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_FALSE(rows->isEnabled());
}

TEST_F(FrameTest, DeleteDisabledAtOneFormAndNewAddDeleteUnderDisableNew) {
    if (!Start())
        return;
    for (const int disableNew : {0, 1}) {
        SCOPED_TRACE(disableNew);
        MakeFrame(disableNew);
        EXPECT_EQ(frame->IsCommandEnabled(ID_FILE_NEW), !disableNew);
        EXPECT_EQ(frame->GetAction(ID_FILE_NEW)->isEnabled(), !disableNew);
        // Adding and deleting forms wait for a package's view.
        for (const UINT id : {ID_ADD_SHEET, ID_DELETE_SHEET}) {
            EXPECT_FALSE(frame->IsCommandEnabled(id)) << id;
            EXPECT_FALSE(frame->GetAction(id)->isEnabled()) << id;
        }
        ::StationTest::FrameDoc* doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(frame->GetAction(ID_DELETE_SHEET)->isEnabled()) << "one form";
        doc->AddSheet();
        frame->UpdateCommandUI();
        EXPECT_EQ(frame->GetAction(ID_DELETE_SHEET)->isEnabled(), !disableNew) << "two forms";
        EXPECT_EQ(frame->GetAction(ID_ADD_SHEET)->isEnabled(), !disableNew);
        doc->OnCloseDocument();
    }
}

TEST_F(FrameTest, PrintPreviewHidesTheBarsAndBringsBackOnlyTheVisibleOnes) {
    if (!StartFrame())
        return;
    ASSERT_NE(NewDocument(), nullptr);
    frame->show();
    frame->OnCommand(ID_VIEW_STATUS_BAR);
    ASSERT_TRUE(frame->statusBar()->isHidden());
    ASSERT_EQ(frame->GetMenuId(), 129u);
    std::vector<bool> hiddenDuringPreview;
    UINT menuDuringPreview = 1;
    frame->previewAnswer = [&](QPrintPreviewDialog&) {
        for (QWidget* bar : frame->ControlBars())
            hiddenDuringPreview.push_back(bar->isHidden());
        menuDuringPreview = frame->GetMenuId();
        EXPECT_EQ(CChildFrame::GetBarMask() & 7u, 0b101u) << "toolbar and form list were shown";
        return QDialog::Accepted;
    };
    frame->OnCommand(ID_FILE_PRINT_PREVIEW);
    ASSERT_GE(hiddenDuringPreview.size(), 3u);
    for (const bool hidden : hiddenDuringPreview)
        EXPECT_TRUE(hidden);
    EXPECT_EQ(menuDuringPreview, 0u);
    EXPECT_FALSE(frame->GetToolBar()->isHidden());
    EXPECT_FALSE(frame->GetFormList()->isHidden());
    EXPECT_TRUE(frame->statusBar()->isHidden());
    EXPECT_EQ(frame->GetMenuId(), 129u);
    EXPECT_EQ(CChildFrame::GetBarMask(), 0u);
}

TEST_F(FrameTest, ChildFrameStaysMaximised) {
    if (!StartFrame())
        return;
    ASSERT_NE(NewDocument(), nullptr);
    frame->show();
    CChildFrame* child = frame->GetActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isMaximized());
    child->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(child->isMaximized());
}

// The close box hid the form and left the package open and modified, the form list on and
// nothing to bring the form back; it closes the package as File > Close does.
TEST_F(FrameTest, CloseBoxHidTheFormAndLeftThePackageOpen) {
    if (!StartFrame())
        return;
    CListDlg* list = frame->GetFormList();
    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    frame->show();
    doc->SetModifiedFlag();
    Platform::RecordingNotifier boxes;

    boxes.Answer(IDCANCEL);
    CChildFrame* child = frame->GetActiveChild();
    ASSERT_NE(child, nullptr);
    child->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Сохранить изменения в документе?");
    EXPECT_EQ(CQuilletDoc::GetCurrent(), doc) << "Cancel keeps the package";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame->GetActiveChild(), child);
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(child->GetView()->isVisible()) << "and shows its form";
    EXPECT_TRUE(list->GetList()->isEnabled());
    EXPECT_EQ(list->GetRowCount(), 1);

    boxes.Answer(IDNO);
    child->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_TRUE(documents->Documents().empty());
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_FALSE(list->GetList()->isEnabled());
    frame->UpdateCommandUI();
    EXPECT_EQ(frame->GetMenuId(), 128u);

    // An unchanged package closes without a question.
    ASSERT_NE(NewDocument(), nullptr);
    frame->GetActiveChild()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
}

// Ctrl+F4 did nothing, only Qt's own Ctrl+W closed the form window. As in any multiple-document
// window it closes the active child through the close box's close: the save question first, and
// one close at a time, from the form's fields and from the form list alike.
TEST_F(FrameTest, CtrlF4DidNotCloseTheFormWindow) {
    if (!StartFrame())
        return;
    ASSERT_TRUE(ShowActive(QSize(1200, 900)));
    const auto pressCtrlF4 = [this] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame.get(), Qt::Key_F4, Qt::ControlModifier);
    };
    pressCtrlF4();
    QCoreApplication::processEvents();
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr) << "without a package nothing happens";

    ::StationTest::FrameDoc* doc = NewDocument("06");
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CQuilletView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    view->OnNextField();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_TRUE(view->isAncestorOf(QApplication::focusWidget())) << "a field has the focus";
    doc->SetModifiedFlag();
    Platform::NestedLoopNotifier boxes;
    boxes.Answer(IDCANCEL);
    pressCtrlF4();
    pressCtrlF4();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "one question for two presses";
    EXPECT_EQ(boxes.Boxes()[0].text, "Сохранить изменения в документе?");
    EXPECT_EQ(CQuilletDoc::GetCurrent(), doc) << "Cancel keeps the package";
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);

    boxes.Answer(IDNO);
    frame->GetFormList()->GetList()->setFocus();
    pressCtrlF4();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_TRUE(documents->Documents().empty());
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
}

// The form window's own menu named "Ctrl+W" for its Close, a key no multiple-document window
// names, and not Ctrl+F4, which closes it.
TEST_F(FrameTest, FormWindowMenuNamedCtrlWForCloseNotCtrlF4) {
    if (!StartFrame())
        return;
    ASSERT_TRUE(ShowActive(QSize(1200, 900)));
    ASSERT_NE(NewDocument("06"), nullptr);
    ASSERT_NE(frame->GetActiveChild(), nullptr);
    QMenu* menu = frame->GetActiveChild()->systemMenu();
    ASSERT_NE(menu, nullptr);
    QAction* close = menu->actions().isEmpty() ? nullptr : menu->actions().last();
    ASSERT_NE(close, nullptr);
    // The line as the menu draws it: the command, a tab and the key.
    struct MenuLine : QMenu {
        QString Of(const QAction* action) {
            QStyleOptionMenuItem line;
            initStyleOption(&line, action);
            return line.text;
        }
    } lines;
    const QString shown = lines.Of(close);
    EXPECT_EQ(shown.section(QLatin1Char('\t'), 1).toStdString(), "Ctrl+F4") << shown.toStdString();

    // The menu's Close closes the package as the key does.
    close->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
}

// What the operator does after a close box's click, before the station has run its events again.
enum class Then { MainWindow, FileClose, Open, New };

// clang-format off
struct CloseAfterCloseBoxCase {
    Then then;
    bool modified;
    int answer;  // to the one save question of a modified package
};
const CloseAfterCloseBoxCase kClosesAfterCloseBox[] = {
    {Then::MainWindow, true,  IDYES}, {Then::MainWindow, true,  IDNO}, {Then::MainWindow, true,  IDCANCEL},
    {Then::FileClose,  true,  IDYES}, {Then::FileClose,  true,  IDNO}, {Then::FileClose,  true,  IDCANCEL},
    {Then::Open,       true,  IDYES}, {Then::Open,       true,  IDNO}, {Then::Open,       true,  IDCANCEL},
    {Then::New,        true,  IDYES}, {Then::New,        true,  IDNO}, {Then::New,        true,  IDCANCEL},
    {Then::MainWindow, false, 0},     {Then::FileClose,  false, 0},    {Then::Open,       false, 0},
};
// clang-format on

// The close box's close is posted; a close of the main window, File > Close, Open or New before it
// ran asked to save, the posted close ran inside that question (a box runs the event loop) and
// asked a second one, No there closed the package, and the first caller then closed the deleted
// package. One close at a time: the posted close does nothing while another close asks, so the
// operator answers one question and the package closes once, or stays on Cancel.
TEST_F(FrameTest, CloseBoxThenAnotherCloseClosedTheDeletedPackage) {
    if (!StartFrame())
        return;
    for (const CloseAfterCloseBoxCase& c : kClosesAfterCloseBox) {
        SCOPED_TRACE(testing::Message() << int(c.then) << " " << c.modified << " " << c.answer);
        MakeFrame();
        frame->show();
        ::StationTest::FrameDoc* doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        const CString path = dir.Text(doc->GetTitle() + ".b2p");
        CString error;
        ASSERT_TRUE(doc->SaveToFile(path, &error)) << error.GetString();
        doc->SetModifiedFlag(c.modified);
        Platform::NestedLoopNotifier boxes;
        boxes.Answer(c.answer);

        frame->GetActiveChild()->close();
        switch (c.then) {
            case Then::MainWindow:
                frame->close();
                break;
            case Then::FileClose:
                frame->OnCommand(ID_FILE_CLOSE);
                break;
            case Then::Open:
                documents->OpenDocumentFile(path);
                break;
            case Then::New:
                documents->OpenNewDocument();
                break;
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.Boxes().size(), c.modified ? 1u : 0u);
        EXPECT_LE(boxes.MostOpen(), 1);
        if (c.answer == IDCANCEL) {
            EXPECT_EQ(CQuilletDoc::GetCurrent(), doc);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_TRUE(frame->isVisible());
            ASSERT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
            // The click was dropped, not left pending: the close box asks again.
            boxes.Answer(IDNO);
            frame->GetActiveChild()->close();
            QCoreApplication::processEvents();
            EXPECT_EQ(boxes.Boxes().size(), 2u);
            EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
            EXPECT_TRUE(documents->Documents().empty());
            continue;
        }
        // The package closed once; Open and New put one package in its place.
        const bool opens = c.then == Then::Open || c.then == Then::New;
        ASSERT_EQ(documents->Documents().size(), opens ? 1u : 0u);
        EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), opens ? 1 : 0);
        EXPECT_EQ(frame->isVisible(), c.then != Then::MainWindow);
        if (opens) {
            CQuilletDoc* current = CQuilletDoc::GetCurrent();
            ASSERT_EQ(current, *documents->Documents().begin());
            EXPECT_FALSE(current->IsModified());
            EXPECT_EQ(current->GetPathName(), c.then == Then::Open ? path : CString());
        } else {
            EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
        }
    }
}

// File > Close, whose save question ran the event loop, closed its package again when the package
// had been closed inside the question; it acts only on a package that is still current.
TEST_F(FrameTest, CloseActedOnAPackageClosedWhileItsQuestionWasUp) {
    if (!StartFrame())
        return;
    for (const int answer : {IDYES, IDNO, IDCANCEL}) {
        SCOPED_TRACE(answer);
        ::StationTest::FrameDoc* doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        const CString path = dir.Text(doc->GetTitle() + ".b2p");
        CString error;
        ASSERT_TRUE(doc->SaveToFile(path, &error)) << error.GetString();
        doc->SetModifiedFlag();
        Platform::NestedLoopNotifier boxes;
        boxes.Answer(answer);
        QTimer::singleShot(0, frame.get(), [doc] { doc->OnCloseDocument(); });
        frame->OnCommand(ID_FILE_CLOSE);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
        EXPECT_TRUE(documents->Documents().empty());
        EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    }
}

// The close box's click came while the station was busy with a check that then showed its box:
// the posted close ran inside that box and asked to save on top of it. A click that finds a box
// or dialog up is dropped.
TEST_F(FrameTest, CloseBoxAskedToSaveOnTopOfAnotherBox) {
    if (!StartFrame())
        return;
    frame->show();
    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();
    Platform::NestedLoopNotifier boxes(true);
    // A save question asked on top, were there one, is answered No.
    boxes.Answer(IDOK);
    boxes.Answer(IDNO);
    frame->GetActiveChild()->close();
    frame->OnCommand(ID_CHECK);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Сохраните файл перед проверкой.");
    EXPECT_EQ(boxes.MostOpen(), 1);
    EXPECT_EQ(CQuilletDoc::GetCurrent(), doc);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
}

// A close box's click, or the main window's close, that came with F10 before the station ran its
// events again ran inside the check: the progress window lets posted events through, and the
// package, its frame and the progress window were deleted under the check. The package stays open
// while it is checked; the click is dropped, and a later close still closes it.
TEST_F(FrameTest, CloseDuringACheckDeletedThePackageUnderIt) {
    if (!StartFrame())
        return;
    struct OwnProgress {
        OwnProgress() { ::StationTest::FrameDoc::OwnProgress = true; }
        ~OwnProgress() { ::StationTest::FrameDoc::OwnProgress = false; }
    } ownProgress;
    for (const bool mainWindow : {false, true}) {
        SCOPED_TRACE(mainWindow);
        MakeFrame();
        frame->show();
        ::StationTest::FrameDoc* doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        CString error;
        ASSERT_TRUE(doc->SaveToFile(dir.Text(doc->GetTitle() + ".b2p"), &error))
            << error.GetString();
        Platform::NestedLoopNotifier boxes(true);
        if (mainWindow)
            QTimer::singleShot(0, frame.get(), [this] { frame->close(); });
        else
            frame->GetActiveChild()->close();
        frame->OnCommand(ID_CHECK);
        QCoreApplication::processEvents();
        EXPECT_EQ(CQuilletDoc::GetCurrent(), doc);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(Text(frame->statusBar()->currentMessage()), "Готов");
        frame->GetActiveChild()->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
        EXPECT_TRUE(documents->Documents().empty());
    }
}

// The form view's commands looked enabled with no package open and did nothing; with no view to
// answer them they are off, and a package's view turns them on.
TEST_F(FrameTest, ViewCommandsLookedEnabledWithNoPackageOpen) {
    if (!StartFrame())
        return;
    auto viewCommands = [] {
        std::vector<UINT> ids;
        for (const Command& command : Commands())
            if (command.handler == Handler::View)
                ids.push_back(command.id);
        return ids;
    };
    ASSERT_EQ(viewCommands().size(), 10u);
    frame->UpdateCommandUI();
    for (const UINT id : viewCommands()) {
        EXPECT_FALSE(frame->IsCommandEnabled(id)) << id;
        EXPECT_FALSE(frame->GetAction(id)->isEnabled()) << id;
    }
    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->AddSheet();
    frame->UpdateCommandUI();
    for (const UINT id : viewCommands())
        EXPECT_TRUE(frame->GetAction(id)->isEnabled()) << id;
    doc->OnCloseDocument();
    frame->UpdateCommandUI();
    for (const UINT id : {ID_ADD_SHEET, ID_DELETE_SHEET})
        EXPECT_FALSE(frame->GetAction(id)->isEnabled()) << id;
}

TEST_F(FrameTest, FormatApplyWritesTheProfileAndTheDocument) {
    if (!StartFrame())
        return;
    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    frame->formatAnswer = [](CFormatDlg& dialog) {
        auto* type = qobject_cast<QComboBox*>(dialog.GetDlgItem(CFormatDlg::IdFileType));
        auto* delimiter = qobject_cast<QComboBox*>(dialog.GetDlgItem(CFormatDlg::IdDelimiter));
        EXPECT_EQ(type->count(), 2);
        EXPECT_EQ(type->currentText(), "CSV");
        EXPECT_EQ(delimiter->currentText(), ";");
        delimiter->setCurrentIndex(1);
        qobject_cast<QCheckBox*>(dialog.GetDlgItem(CFormatDlg::IdHeader))->setChecked(true);
        dialog.OnOK();
        return dialog.result();
    };
    frame->OnCommand(ID_FORMAT);
    const StationProfile::Values profile = StationProfile::Read();
    EXPECT_EQ(profile.fileSpacer, '#');
    EXPECT_EQ(profile.saveHeader, 1);
    EXPECT_EQ(profile.fileType, 0);

    // XML hides what belongs to CSV.
    CFormatDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(qobject_cast<QComboBox*>(dialog.GetDlgItem(CFormatDlg::IdDelimiter))->currentText(),
              "#");
    qobject_cast<QComboBox*>(dialog.GetDlgItem(CFormatDlg::IdFileType))->setCurrentIndex(1);
    EXPECT_TRUE(dialog.GetDlgItem(CFormatDlg::IdDelimiter)->isHidden());
    EXPECT_TRUE(dialog.GetDlgItem(CFormatDlg::IdHeader)->isHidden());
    dialog.OnOK();
    EXPECT_EQ(StationProfile::Read().fileType, 1);
}

// Cancel stored nothing, though the file type and delimiter chosen are kept however the dialog
// closes; only the header switch and the current package wait for "Применить".
TEST_F(FrameTest, FormatCancelStoredNothing) {
    if (!StartFrame())
        return;
    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    const char delimiter = doc->GetPackage().GetDelimeter();
    const int header = doc->GetPackage().GetIsSaveHeader();
    frame->formatAnswer = [](CFormatDlg& dialog) {
        qobject_cast<QComboBox*>(dialog.GetDlgItem(CFormatDlg::IdDelimiter))->setCurrentIndex(1);
        qobject_cast<QComboBox*>(dialog.GetDlgItem(CFormatDlg::IdFileType))->setCurrentIndex(1);
        qobject_cast<QCheckBox*>(dialog.GetDlgItem(CFormatDlg::IdHeader))->setChecked(true);
        dialog.OnCancel();
        return dialog.result();
    };
    frame->OnCommand(ID_FORMAT);
    EXPECT_EQ(frame->dialogs, 1);
    EXPECT_EQ(Profile::GetProfileInt("Settings", "FileType", -5), 1u);
    EXPECT_EQ(Profile::GetProfileInt("Settings", "FileSpacer", -5), UINT('#'));
    EXPECT_EQ(Profile::GetProfileInt("Settings", "SaveHeader", -5), 0u);
    EXPECT_EQ(doc->GetPackage().GetDelimeter(), delimiter);
    EXPECT_EQ(doc->GetPackage().GetIsSaveHeader(), header);

    // Escape and the close box end the dialog the way Cancel does.
    CFormatDlg dialog;
    dialog.OnInitDialog();
    qobject_cast<QComboBox*>(dialog.GetDlgItem(CFormatDlg::IdFileType))->setCurrentIndex(0);
    dialog.reject();
    EXPECT_EQ(Profile::GetProfileInt("Settings", "FileType", -5), 0u);
}

TEST_F(FrameTest, ColourDialogsOpenOnTheDocumentDefaultsAndApplyTheChoice) {
    if (!StartFrame())
        return;
    ::StationTest::FrameDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    // clang-format off
    struct Case { UINT id; COLORREF initial; const char* entry; QColor chosen; };
    const Case cases[] = {
        {ID_OUTER_COLOR, 0x7F0000, "OuterColor", QColor(0x10, 0x20, 0x30)},
        {ID_INNER_COLOR, 127,      "InnerColor", QColor(0x40, 0x50, 0x60)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QColor shown;
        frame->colorAnswer = [&](QColorDialog& dialog) {
            shown = dialog.currentColor();
            dialog.setCurrentColor(c.chosen);
            return int(QDialog::Accepted);
        };
        frame->OnCommand(c.id);
        EXPECT_EQ(shown, StationProfile::ToQColor(c.initial));
        EXPECT_EQ(Profile::GetProfileInt("Settings", c.entry, 0),
                  StationProfile::FromQColor(c.chosen));
        const QPen& pen = c.id == ID_OUTER_COLOR ? doc->GetOuterPen() : doc->GetInnerPen();
        EXPECT_EQ(pen.color(), c.chosen);
        // Cancel changes nothing.
        frame->colorAnswer = [](QColorDialog& dialog) {
            dialog.setCurrentColor(Qt::red);
            return int(QDialog::Rejected);
        };
        frame->OnCommand(c.id);
        EXPECT_EQ(Profile::GetProfileInt("Settings", c.entry, 0),
                  StationProfile::FromQColor(c.chosen));
    }
}

TEST_F(FrameTest, AboutShowsTheVersionResource) {
    if (!StartFrame())
        return;
    CAboutDlg about;
    EXPECT_EQ(Text(about.findChild<QLabel*>("program")->text()), "Quillet, версия 14.2.140.1");
    EXPECT_EQ(Text(about.findChild<QLabel*>("version")->text()), "Версия продукта 14.0.0.0");
    EXPECT_EQ(Text(about.findChild<QPushButton*>("2")->text()), "Закрыть");
    frame->OnCommand(ID_APP_ABOUT);
    EXPECT_EQ(frame->dialogs, 1);
}

TEST_F(FrameTest, FormListBarLayoutFollowsTheRequest) {
    if (!StartFrame())
        return;
    CListDlg* bar = frame->GetFormList();
    const QSize dialog = DialogPixels(130);
    using B = CResizableDlgBar;
    // clang-format off
    struct Case { int length; DWORD mode; QSize size; QSize docked; };
    const Case cases[] = {
        {0,   B::LM_HORZDOCK | B::LM_STRETCH | B::LM_HORZ, {32767, dialog.height()}, dialog},
        {0,   B::LM_VERTDOCK | B::LM_STRETCH,              {dialog.width(), 32767},  dialog},
        {0,   B::LM_VERTDOCK,                              dialog,                   dialog},
        {0,   B::LM_MRUWIDTH,                              dialog,                   dialog},
        {400, B::LM_LENGTHY,                               {dialog.width(), 400},    {dialog.width(), 400}},
        {250, 0,                                           {250, 400},               {250, 400}},
        {0,   B::LM_VERTDOCK,                              {250, 400},               {250, 400}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(bar->CalcDynamicLayout(c.length, c.mode), c.size);
        EXPECT_EQ(bar->GetDockedSize(), c.docked);
    }
}

}  // namespace
}  // namespace FrameTest
