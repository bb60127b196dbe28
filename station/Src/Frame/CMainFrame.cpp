/*
 * Builds the station's main window and carries every command from its menu item, button or key to
 * the code that answers it. OnCreate makes the document area, the shared high-resolution printer,
 * one action per entry of the command table, the toolbar, the status panes and the dockable form
 * list, then shows the first menu. A triggered action calls OnCommand, which checks
 * IsCommandEnabled and sends the command by its handler kind to the active view, the current
 * document, the frame itself or the application's handler, with the frame as fallback.
 * UpdateCommandUI runs after each command, when a menu opens and whenever the event loop is about
 * to wait; it switches the menu, enables the actions and refreshes check marks, recent-file
 * entries and the caption. Modal dialogs go through virtual Run methods, and an application-wide
 * event filter lets the window's shortcuts win over the focused control.
 */
#include "CMainFrame.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QColorDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

#include "CChildFrame.h"
#include "CFormatDlg.h"
#include "CListDlg.h"
#include "CQuilletDoc.h"
#include "CQuilletView.h"
#include "CRecentFileList.h"
#include "CSheetValueArray.h"
#include "QorEdition.h"
#include "StationProfile.h"
#include "StationResources.h"
#include "StationText.h"

using namespace StationResources;

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {}

CMainFrame::~CMainFrame() = default;

// The resource id only becomes the object name; the shown OnCreate always returns 0, so LoadFrame
// answers TRUE.
BOOL CMainFrame::LoadFrame(UINT resourceId) {
    setObjectName(QString::number(resourceId));
    return OnCreate() == 0 ? TRUE : FALSE;
}

CString CMainFrame::FrameTitle(int interview) {
    CString title;
    // The leading name depends only on whether interview is nonzero; the rest of the caption is
    // fixed build numbering and the edition's build date.
    title.Format("%s %d [%d.%d.%d.%d (%d) от %s]",
                 interview ? "Результаты итогового собеседования" : "Редактор ручного ввода", 2026,
                 1, 0, 0, 1260, 1260, QorEdition::BuildDate);
    return title;
}

int CMainFrame::OnCreate() {
    setWindowIcon(Icon(IDR_MAINFRAME));
    m_area = new QMdiArea(this);
    m_area->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_area);
    // The form's drawing sizes its pens and margins in the pixels of a printer of several hundred
    // dots per inch: print and preview at the device's own resolution, never the screen's.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);

    // The actions must exist before the toolbar and the menu are built, since both take their
    // entries through GetAction.
    CreateActions();

    m_toolBar = new QToolBar(Station::ToQt("Панель инструментов"), this);
    m_toolBar->setObjectName(QString::number(AFX_IDW_TOOLBAR));
    m_toolBar->setIconSize(QSize(ToolbarImageSize, ToolbarImageSize));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A zero in the toolbar list stands for a separator, not a command.
    for (const UINT id : ToolbarButtons()) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(GetAction(id));
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    statusBar()->setObjectName(QString::number(AFX_IDW_STATUS_BAR));
    // Each pane's object name is its string id, so the panes can be found by id; the message pane
    // is the status bar's own.
    for (const UINT id : {59137u, 59138u, 59139u}) {
        auto* pane = new QLabel(Station::ToQt(LoadString(id)), statusBar());
        pane->setObjectName(QString::number(id));
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // Qt reports no lock key state: the indicators stand greyed.
        pane->setEnabled(false);
        statusBar()->addPermanentWidget(pane);
        m_indicators.push_back(pane);
    }
    SetStatusText(LoadString(57346));

    // The list docks only at the left or right side and may be closed, which is why ID_VIEW_LIST
    // toggles its visibility and UpdateCommandUI checks the item by it.
    m_formList = new CListDlg(this);
    m_formList->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_formList->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                            QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::LeftDockWidgetArea, m_formList);

    // Whichever way a package's window comes or goes, the caption names the one left active.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { UpdateFrameTitle(); });
    // No subwindow has been activated yet, so the caption is set once here; later changes come
    // from the activation signal and UpdateCommandUI.
    UpdateFrameTitle();
    resize(1024, 768);
    // ShowMenu sets m_nMenu nonzero, which turns on the menu switching in UpdateCommandUI; the
    // call that follows depends on the toolbar and the form list already existing.
    ShowMenu(IDR_MAINFRAME);
    UpdateCommandUI();
    // The filter is installed on the application, so eventFilter sees key overrides for every
    // widget, including those of dialogs; the filter itself keeps to this window.
    QCoreApplication::instance()->installEventFilter(this);
    // As the framework does between messages: the commands follow the program's state.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { UpdateCommandUI(); });
    return 0;
}

// Each table entry becomes one action owned by the frame and kept in m_actions under its id, which
// also becomes its object name.
void CMainFrame::CreateActions() {
    for (const Command& command : Commands()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::number(command.id));
        action->setText(Station::ToQt(command.menuText));
        const UINT toolbarId = command.id;
        // Only commands with toolbar text get an icon and icon text; the others appear in menus by
        // their menu text alone.
        if (const CString text = ToolbarText(toolbarId); !text.IsEmpty()) {
            action->setIconText(Station::ToQt(text));
            action->setIcon(CommandIcon(toolbarId));
        }
        if (!command.key.isEmpty()) {
            QList<QKeySequence> keys = {command.key};
            // The Enter command takes the keypad Enter as well, and the previous-field command
            // Shift with Backtab, since Qt reports Shift+Tab as Backtab.
            if (command.id == ID_ENTER_KEY)
                keys.append(QKeySequence(Qt::Key_Enter));
            if (command.id == ID_PREV_FIELD)
                keys.append(QKeySequence(Qt::SHIFT | Qt::Key_Backtab));
            action->setShortcuts(keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // All four recent-file entries share the first entry's prompt and tooltip, e.g.
        // ID_FILE_MRU_FILE3 shows the prompt of ID_FILE_MRU_FILE1.
        const UINT promptId = command.id >= ID_FILE_MRU_FILE1 && command.id <= ID_FILE_MRU_FILE4
                                  ? UINT(ID_FILE_MRU_FILE1)
                                  : command.id;
        action->setStatusTip(Station::ToQt(Prompt(promptId)));
        if (const CString tip = ToolTip(promptId); !tip.IsEmpty())
            action->setToolTip(Station::ToQt(tip));
        action->setCheckable(command.checkable);
        const UINT id = command.id;
        // The id is captured by value, so each action sends its own command whatever the loop does
        // afterwards.
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // Every key works from anywhere in the window, menu shown or not. The field keys the
        // view binds in its own window, so that they reach it from inside a field's control.
        if (id != ID_ENTER_KEY && id != ID_NEXT_FIELD && id != ID_PREV_FIELD)
            addAction(action);
        m_actions[command.id] = action;
    }
    // As in any multiple-document window, Ctrl+F4 closes the active child the way its close box
    // does: the save question, one close at a time.
    auto* closeChild = new QAction(this);
    closeChild->setObjectName(QStringLiteral("closeChild"));
    closeChild->setShortcut(CChildFrame::CloseKey());
    closeChild->setShortcutContext(Qt::WindowShortcut);
    connect(closeChild, &QAction::triggered, this, [this] {
        if (CChildFrame* child = GetActiveChild())
            child->close();
    });
    addAction(closeChild);
}

// Null for an id outside the command table; UpdateCommandUI, ShowMenu and UpdateRecentEntries use
// the result without a check, so the ids they pass must be in the table.
QAction* CMainFrame::GetAction(UINT id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

CChildFrame* CMainFrame::GetActiveChild() const {
    if (!m_area)
        return nullptr;
    // A subwindow that is not a CChildFrame yields null here; without an active one the first
    // subwindow in the list is taken.
    auto* child = dynamic_cast<CChildFrame*>(m_area->activeSubWindow());
    if (!child && !m_area->subWindowList().isEmpty())
        child = dynamic_cast<CChildFrame*>(m_area->subWindowList().front());
    return child;
}

QWidget* CMainFrame::GetActiveView() const {
    const CChildFrame* child = GetActiveChild();
    return child ? child->GetView() : nullptr;
}

CQuilletDoc* CMainFrame::GetActiveDocument() const {
    const auto* view = dynamic_cast<const CQuilletView*>(GetActiveView());
    return view ? view->GetDocument() : nullptr;
}

void CMainFrame::UpdateFrameTitle() {
    CString title = FrameTitle(m_nInterview);
    if (const CQuilletDoc* document = GetActiveDocument())
        title += " - [" + document->GetTitle() + "]";
    const QString caption = Station::ToQt(title);
    // UpdateCommandUI calls this on every idle pass, so the caption is set only when its text
    // really changes.
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

std::vector<QWidget*> CMainFrame::ControlBars() const {
    // The form list is placed third by hand and skipped in the scan below, so it appears only
    // once.
    std::vector<QWidget*> bars = {m_toolBar, statusBar(), m_formList};
    for (QDockWidget* dock : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (dock != m_formList)
            bars.push_back(dock);
    return bars;
}

// FALSE for an id outside the command table.
BOOL CMainFrame::IsCommandEnabled(UINT id) const {
    const Command* command = FindCommand(id);
    if (!command)
        return FALSE;
    // What the form view answers has no one to answer it without a view.
    if (command->handler == Handler::View && !GetActiveView())
        return FALSE;
    // Enabling follows the current document, not the active child's; the two are looked up
    // separately.
    CQuilletDoc* document = CQuilletDoc::GetCurrent();
    switch (command->enabling) {
        case Enabling::Always:
        case Enabling::Nothing:
            return TRUE;
        case Enabling::WithDocument:
            return document != nullptr;
        case Enabling::WithView:
            return document != nullptr && GetActiveView() != nullptr;
        case Enabling::NewAllowed:
            return m_nDisableNew == 0;
        case Enabling::DeleteAllowed:
            // A package must keep at least one form: with one form Delete is off, with two it is
            // on, and either way it is off while new forms are disabled.
            return m_nDisableNew == 0 && document && document->GetPackage().Size() >= 2;
        case Enabling::WithRecentEntry:
            // The entry's offset from the first recent-file id must fall inside the list: with two
            // paths, ID_FILE_MRU_FILE2 (offset 1) is enabled and ID_FILE_MRU_FILE3 (offset 2) is
            // not.
            return m_recentFiles &&
                   int(id - ID_FILE_MRU_FILE1) < int(m_recentFiles->Paths().size());
    }
    return FALSE;
}

void CMainFrame::UpdateCommandUI() {
    // While the menu is taken away (m_nMenu is 0) it stays away; otherwise the document menu
    // replaces the main one as a document appears, and the reverse.
    if (m_nMenu != 0) {
        const UINT wanted = CQuilletDoc::GetCurrent() ? UINT(IDR_QUILLETTYPE) : UINT(IDR_MAINFRAME);
        if (wanted != m_nMenu)
            ShowMenu(wanted);
    }
    for (const auto& [id, action] : m_actions)
        action->setEnabled(IsCommandEnabled(id));
    GetAction(ID_VIEW_TOOLBAR)->setChecked(m_toolBar && !m_toolBar->isHidden());
    GetAction(ID_VIEW_STATUS_BAR)->setChecked(!statusBar()->isHidden());
    GetAction(ID_VIEW_LIST)->setChecked(m_formList && !m_formList->isHidden());
    UpdateRecentEntries();
    // Save As names the package anew.
    UpdateFrameTitle();
}

// Entries are labelled "&1 path", "&2 path" and so on, the ampersand marking the digit as the
// mnemonic.
void CMainFrame::UpdateRecentEntries() {
    const size_t entries = m_recentFiles ? m_recentFiles->Paths().size() : 0;
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id) {
        QAction* action = GetAction(id);
        const size_t entry = id - ID_FILE_MRU_FILE1;
        if (entry < entries) {
            CString text;
            text.Format("&%d %s", int(entry + 1), m_recentFiles->Paths()[entry].GetString());
            action->setText(Station::ToQt(text));
        } else {
            // With no path in the list, the first entry keeps the command's own menu text and
            // stays visible, but IsCommandEnabled keeps it disabled because offset 0 is not below
            // 0.
            action->setText(entry == 0 ? Station::ToQt(FindCommand(id)->menuText) : QString());
        }
        // The first entry stands for the list; the others show only while they hold a path.
        action->setVisible(entry == 0 || entry < entries);
    }
}

// Clears the whole bar and rebuilds it from the menu table; the same action objects appear in the
// menus, the toolbar and the window's shortcuts.
void CMainFrame::ShowMenu(UINT id) {
    QMenuBar* bar = menuBar();
    bar->clear();
    for (const Menu& menu : MenuBar(id)) {
        QMenu* popup = bar->addMenu(Station::ToQt(menu.title));
        for (const UINT item : menu.items) {
            if (item == 0) {
                popup->addSeparator();
                continue;
            }
            popup->addAction(GetAction(item));
            // Listing the first recent-file command brings in the other three after it, so the
            // table names only the first.
            if (item == ID_FILE_MRU_FILE1)
                for (UINT more = item + 1; more <= ID_FILE_MRU_FILE4; ++more)
                    popup->addAction(GetAction(more));
        }
        // Enabling is refreshed the moment a menu opens, not only on idle passes.
        connect(popup, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
    }
    bar->show();
    m_nMenu = id;
}

// With m_nMenu at 0 UpdateCommandUI no longer restores a menu; only a later ShowMenu brings one
// back.
void CMainFrame::RemoveMenu() {
    menuBar()->clear();
    menuBar()->hide();
    m_nMenu = 0;
}

// Direct callers pass through the same enabling check as menu items and keys; a disabled or
// unknown command does nothing.
void CMainFrame::OnCommand(UINT id) {
    const Command* command = FindCommand(id);
    if (!command || !IsCommandEnabled(id))
        return;
    switch (command->handler) {
        case Handler::View:
            RunViewCommand(id);
            break;
        case Handler::Document:
            RunDocumentCommand(id);
            break;
        case Handler::MainFrame:
        case Handler::ChildFrame:
            RunFrameCommand(id);
            break;
        case Handler::Application:
            // An absent handler, or one returning FALSE, lets the frame handle the command itself,
            // e.g. ID_APP_EXIT closes the window.
            if (!m_applicationHandler || !m_applicationHandler(id))
                RunFrameCommand(id);
            break;
        case Handler::None:
            break;
    }
    // The UI is refreshed at once, so a command that opens or closes a document changes the menu
    // and caption without waiting for idle.
    UpdateCommandUI();
}

void CMainFrame::RunDocumentCommand(UINT id) {
    // Ids not listed in the switch are ignored, as is any command while no document is current.
    CQuilletDoc* document = CQuilletDoc::GetCurrent();
    if (!document)
        return;
    switch (id) {
        case ID_FILE_CLOSE:
            document->SaveAndClose();
            break;
        case ID_FILE_SAVE:
            document->OnFileSave();
            break;
        case ID_FILE_SAVE_AS:
            document->OnFileSaveAs();
            break;
        case ID_CHECK:
            document->OnCheck();
            break;
        case ID_RENUMBER:
            document->OnRenumber();
            break;
        default:
            break;
    }
}

// The commands the form view answers; they are enabled only while a view is active.
void CMainFrame::RunViewCommand(UINT id) {
    // The print commands sit here because the table gives them to the view: they are enabled only
    // with a view, though the frame does the work.
    auto* view = dynamic_cast<CQuilletView*>(GetActiveView());
    if (!view)
        return;
    switch (id) {
        case ID_NEXT_SHEET:
            view->OnNextSheet();
            break;
        case ID_PREV_SHEET:
            view->OnPrevSheet();
            break;
        case ID_ADD_SHEET:
            view->OnAddSheet();
            break;
        case ID_DELETE_SHEET:
            view->OnDeleteSheet();
            break;
        case ID_NEXT_FIELD:
            view->OnNextField();
            break;
        case ID_PREV_FIELD:
            view->OnPrevField();
            break;
        case ID_ENTER_KEY:
            view->OnEnterKey();
            break;
        case ID_FILE_PRINT:
            OnFilePrint(FALSE);
            break;
        case ID_FILE_PRINT_DIRECT:
            OnFilePrint(TRUE);
            break;
        case ID_FILE_PRINT_PREVIEW:
            OnFilePrintPreview();
            break;
        default:
            break;
    }
}

void CMainFrame::RunFrameCommand(UINT id) {
    switch (id) {
        case ID_VIEW_TOOLBAR:
            // Each toggle shows a hidden bar and hides a shown one; UpdateCommandUI then sets the
            // check mark from the new state.
            m_toolBar->setVisible(m_toolBar->isHidden());
            break;
        case ID_VIEW_STATUS_BAR:
            statusBar()->setVisible(statusBar()->isHidden());
            break;
        case ID_VIEW_LIST:
            m_formList->setVisible(m_formList->isHidden());
            break;
        case ID_OUTER_COLOR:
            OnOuterColor();
            break;
        case ID_INNER_COLOR:
            OnInnerColor();
            break;
        case ID_FORMAT:
            OnFormat();
            break;
        case ID_FILE_PRINT_SETUP:
            OnFilePrintSetup();
            break;
        case ID_APP_ABOUT:
            OnAppAbout();
            break;
        case ID_APP_EXIT:
            close();
            break;
        default:
            break;
    }
}

void CMainFrame::SetStatusText(const CString& text) {
    statusBar()->showMessage(Station::ToQt(text));
}

CString CMainFrame::GetStatusText() const {
    return Station::FromQt(statusBar()->currentMessage());
}

int CMainFrame::RunColorDialog(QColorDialog& dialog) {
    return dialog.exec();
}

int CMainFrame::RunFormatDialog(CFormatDlg& dialog) {
    return dialog.DoModal();
}

int CMainFrame::RunPageSetupDialog(QPageSetupDialog& dialog) {
    return dialog.exec();
}

int CMainFrame::RunPrintDialog(QPrintDialog& dialog) {
    return dialog.exec();
}

int CMainFrame::RunPrintPreview(QPrintPreviewDialog& dialog) {
    return dialog.exec();
}

int CMainFrame::RunAboutDialog(QDialog& dialog) {
    return dialog.exec();
}

void CMainFrame::ChooseFrameColor(bool outer) {
    // The dialog starts on the stored colour; on Cancel neither the profile nor the document
    // changes.
    const StationProfile::Values profile = StationProfile::Read();
    QColorDialog dialog(StationProfile::ToQColor(outer ? profile.outerColor : profile.innerColor),
                        this);
    if (RunColorDialog(dialog) != QDialog::Accepted)
        return;
    const QColor colour = dialog.currentColor();
    const COLORREF value = StationProfile::FromQColor(colour);
    // The profile is written before the document is touched, so the choice is kept even when no
    // document is open.
    if (outer)
        StationProfile::WriteOuterColor(value);
    else
        StationProfile::WriteInnerColor(value);
    if (CQuilletDoc* document = CQuilletDoc::GetCurrent()) {
        if (outer)
            document->SetOuterColor(colour);
        else
            document->SetInnerColor(colour);
    }
}

void CMainFrame::OnOuterColor() {
    ChooseFrameColor(true);
}

void CMainFrame::OnInnerColor() {
    ChooseFrameColor(false);
}

void CMainFrame::OnFormat() {
    CFormatDlg dialog(this);
    if (RunFormatDialog(dialog) != QDialog::Accepted)
        return;
    // Without a current document the accepted delimiter and header setting are dropped.
    if (CQuilletDoc* document = CQuilletDoc::GetCurrent())
        document->GetPackage().InitFormatCSV(dialog.m_cDelimiter, dialog.m_nHeader);
}

void CMainFrame::OnFilePrintSetup() {
    // The dialog edits the shared printer, so paper and orientation chosen here hold for later
    // prints and previews.
    QPageSetupDialog dialog(m_printer.get(), this);
    RunPageSetupDialog(dialog);
}

// The printer outlives each print: a range chosen once would otherwise be the next print's and
// the preview's, and the dialog would come up on "pages 1 to 1".
void CMainFrame::StartWithAllPages() {
    m_printer->setPrintRange(QPrinter::AllPages);
    // From and to both 0 means no page range, so the next print dialog offers all pages.
    m_printer->setFromTo(0, 0);
}

void CMainFrame::OnFilePrint(BOOL direct) {
    auto* view = dynamic_cast<CQuilletView*>(GetActiveView());
    if (!view)
        return;
    StartWithAllPages();
    if (!direct) {
        QPrintDialog dialog(m_printer.get(), this);
        // The dialog offers pages 1 to the view's page count; Cancel leaves without printing, and
        // the direct command skips the dialog with all pages.
        dialog.setMinMax(1, view->GetPageCount());
        if (RunPrintDialog(dialog) != QDialog::Accepted)
            return;
    }
    view->Print(*m_printer);
}

void CMainFrame::OnFilePrintPreview() {
    auto* view = dynamic_cast<CQuilletView*>(GetActiveView());
    StartWithAllPages();
    // The child frames are told before the preview opens and again after the dialog, whose scope
    // ends first, so the dialog is gone by the second call.
    CChildFrame::OnBeginPrintPreview(*this);
    {
        QPrintPreviewDialog dialog(m_printer.get(), this);
        // Without a view nothing draws the preview's pages.
        if (view)
            connect(&dialog, &QPrintPreviewDialog::paintRequested, view,
                    [view](QPrinter* printer) { view->Print(*printer); });
        RunPrintPreview(dialog);
    }
    CChildFrame::OnEndPrintPreview(*this);
}

void CMainFrame::OnAppAbout() {
    CAboutDlg dialog(this);
    RunAboutDialog(dialog);
}

// A command's prompt gives way to the idle message, not to an empty line, once the pointer leaves
// the command.
bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip &&
        static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        // Returning true keeps QMainWindow from showing the empty tip in the status line.
        SetStatusText(LoadString(57345));
        return true;
    }
    return QMainWindow::event(event);
}

// The window's keys come before the focused control's own use of them (Ctrl+Insert is an edit's
// copy, Ctrl+Delete its word delete); only the form list keeps its page keys.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Widgets of other windows and anything inside the form list keep their own key handling.
    if (!widget || widget->window() != this || (m_formList && m_formList->isAncestorOf(widget)))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    // Only actions added to the window are compared, and only by their first shortcut, so the
    // three field keys and the extra Enter and Shift+Backtab keys are not claimed here.
    for (QAction* action : actions())
        if (action->isEnabled() && action->shortcut() == pressed)
            return true;
    return false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Cancel, or a close already under way, keeps the window and the package.
    if (CQuilletDoc* document = CQuilletDoc::GetCurrent(); document && !document->SaveAndClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
