#pragma once

#include "CDialog.h"
#include "Geometry.h"

/// A dialog the user may resize, never below a minimum window size: the one given with
/// SetMinWidthHeight, or else the size the window had when it was initialised.
class QOR_CONTROL_API CResizeDialog : public CDialog {
public:
    explicit CResizeDialog(UINT templateId = 0, QWidget* parent = nullptr);
    ~CResizeDialog() override;

    /// The smallest window size (frame included); kept over the initial size.
    void SetMinWidthHeight(int width, int height);
    CSize GetMinSize() const { return CSize(m_minWidth, m_minHeight); }

    INT_PTR DoModal() override;

    /// Holds a window rectangle being dragged to the minimum: only the right and bottom edges
    /// move, whichever edge the user drags.
    void OnSizing(UINT edge, CRect* rect);

protected:
    BOOL OnInitDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    /// Window frame around the client area, as the window system draws it.
    CSize FrameExtra() const;
    void ApplyMinimum();

    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_minGiven = 0;
};
