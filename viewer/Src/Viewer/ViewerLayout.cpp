#include "ViewerLayout.h"

namespace QorViewer::Internal {

ViewerLayout LayOutViewer(const QRect& client, int buttonHeight) {
    // Right and bottom are exclusive here, as the window rectangles were.
    const int left = client.left();
    const int top = client.top();
    const int right = client.left() + client.width();
    const int bottom = client.top() + client.height();
    // The division truncates towards zero, also for a window narrower than the gaps.
    const int w = (client.width() - 15) / 4;
    const int y = top + 2;

    ViewerLayout layout;
    layout.text = QRect(left, top + 68, right - left, bottom - (top + 68));
    layout.first = QRect(left, y, w, buttonHeight);
    layout.prev = QRect(left + w + 5, y, w, buttonHeight);
    layout.last = QRect(right - w, y, w, buttonHeight);
    layout.next = QRect(right - 2 * w - 5, y, w, buttonHeight);
    layout.caption = QRect(left, top + 25, client.width(), 40);
    return layout;
}

}  // namespace QorViewer::Internal
