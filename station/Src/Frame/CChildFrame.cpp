#include "CChildFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "CMainFrame.h"
#include "StationResources.h"

namespace {
// One mask for the whole program, as there is one main frame.
DWORD g_barMask = 0;
}  // namespace

CChildFrame::CChildFrame(QWidget* view, QWidget* parent) : QMdiSubWindow(parent) {
    setWidget(view);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(StationResources::Icon(StationResources::IDR_QUILLETTYPE));
    move(5, 5);
    // Qt's Close, last in the system menu, has the key where the desktop's keys are Windows' own,
    // and hears it only from inside this frame: beside the main frame's own it is ambiguous there
    // and does nothing at all. The menu names the key all the same, as a multiple-document
    // window's does, in place of the Ctrl+W Qt may show.
    if (QMenu* menu = systemMenu(); menu && !menu->actions().isEmpty()) {
        QAction* close = menu->actions().last();
        QList<QKeySequence> keys = close->shortcuts();
        keys.removeAll(CloseKey());
        close->setShortcuts(keys);
        close->setText(close->text().section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t') +
                       CloseKey().toString(QKeySequence::NativeText));
    }
}

QKeySequence CChildFrame::CloseKey() {
    return QKeySequence(Qt::CTRL | Qt::Key_F4);
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    if (!isMaximized())
        setWindowState(Qt::WindowMaximized);
}

void CChildFrame::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    // Whatever state is asked for, the frame stays maximised.
    if (event->type() == QEvent::WindowStateChange && !isMaximized())
        QTimer::singleShot(0, this, [this] { setWindowState(Qt::WindowMaximized); });
}

// The frame never closes on its own: hidden, it would leave the package open with no way back to
// it. The document decides, after the click is over, since closing it deletes this frame. A box or
// dialog up by then came from what the station was busy with when the click came: one question at
// a time, so the click is dropped.
void CChildFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!m_closeHandler || m_closeAsked)
        return;
    m_closeAsked = true;
    QPointer<CChildFrame> frame(this);
    QTimer::singleShot(0, QCoreApplication::instance(), [frame] {
        if (!frame)
            return;
        frame->m_closeAsked = false;
        if (QApplication::activeModalWidget())
            return;
        const std::function<void()> handler = frame->m_closeHandler;
        handler();
    });
}

void CChildFrame::OnBeginPrintPreview(CMainFrame& frame) {
    g_barMask = 0;
    const std::vector<QWidget*> bars = frame.ControlBars();
    for (size_t i = 0; i < bars.size(); ++i) {
        if (i < 32 && !bars[i]->isHidden())
            g_barMask |= DWORD(1) << i;
        bars[i]->hide();
    }
    frame.RemoveMenu();
}

void CChildFrame::OnEndPrintPreview(CMainFrame& frame) {
    const std::vector<QWidget*> bars = frame.ControlBars();
    for (size_t i = 0; i < bars.size(); ++i)
        if (i >= 32 || (g_barMask & (DWORD(1) << i)))
            bars[i]->show();
    frame.ShowMenu(StationResources::IDR_QUILLETTYPE);
    g_barMask = 0;
}

DWORD CChildFrame::GetBarMask() {
    return g_barMask;
}
