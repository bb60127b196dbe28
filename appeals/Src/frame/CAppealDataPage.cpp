/*
 * Base page for appeal data: it keeps the scheme, region array, connection and read-only flag,
 * holds the appeal from UpdatePage, and forwards change notices to the nearest CStoredChangeFlag
 * among its ancestors.
 */
#include "CAppealDataPage.h"

CAppealDataPage::CAppealDataPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                                 CConnectionDB* connection, int readOnly, QWidget*)
    : CDialog(0, nullptr),
      scheme(scheme),
      regionArray(regionArray),
      connection(connection),
      readOnly(readOnly) {}

CAppealDataPage::~CAppealDataPage() = default;

void CAppealDataPage::UpdatePage(const CAppeal* appeal) {
    this->appeal = appeal;
}

int CAppealDataPage::PageActive() {
    return 1;
}

CString CAppealDataPage::PageName() {
    return "Page";
}

// When no ancestor carries the flag, the notice is dropped.
void CAppealDataPage::ChangeStored() {
    if (CStoredChangeFlag* flag = CStoredChangeFlag::Find(parentWidget()))
        flag->ChangeStored();
}

void CAppealDataPage::ChangedElsewhere() {
    if (CStoredChangeFlag* flag = CStoredChangeFlag::Find(parentWidget()))
        flag->ChangedElsewhere();
}
