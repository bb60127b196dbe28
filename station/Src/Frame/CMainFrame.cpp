#include "CMainFrame.h"

#include <QMdiArea>
#include <QStatusBar>

#include "StationText.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::LoadFrame(UINT resourceId) {
    setObjectName(QString::number(resourceId));
    setWindowTitle(Station::ToQt("Quillet"));
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    statusBar()->showMessage(Station::ToQt("Готов"));
    resize(1024, 768);
    return TRUE;
}

void CMainFrame::SetStatusText(const CString& text) {
    statusBar()->showMessage(Station::ToQt(text));
}

CString CMainFrame::GetStatusText() const {
    return Station::FromQt(statusBar()->currentMessage());
}
