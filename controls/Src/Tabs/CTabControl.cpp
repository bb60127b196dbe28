/*
 * Shows a row of tabs above or below a set of page dialogs and keeps only the page of the current
 * tab visible. Pages added with AddPage become children of this window, and m_current holds the
 * shown index. The tab bar's currentChanged signal runs UpdateState, which hides the old page,
 * shows the new one and tells the owner window. Layout places the bar and all pages, running on
 * every resize and change of tab side. The remaining methods pass loading, updating and clearing
 * to every page in order.
 */
#include "CTabControl.h"

#include <QTabBar>

#include "CPage.h"
#include "DialogItems.h"
#include "Logging.h"
#include "Notifier.h"

namespace {

namespace Log = QorUtilLibrary::Logging;
const char kModule[] = "QorControl";
const char kSource[] = "Src\\TabControl";

}  // namespace

CTabControl::CTabControl(QWidget* parent) : QWidget(parent), m_tabs(new QTabBar(this)) {
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(m_tabs, &QTabBar::currentChanged, this, [this](int) { UpdateState(); });
}

CTabControl::~CTabControl() {
    // The pages belong to the host; take them out before this window goes.
    for (CPage* page : m_pages) {
        // Qt deletes children with their parent, so only pages still parented here need detaching.
        if (page && page->parentWidget() == this)
            page->setParent(nullptr);
    }
}

BOOL CTabControl::Initialize(HWND owner) {
    // A null owner keeps the one set before.
    if (owner)
        m_owner = owner;
    // The face is looked up with fallbacks; a missing font never stops the host.
    m_font = QFont(QStringLiteral("Times New Roman"));
    m_font.setStyleHint(QFont::Serif);
    m_font.setPixelSize(19);
    m_font.setWeight(QFont::Normal);
    m_tabs->setFont(m_font);
    // The base CreatePages adds none and succeeds; a failure stops before any page is shown.
    if (!CreatePages())
        return FALSE;
    Log::Trace(Log::Level::Tracing, kModule, kSource, "CTabControl::Initialize", __LINE__,
               "Показываем %d закладок...\r\n", GetPageCount());
    // Only the page at m_current is left visible; all others are hidden.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i])
            m_pages[i]->setVisible(int(i) == m_current);
    }
    Layout();
    return TRUE;
}

BOOL CTabControl::CreatePages() {
    return TRUE;
}

void CTabControl::AddPage(CPage* page, const CString& title) {
    m_pages.push_back(page);
    if (page) {
        // The page becomes a plain child widget rather than a separate window and is initialised
        // once here, before it is ever shown.
        page->setParent(this, Qt::Widget);
        page->InitDialog();
        page->setVisible(false);
    }
    // With the bar's signals blocked, neither adding the first tab (which makes it current) nor
    // putting the bar back on m_current reaches UpdateState, so adding pages never switches the
    // shown page.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(QorControl::ToQt(title));
    m_tabs->setCurrentIndex(m_current);
}

CPage* CTabControl::PageAt(int index) const {
    // Null for an index out of range as well as for a null page.
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

void CTabControl::UpdatePages(int value) {
    Log::Trace(Log::Level::Debug, kModule, kSource, "CTabControl::UpdatePages", __LINE__,
               "Обновление вкладок (всего: %d)\r\n", GetPageCount());
    // Every page gets the value and then the owner's handle.
    for (CPage* page : m_pages) {
        if (page) {
            page->UpdatePage(value);
            page->SetHandle(m_owner);
        }
    }
}

BOOL CTabControl::LoadData(CString* error) {
    Log::Trace(Log::Level::Debug, kModule, kSource, "CTabControl::LoadData", __LINE__,
               "Загрузка данных вкладок (всего: %d)\r\n", GetPageCount());
    // Stops at the first page that fails; later pages are not loaded, and error holds whatever the
    // failing page wrote.
    for (CPage* page : m_pages) {
        if (page && !page->LoadData(error))
            return FALSE;
    }
    return TRUE;
}

void CTabControl::ClearSelectors() {
    for (CPage* page : m_pages) {
        if (page)
            page->ClearSelector();
    }
}

CPage* CTabControl::ActivePage() {
    if (m_current < 0 || m_current >= GetPageCount())
        return nullptr;
    CPage* page = m_pages[size_t(m_current)];
    if (page) {
        // The tab title is cut to 256 characters for the log.
        const CString text = QorControl::FromQt(m_tabs->tabText(m_current)).Left(256);
        Log::Trace(Log::Level::Debug, kModule, kSource, "CTabControl::ActivePage", __LINE__,
                   "Активирована вкладка №%d - '%s')\r\n", m_current, text.GetString());
    } else {
        Log::Trace(Log::Level::Warning, kModule, kSource, "CTabControl::ActivePage", __LINE__,
                   "Выбранная вкладка №%d не существует!\r\n", m_current);
    }
    return page;
}

CPage* CTabControl::ActivatePage(int index) {
    Log::Trace(Log::Level::Tracing, kModule, kSource, "CTabControl::ActivatePage", __LINE__,
               "Активация вкладки №%d)\r\n", index);
    // An out-of-range index changes nothing.
    if (index < 0 || index >= GetPageCount()) {
        Log::Trace(Log::Level::Error, kModule, kSource, "CTabControl::ActivatePage", __LINE__,
                   "Номер вкладки (%d) вне диапазона [%d; %d])\r\n", index, 0, GetPageCount());
        return nullptr;
    }
    m_tabs->setFocus();
    m_tabs->setCurrentIndex(index);
    // Needed when the bar already stood at index, since setCurrentIndex then emits nothing; when
    // the signal has already run UpdateState, this call returns at once.
    UpdateState();
    return ActivePage();
}

void CTabControl::SetBottomTabs(bool bottom) {
    m_bottom = bottom;
    m_tabs->setShape(bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    Layout();
}

void CTabControl::UpdateState() {
    const int focused = m_tabs->currentIndex();
    if (focused == m_current)
        return;
    // The old page is hidden before m_current moves on, while PageAt can still find it.
    if (CPage* old = PageAt(m_current))
        old->hide();
    m_current = focused;
    // The owner hears of every valid new index; the -1 of an empty bar is not sent.
    if (m_current >= 0 && m_current < GetPageCount())
        SendMessage(m_owner, wmChangeCAStatus, 0, LPARAM(m_current));
    if (CPage* page = PageAt(m_current)) {
        page->show();
        page->raise();
        page->setFocus();
    }
}

void CTabControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void CTabControl::Layout() {
    // Right and bottom edges are exclusive, as the page formulas expect.
    const int clientRight = width(), clientBottom = height();
    const int barHeight = m_tabs->sizeHint().height();
    // The bar spans the full width at the top, or along the bottom edge when m_bottom is set.
    m_tabs->setGeometry(0, m_bottom ? clientBottom - barHeight : 0, clientRight, barHeight);
    // With no valid current page only the bar is placed.
    if (m_current < 0 || m_current >= GetPageCount())
        return;
    QRect tab = m_tabs->count() > 0 ? m_tabs->tabRect(0) : QRect();
    tab.translate(m_tabs->pos());
    const int tabLeft = tab.x(), tabTop = tab.y(), tabBottom = tab.y() + tab.height();
    // Example with the bar on top, a 400 by 300 window and a first tab at x 2 from y 0 to 30: the
    // page area starts at (2, 31) and is 397 wide and 268 high. With the bar below at y 270, the
    // area starts at (2, 1) and is 397 wide and 266 high.
    QRect place(tabLeft, tabBottom + 1, clientRight - tabLeft - 1, clientBottom - tabBottom - 2);
    if (m_bottom)
        place = QRect(tabLeft, 1, clientRight - tabLeft - 1, tabTop - 4);
    for (int i = 0; i < GetPageCount(); ++i) {
        CPage* page = m_pages[size_t(i)];
        // A null page raises a message box on every layout pass and is skipped.
        if (!page) {
            AfxMessageBox("Присутствуют пустые окна!");
            continue;
        }
        page->setGeometry(place);
        page->setVisible(i == m_current);
    }
    // The current page is raised and focused last, after all pages are placed.
    if (CPage* page = PageAt(m_current)) {
        page->raise();
        page->setFocus();
    }
}
