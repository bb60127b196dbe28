#include "CDataExchange.h"

#include <QLineEdit>
#include <QWidget>

#include "DataExchangeFailed.h"
#include "DialogItems.h"
#include "Notifier.h"

CDataExchange::CDataExchange(QWidget* dialog, BOOL saveAndValidate)
    : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

void CDataExchange::Fail() {
    throw QorControl::Internal::DataExchangeFailed{};
}

void DDX_Text(CDataExchange* pDX, UINT id, CString& value) {
    QWidget* control = QorControl::GetDlgItem(pDX->m_pDlgWnd, id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = QorControl::GetWindowText(control);
    else
        QorControl::SetWindowText(control, value);
}

void DDX_Text(CDataExchange* pDX, UINT id, int& value) {
    QWidget* control = QorControl::GetDlgItem(pDX->m_pDlgWnd, id);
    if (!control)
        return;
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%d", value);
        QorControl::SetWindowText(control, text);
        return;
    }
    CString text = QorControl::GetWindowText(control);
    text.Trim();
    bool ok = false;
    const int number = QorControl::ToQt(text).toInt(&ok);
    if (!ok) {
        AfxMessageBox("Введите целое число.", MB_ICONEXCLAMATION);
        control->setFocus();
        pDX->Fail();
    }
    value = number;
}
