#pragma once

// What the list pages share: the list with its two buttons at the right edge. The add-dialogs take
// their OK and cancel buttons from the search dialogs' layout.
#include <QPushButton>

#include "CDialog.h"
#include "CReportCtrl.h"
#include "DialogItems.h"
#include "SearchLayout.h"

namespace AppealPages {

/// A list page's controls: the report list and the buttons "Добавить" and "Удалить" (55 x 15
/// units each).
struct ListPageControls {
    CReportCtrl* list = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
};

inline ListPageControls MakeListPage(CDialog* page, UINT listId, UINT addId, UINT deleteId) {
    ListPageControls controls;
    controls.list = new CReportCtrl(page);
    QorControl::SetDlgCtrlID(controls.list, listId);
    controls.add = new QPushButton(QorControl::ToQt("Добавить"), page);
    controls.remove = new QPushButton(QorControl::ToQt("Удалить"), page);
    QorControl::SetDlgCtrlID(controls.add, addId);
    QorControl::SetDlgCtrlID(controls.remove, deleteId);
    for (QPushButton* button : {controls.add, controls.remove}) {
        QorControl::Search::ResizeInDialogUnits(button, 55, 15);
        button->setAutoDefault(false);
    }
    QorControl::Search::ResizeInDialogUnits(page, 250, 120);
    return controls;
}

/// The list fills the page less a pixel at the right and bottom; an editable page keeps 86
/// pixels at the right for the buttons, "Добавить" at the top and "Удалить" 7 pixels below it.
inline void PlaceListPage(const QWidget* page, const ListPageControls& controls, int readOnly) {
    const int width = page->width(), height = page->height();
    if (controls.list)
        controls.list->setGeometry(0, 0, width - (readOnly ? 1 : 86), height - 1);
    if (readOnly)
        return;
    const int x = width - 1 - controls.add->width();
    controls.add->move(x, 2);
    controls.remove->move(width - 1 - controls.remove->width(), 2 + controls.add->height() + 7);
}

}  // namespace AppealPages
