/*
 * Cuts resource bitmaps into equal-width button pictures, one list per state, and puts them on the
 * toolbar's buttons as icons. Bitmaps come from a source shared by every toolbar, which by default
 * loads from the Qt resources by id. Each loaded list and each added action make ApplyIcons run
 * again. Bitmaps may therefore be loaded before or after the buttons are added.
 */
#include "CColorToolbar.h"

#include <QAction>
#include <QActionEvent>
#include <QBitmap>
#include <QIcon>
#include <QString>

namespace {

QImage FromResources(UINT id) {
    return QImage(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
}

// A function-local static, so SetBitmapSource changes where every toolbar reads from.
CColorToolbar::BitmapSource& Source() {
    static CColorToolbar::BitmapSource source = FromResources;
    return source;
}

}  // namespace

CColorToolbar::CColorToolbar(QWidget* parent) : QToolBar(parent) {}

CColorToolbar::~CColorToolbar() = default;

void CColorToolbar::SetBitmapSource(BitmapSource source) {
    Source() = source ? std::move(source) : BitmapSource(FromResources);
}

BOOL CColorToolbar::LoadBitmaps(int imageWidth, UINT normal, UINT hot, UINT disabled) {
    const std::pair<ImageKind, UINT> lists[] = {{Normal, normal}, {Hot, hot}, {Disabled, disabled}};
    // A zero id skips that state; lists set before a failing one stay set.
    for (auto [kind, id] : lists) {
        if (id != 0 && !SetColors(kind, id, imageWidth))
            return FALSE;
    }
    return TRUE;
}

BOOL CColorToolbar::SetColors(ImageKind kind, UINT bitmap, int imageWidth) {
    if (imageWidth <= 0)
        return FALSE;
    const QImage image = Source()(bitmap);
    if (image.isNull())
        return FALSE;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Bitmaps are stored bottom row first: their first stored pixel is the bottom-left one.
    const QRgb transparent = rgb.pixel(0, rgb.height() - 1);
    std::vector<QPixmap> images;
    // Pieces are taken left to right, and a leftover narrower than the width is dropped: a
    // 100-pixel strip with width 16 gives six images and loses the last four columns.
    for (int x = 0; x + imageWidth <= rgb.width(); x += imageWidth) {
        QPixmap piece = QPixmap::fromImage(rgb.copy(x, 0, imageWidth, rgb.height()));
        piece.setMask(QBitmap::fromImage(
            rgb.copy(x, 0, imageWidth, rgb.height()).createMaskFromColor(transparent)));
        images.push_back(piece);
    }
    // A bitmap narrower than one image fails and leaves the old list in place.
    if (images.empty())
        return FALSE;
    m_images[kind] = std::move(images);
    ApplyIcons();
    return TRUE;
}

const std::vector<QPixmap>& CColorToolbar::GetImageList(ImageKind kind) const {
    return m_images[kind];
}

void CColorToolbar::actionEvent(QActionEvent* event) {
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
        ApplyIcons();
}

void CColorToolbar::ApplyIcons() {
    // Button k shows image k of each list; separators take no image.
    size_t index = 0;
    for (QAction* action : actions()) {
        if (action->isSeparator())
            continue;
        QIcon icon;
        // Hot images go into the icon's Active mode.
        const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Active, QIcon::Disabled};
        for (int kind = Normal; kind <= Disabled; ++kind) {
            if (index < m_images[kind].size())
                icon.addPixmap(m_images[kind][index], modes[kind]);
        }
        // A button with no image in any list keeps whatever icon it had.
        if (!icon.isNull())
            action->setIcon(icon);
        ++index;
    }
}
