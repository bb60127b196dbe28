/*
 * Keeps a window from shrinking below the frame size it had when Initialize ran.
 */
#include "CSizeFixerLCF.h"

#include <QWidget>

CSizeFixerLCF::CSizeFixerLCF() = default;

int CSizeFixerLCF::Initialize(QWidget* window) {
    if (!window)
        return 0;
    const QSize size = window->frameGeometry().size();
    m_nMinWidth = size.width();
    m_nMinHeight = size.height();
    return 1;
}

int CSizeFixerLCF::OnSizing(unsigned /*side*/, CRect* rect) const {
    // Before a size is recorded, or with no rect, nothing is changed and 0 is returned; otherwise
    // a too-small side is grown from its left or top edge.
    if ((m_nMinWidth == 0 && m_nMinHeight == 0) || !rect)
        return 0;
    if (rect->Width() < m_nMinWidth)
        rect->right = rect->left + m_nMinWidth;
    if (rect->Height() < m_nMinHeight)
        rect->bottom = rect->top + m_nMinHeight;
    return 1;
}
