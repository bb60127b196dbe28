/*
 * Cuts a strip for a bar docked on one of an area's four edges, and leaves the area whole for any
 * other edge value.
 */
#include "BarGeometry.h"

#include "CBarDlg.h"

namespace QorViewer::Internal {

QRect CutToEdge(int edge, const QRect& area, int dockedWidth, int dockedHeight) {
    QRect cut = area;
    switch (edge) {
        case CBarDlg::ABE_LEFT:
            cut.setWidth(dockedWidth);
            break;
        case CBarDlg::ABE_TOP:
            cut.setHeight(dockedHeight);
            break;
        case CBarDlg::ABE_RIGHT:
            // The strip's left is the area's exclusive right minus the width; an area at x 0, 1920
            // wide, with width 250 gives left 1670.
            cut.setLeft(area.left() + area.width() - dockedWidth);
            break;
        case CBarDlg::ABE_BOTTOM:
            cut.setTop(area.top() + area.height() - dockedHeight);
            break;
        default:
            break;
    }
    return cut;
}

}  // namespace QorViewer::Internal
