/*
 * Builds a one-field edit dialog in Qt and addresses its widgets by dialog IDs. The line edit is
 * tagged IdValue, and the OK and Cancel buttons are tagged IDOK and IDCANCEL and wired to OnOK and
 * OnCancel. OnInitDialog shows m_strValue in the field and remembers it in m_strInitialValue. OnOK
 * reads the edited text back into m_strValue.
 */
#include "CEditPropertyDlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogItems.h"

using QorControl::ToQt;

CEditPropertyDlg::CEditPropertyDlg(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle(ToQt("Редактирование параметра"));
    auto* layout = new QVBoxLayout(this);
    auto* edit = new QLineEdit(this);
    QorControl::SetDlgCtrlID(edit, IdValue);
    layout->addWidget(edit);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(ToQt("Изменить"), this);
    auto* cancel = new QPushButton(ToQt("Отмена"), this);
    ok->setDefault(true);
    QorControl::SetDlgCtrlID(ok, IDOK);
    QorControl::SetDlgCtrlID(cancel, IDCANCEL);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // About 50 average characters wide.
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CEditPropertyDlg::~CEditPropertyDlg() = default;

BOOL CEditPropertyDlg::OnInitDialog() {
    // Keeps the value as it was when the dialog opened, before any edit.
    m_strInitialValue = m_strValue;
    QorControl::SetWindowText(GetDlgItem(IdValue), m_strValue);
    return TRUE;
}

void CEditPropertyDlg::OnOK() {
    EndDialog(IDOK);
    m_strValue = QorControl::GetWindowText(GetDlgItem(IdValue));
}
