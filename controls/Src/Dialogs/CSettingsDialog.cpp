#include "CSettingsDialog.h"

#include <QPushButton>
#include <QTabWidget>

#include "DialogItems.h"

CSettingsDialog::CSettingsDialog(QWidget* parent) : CPropertySheet("Настройки", parent, 0) {}

CSettingsDialog::~CSettingsDialog() = default;

BOOL CSettingsDialog::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    // Apply goes; OK and Cancel close up to the right, where Cancel and Apply stood.
    if (QWidget* apply = GetDlgItem(IdApply))
        apply->hide();
    QorControl::SetWindowText(GetDlgItem(IDOK), "Применить");
    QorControl::SetWindowText(GetDlgItem(IDCANCEL), "Отменить");
    return TRUE;
}

void CSettingsDialog::SetPageTitle(int page, const CString& title) {
    QTabWidget* tabs = GetTabControl();
    if (page >= 0 && page < tabs->count())
        tabs->setTabText(page, QorControl::ToQt(title));
}
