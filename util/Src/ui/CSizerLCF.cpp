/*
 * Keeps a child widget placed by two rules, one per axis, each turning the parent's width or
 * height into a new offset and size. Initialize records the widget's current geometry against the
 * parent rect, and PlaceControl applies the rules to a later parent rect. Negative codes report
 * bad input, and a non-zero rule result is passed back unchanged.
 */
#include "CSizerLCF.h"

#include <QWidget>

CSizerLCF::CSizerLCF() = default;
CSizerLCF::CSizerLCF(const CSizerLCF& other) = default;
CSizerLCF& CSizerLCF::operator=(const CSizerLCF& other) = default;
CSizerLCF::~CSizerLCF() = default;

int CSizerLCF::Initialize(QWidget* control, const CRect* parentRect, unsigned char horizontalStyle,
                          unsigned char verticalStyle) {
    // A QWidget always has its window, so -11 (control without window) cannot arise here.
    if (!control)
        return -10;
    if (!parentRect)
        return -12;
    m_pControl = control;
    // The widget is already stored when -13 comes back for a widget without a parent.
    if (!control->parentWidget())
        return -13;
    const QRect place = control->geometry();
    if (int r = m_horizontal.Initialize(parentRect->Width(), place.left(), place.width(),
                                        horizontalStyle))
        return r;
    return m_vertical.Initialize(parentRect->Height(), place.top(), place.height(), verticalStyle);
}

int CSizerLCF::PlaceControl(const CRect* parentRect) {
    if (!parentRect)
        return -12;
    // The rules answer first: a sizer never initialised is "rule not initialised" (-7).
    int left = 0, width = 0, top = 0, height = 0;
    if (int r = m_horizontal.GetNewCoordinates(parentRect->Width(), left, width))
        return r;
    if (int r = m_vertical.GetNewCoordinates(parentRect->Height(), top, height))
        return r;
    if (!m_pControl)
        return -10;
    // The rule results are the widget's coordinates inside its parent.
    m_pControl->setGeometry(left, top, width, height);
    m_pControl->update();
    return 0;
}
