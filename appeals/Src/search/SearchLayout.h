#pragma once

// What the search dialogs' layouts share: the OK and cancel buttons under the controls and the
// size given in dialog units.
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "CDialog.h"
#include "DialogItems.h"

namespace QorControl::Search {

/// The default button `ok` (IDOK) and `cancel` (IDCANCEL) at the right under the controls.
inline void AddOkCancel(CDialog* dialog, QBoxLayout* layout, const char* ok, const char* cancel) {
    auto* buttons = new QHBoxLayout;
    auto* okButton = new QPushButton(ToQt(ok), dialog);
    auto* cancelButton = new QPushButton(ToQt(cancel), dialog);
    okButton->setDefault(true);
    SetDlgCtrlID(okButton, IDOK);
    SetDlgCtrlID(cancelButton, IDCANCEL);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
}

/// A dialog unit is a quarter of the font's average character width across and an eighth of
/// its height down.
inline void ResizeInDialogUnits(QWidget* dialog, int width, int height) {
    const QFontMetrics metrics = dialog->fontMetrics();
    dialog->resize(width * metrics.averageCharWidth() / 4, height * metrics.height() / 8);
}

}  // namespace QorControl::Search
