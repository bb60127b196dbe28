/*
 * A dialog used as one tab of a sheet: leaving it saves and validates its controls, and its OK and
 * Cancel do nothing.
 */
#include "CPropertyPage.h"

CPropertyPage::CPropertyPage(UINT templateId, const CString& caption)
    : CDialog(templateId, nullptr), m_caption(caption) {}

CPropertyPage::~CPropertyPage() = default;

BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply() {
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}
