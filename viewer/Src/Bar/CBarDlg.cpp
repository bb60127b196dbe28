/*
 * Keeps a dock widget at the left or right edge, either inside a parent main window's dock areas
 * or, without one, as a floating window along the screen's work area. The constructor fixes the
 * size limits and follows the main window's moves through two signals that update m_nEdge.
 * DockAtEdge reads m_nEdge and records the resulting geometry in m_rcWindow.
 */
#include "CBarDlg.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "BarGeometry.h"

CBarDlg::CBarDlg(UINT templateId, QWidget* parent)
    : QDockWidget(parent), m_nTemplateId(templateId) {
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setMinimumSize(m_nMinTrackWidth, m_nMinTrackHeight);
    setMaximumSize(m_nMaxTrackWidth, m_nMaxTrackHeight);
    // A main window moves the bar between its areas or lets it float; the edge follows.
    connect(this, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        if (area == Qt::LeftDockWidgetArea)
            m_nEdge = ABE_LEFT;
        else if (area == Qt::RightDockWidgetArea)
            m_nEdge = ABE_RIGHT;
    });
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        // Only with a host window does going floating mean the bar was dragged away; standalone,
        // DockAtEdge sets floating itself and the edge must keep its side.
        if (floating && HostWindow())
            m_nEdge = EdgeFloating;
    });
}

CBarDlg::~CBarDlg() = default;

QMainWindow* CBarDlg::HostWindow() const {
    return qobject_cast<QMainWindow*>(parentWidget());
}

void CBarDlg::DockAtEdge() {
    const bool docked = m_nEdge == ABE_LEFT || m_nEdge == ABE_RIGHT;
    if (QMainWindow* host = HostWindow()) {
        if (docked) {
            const Qt::DockWidgetArea area =
                m_nEdge == ABE_LEFT ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
            if (host->dockWidgetArea(this) != area || isFloating())
                host->addDockWidget(area, this);
            show();
            // The docked width is asked for on every call, within the limits set in the
            // constructor.
            host->resizeDocks({this}, {m_nDockedWidth}, Qt::Horizontal);
        } else {
            show();
        }
        m_rcWindow = geometry();
        return;
    }
    if (!isFloating())
        setFloating(true);
    if (docked) {
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect work = screen ? screen->availableGeometry() : QRect();
        m_rcWindow = QorViewer::Internal::CutToEdge(m_nEdge, work, m_nDockedWidth, m_nDockedHeight);
    } else if (m_rcWindow.isEmpty()) {
        // The first floating placement keeps the current top-left and takes the floating size;
        // later ones reuse the stored rectangle.
        m_rcWindow = QRect(geometry().topLeft(), QSize(m_nFloatWidth, m_nFloatHeight));
    }
    setGeometry(m_rcWindow);
    show();
}
