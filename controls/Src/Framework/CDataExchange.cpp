/*
 * Moves values between a dialog's controls and the caller's variables, in the direction set by the
 * flag each exchange is built with. Each DDX function finds its control by id and does nothing
 * when no control has that id, or, for DDX_Check, when it is no button. Loading writes the
 * variable into the control. Saving reads the control back, and a text that is no integer stops
 * the exchange by throwing through Fail, leaving the variable as it was.
 */
#include "CDataExchange.h"

#include <QCheckBox>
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
    // Example: " 42 " trims to 42 and is stored, while "4x2" or a number beyond int range fails,
    // so the message shows and focus returns to the field.
    if (!ok) {
        AfxMessageBox("Введите целое число.", MB_ICONEXCLAMATION);
        control->setFocus();
        pDX->Fail();
    }
    value = number;
}

void DDX_Check(CDataExchange* pDX, UINT id, int& value) {
    auto* box = qobject_cast<QAbstractButton*>(QorControl::GetDlgItem(pDX->m_pDlgWnd, id));
    if (!box)
        return;
    auto* threeState = qobject_cast<QCheckBox*>(box);
    if (pDX->m_bSaveAndValidate) {
        if (threeState)
            value = threeState->checkState() == Qt::Checked            ? 1
                    : threeState->checkState() == Qt::PartiallyChecked ? 2
                                                                       : 0;
        else
            value = box->isChecked() ? 1 : 0;
        return;
    }
    // Only a QCheckBox can show the third state; 2 on a plain button, or any value other than 1 or
    // 2, leaves it unchecked.
    if (threeState && value == 2) {
        threeState->setTristate(true);
        threeState->setCheckState(Qt::PartiallyChecked);
    } else {
        box->setChecked(value == 1);
    }
}
