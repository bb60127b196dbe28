#include "CResizeDialog.h"

#include <algorithm>

CResizeDialog::CResizeDialog(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {
    setSizeGripEnabled(true);
}

CResizeDialog::~CResizeDialog() = default;

void CResizeDialog::SetMinWidthHeight(int width, int height) {
    m_minWidth = width;
    m_minHeight = height;
    m_minGiven = 1;
    if (IsInitialised())
        ApplyMinimum();
}

INT_PTR CResizeDialog::DoModal() {
    return CDialog::DoModal();
}

BOOL CResizeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Before its first showing a window nobody sized has no size of its own yet.
    if (!testAttribute(Qt::WA_Resized) && !isVisible())
        adjustSize();
    if (!m_minGiven) {
        const CSize frame = FrameExtra();
        m_minWidth = width() + frame.cx;
        m_minHeight = height() + frame.cy;
    }
    ApplyMinimum();
    return TRUE;
}

void CResizeDialog::showEvent(QShowEvent* event) {
    CDialog::showEvent(event);
    // The frame is known only once the window is on screen.
    ApplyMinimum();
}

void CResizeDialog::OnSizing(UINT /*edge*/, CRect* rect) {
    if (!rect)
        return;
    if (rect->Width() < m_minWidth)
        rect->right = rect->left + m_minWidth;
    if (rect->Height() < m_minHeight)
        rect->bottom = rect->top + m_minHeight;
}

CSize CResizeDialog::FrameExtra() const {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return CSize(std::max(0, frame.width() - client.width()),
                 std::max(0, frame.height() - client.height()));
}

void CResizeDialog::ApplyMinimum() {
    // Qt holds the minimum of the client area; the window's own minimum includes the frame.
    const CSize frame = FrameExtra();
    setMinimumSize(std::max(0, m_minWidth - int(frame.cx)),
                   std::max(0, m_minHeight - int(frame.cy)));
}
