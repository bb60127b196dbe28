/*
 * Gives the page base do-nothing hooks: no handle is kept, loading always succeeds, and OK and
 * Cancel do not end the page.
 */
#include "CPage.h"

CPage::CPage(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {}

CPage::~CPage() = default;

void CPage::SetHandle(HWND) {}

HWND CPage::GetHandle() {
    return nullptr;
}

void CPage::UpdatePage(int) {}

BOOL CPage::LoadData(CString*) {
    return TRUE;
}

void CPage::ClearSelector() {}

void CPage::OnOK() {}

void CPage::OnCancel() {}
