/*
 * A form view with no field controls: storing does nothing, and showing a sheet or redrawing the
 * frame only schedules a repaint of the widget.
 */
#include "CQuilletView.h"

CQuilletView::CQuilletView(CQuilletDoc* document, QWidget* parent)
    : QWidget(parent), m_document(document) {}

CQuilletView::~CQuilletView() = default;

void CQuilletView::StoreSheet() {}

void CQuilletView::ShowSheet(BOOL) {
    update();
}

void CQuilletView::RedrawFrame() {
    update();
}
