#pragma once

#include "COneDimentionSizerLCF.h"
#include "Geometry.h"
#include "QorUtilExport.h"

class QWidget;

/// Moves a control when its dialog is resized: a horizontal and a vertical rule.
class QOR_UTIL_API CSizerLCF {
public:
    CSizerLCF();
    CSizerLCF(const CSizerLCF& other);
    CSizerLCF& operator=(const CSizerLCF& other);
    virtual ~CSizerLCF();

    /// Takes both rules from the control's place in its parent's client area `parentRect`.
    /// 0, or a code of COneDimentionSizerLCF, or -10 no control, -12 no rectangle, -13 no parent.
    int Initialize(QWidget* control, const CRect* parentRect, unsigned char horizontalStyle,
                   unsigned char verticalStyle);
    /// Moves the control for the new client area; on an error it stays where it is.
    int PlaceControl(const CRect* parentRect);

private:
    QWidget* m_pControl = nullptr;
    COneDimentionSizerLCF m_horizontal;
    COneDimentionSizerLCF m_vertical;
};
