#include "CDialog.h"

#include "DataExchangeFailed.h"
#include "DialogItems.h"
#include "Notifier.h"

CDialog::CDialog(UINT templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    InitDialog();
    return exec();
}

BOOL CDialog::Create(UINT templateId, QWidget* parent) {
    if (templateId)
        m_templateId = templateId;
    if (parent)
        setParent(parent, Qt::Widget);
    return InitDialog();
}

BOOL CDialog::InitDialog() {
    if (m_initialised)
        return TRUE;
    m_initialised = true;
    return OnInitDialog();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (const QorControl::Internal::DataExchangeFailed&) {
        return FALSE;
    }
}

void CDialog::EndDialog(int result) {
    QDialog::done(result);
}

QWidget* CDialog::GetDlgItem(UINT id) const {
    return QorControl::GetDlgItem(this, id);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::accept() {
    OnOK();
}

void CDialog::reject() {
    OnCancel();
}

void CDialog::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}
