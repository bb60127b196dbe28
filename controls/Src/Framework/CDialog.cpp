#include "CDialog.h"

#include "DataExchangeFailed.h"
#include "DialogItems.h"
#include "Notifier.h"

CDialog::CDialog(UINT templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    // A window OnInitDialog shows must already be modal: exec would not show it again, and a
    // window shown plainly blocks nothing and is no active modal widget.
    const bool wasShowModal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_ShowModal, true);
    m_ended = false;
    InitDialog();
    // An OnInitDialog that ended the dialog decided its result; no loop runs.
    const INT_PTR result = m_ended ? INT_PTR(this->result()) : INT_PTR(exec());
    setAttribute(Qt::WA_ShowModal, wasShowModal);
    return result;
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
    done(result);
}

void CDialog::done(int result) {
    m_ended = true;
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
