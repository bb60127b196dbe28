#pragma once

#include "Geometry.h"
#include "QorUtilExport.h"

class QWidget;

/// Keeps a resizable window at least as large as it was when the guard was initialised.
class QOR_UTIL_API CSizeFixerLCF {
public:
    CSizeFixerLCF();

    /// Takes the window's current outer size as the minimum; 0 for a null window.
    int Initialize(QWidget* window);
    /// Grows the rectangle being dragged to the minimum size by moving its right and bottom
    /// edges, whichever side is dragged; 0 (rectangle untouched) before Initialize, else 1.
    int OnSizing(unsigned side, CRect* rect) const;

private:
    int m_nMinWidth = 0;
    int m_nMinHeight = 0;
};
