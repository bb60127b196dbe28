#pragma once

#include <QDockWidget>
#include <QRect>

#include "QorViewerExport.h"
#include "WinTypes.h"

class QMainWindow;

/// A window that keeps to the left or right edge. Inside a main window it is one of its dock
/// widgets (left or right area only); standalone it is a tool window standing along that edge
/// of the screen's work area at the docked width. Dragged away it floats at the floating size.
/// The width stays between the minimum and maximum tracking widths (250 to 400).
class QOR_VIEWER_API CBarDlg : public QDockWidget {
public:
    /// Dock edges; EdgeFloating while the window stands free.
    enum : int { ABE_LEFT = 0, ABE_TOP = 1, ABE_RIGHT = 2, ABE_BOTTOM = 3, EdgeFloating = -2 };

    explicit CBarDlg(UINT templateId, QWidget* parent = nullptr);
    ~CBarDlg() override;

    UINT GetTemplateId() const { return m_nTemplateId; }
    int GetEdge() const { return m_nEdge; }
    /// The rectangle last computed for the window (screen coordinates when standalone).
    QRect GetWindowRect() const { return m_rcWindow; }

protected:
    /// Shows the window at its edge: the main window's dock area on that side, or standalone the
    /// strip of the screen's work area; a floating window keeps its place and floating size.
    void DockAtEdge();
    /// The main window the bar is docked into; null when it stands alone.
    QMainWindow* HostWindow() const;

    int m_nFloatWidth = 250;
    int m_nFloatHeight = 300;
    int m_nDockedWidth = 250;
    int m_nDockedHeight = 300;
    int m_nMinTrackWidth = 250;
    int m_nMinTrackHeight = 300;
    int m_nMaxTrackWidth = 400;
    int m_nMaxTrackHeight = 10000;
    QRect m_rcWindow;
    int m_nEdge = ABE_RIGHT;

private:
    UINT m_nTemplateId;
};
