#pragma once

#include <QRect>

#include "QorViewerExport.h"

namespace QorViewer::Internal {

/// Where the viewer's controls stand in its client rectangle.
struct ViewerLayout {
    QRect first;
    QRect prev;
    QRect next;
    QRect last;
    QRect caption;
    QRect text;
};

/// The four step buttons share the top row (their own height, gaps of 5 at the middle), the
/// caption pane runs below them and the text pane fills the rest.
QOR_VIEWER_API ViewerLayout LayOutViewer(const QRect& client, int buttonHeight);

}  // namespace QorViewer::Internal
