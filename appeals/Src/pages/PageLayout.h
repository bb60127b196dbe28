#pragma once

// What the list pages and their add-dialogs share: sizes given in dialog units, the list with its
// two buttons at the right edge, and the dialog's own buttons.
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "CDialog.h"
#include "CReportCtrl.h"
#include "DialogItems.h"

namespace AppealPages {

/// A dialog unit is a quarter of the font's average character width across and an eighth of
/// its height down.
inline QSize DialogUnits(const QWidget* widget, int width, int height) {
    const QFontMetrics metrics = widget->fontMetrics();
    return QSize(width * metrics.averageCharWidth() / 4, height * metrics.height() / 8);
}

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
        button->resize(DialogUnits(page, 55, 15));
        button->setAutoDefault(false);
    }
    page->resize(DialogUnits(page, 250, 120));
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

/// The default button `ok` (IDOK) and `cancel` (IDCANCEL) at the right under the controls.
inline QPushButton* AddOkCancel(CDialog* dialog, QBoxLayout* layout, const char* ok,
                                const char* cancel) {
    auto* buttons = new QHBoxLayout;
    auto* okButton = new QPushButton(QorControl::ToQt(ok), dialog);
    auto* cancelButton = new QPushButton(QorControl::ToQt(cancel), dialog);
    okButton->setDefault(true);
    QorControl::SetDlgCtrlID(okButton, IDOK);
    QorControl::SetDlgCtrlID(cancelButton, IDCANCEL);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    return okButton;
}

}  // namespace AppealPages
