#pragma once

#include "Geometry.h"
#include "QorControlExport.h"

class QWidget;

/// Measures of windows.
class QOR_CONTROL_API CWndSettings {
public:
    /// The size of the window's text drawn in the window's font; 0 x 0 for an empty text.
    static CSize GetWindowTextSize(const QWidget* window);
};
