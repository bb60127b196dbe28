#pragma once

#include <QImage>
#include <QPixmap>
#include <QToolBar>
#include <functional>
#include <vector>

#include "QorControlExport.h"
#include "WinTypes.h"

/// A toolbar whose button pictures come from true-colour bitmaps, one strip per state (normal,
/// hot, disabled); the colour of the bitmap's first stored pixel is transparent.
class QOR_CONTROL_API CColorToolbar : public QToolBar {
public:
    /// The image lists the toolbar holds.
    enum ImageKind { Normal = 0, Hot = 1, Disabled = 2 };
    /// Where bitmaps come from by resource id; the default reads ":/bitmaps/<id>.bmp" from the
    /// program's resources. A null image means the bitmap does not exist.
    using BitmapSource = std::function<QImage(UINT id)>;

    explicit CColorToolbar(QWidget* parent = nullptr);
    ~CColorToolbar() override;

    /// Sets the image list of each non-zero id, in the order normal, hot, disabled; FALSE at the
    /// first bitmap that cannot be loaded or cut.
    BOOL LoadBitmaps(int imageWidth, UINT normal, UINT hot = 0, UINT disabled = 0);
    /// Cuts the bitmap into images of the width and hands them to the toolbar as one list.
    BOOL SetColors(ImageKind kind, UINT bitmap, int imageWidth);

    /// The images of a list (empty when it was never set).
    const std::vector<QPixmap>& GetImageList(ImageKind kind) const;

    /// Null puts the program's resources back.
    static void SetBitmapSource(BitmapSource source);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    void ApplyIcons();

    std::vector<QPixmap> m_images[3];
};
