/*
 * Measures a window's text as one line in the window's own font, giving an empty size for a null
 * window or an empty text.
 */
#include "CWndSettings.h"

#include <QFontMetrics>
#include <QWidget>

#include "DialogItems.h"

CSize CWndSettings::GetWindowTextSize(const QWidget* window) {
    if (!window)
        return CSize();
    const QString text = QorControl::ToQt(QorControl::GetWindowText(window));
    if (text.isEmpty())
        return CSize();
    const QSize size = QFontMetrics(window->font()).size(Qt::TextSingleLine, text);
    return CSize(size.width(), size.height());
}
