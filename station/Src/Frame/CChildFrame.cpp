#include "CChildFrame.h"

#include <QEvent>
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
