#pragma once

// Where a bar stands on an edge of an area, apart from any window, so the arithmetic can be
// checked on its own.
#include <QRect>

#include "QorViewerExport.h"

namespace QorViewer::Internal {

/// The part of `area` a bar docked on `edge` (CBarDlg's ABE_ values) takes: a strip of the
/// docked width along the left or right edge, of the docked height along the top or bottom;
/// a floating bar (any other value) takes `area` unchanged.
QOR_VIEWER_API QRect CutToEdge(int edge, const QRect& area, int dockedWidth, int dockedHeight);

}  // namespace QorViewer::Internal
