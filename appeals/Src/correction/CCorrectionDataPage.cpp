/*
 * A page dialog that keeps the scheme, region array, connection and read-only flag it was built
 * with, plus the last correction passed to UpdatePage.
 */
#include "CCorrectionDataPage.h"

CCorrectionDataPage::CCorrectionDataPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                                         CConnectionDB* connection, int readOnly, QWidget*)
    : CDialog(0, nullptr),
      scheme(scheme),
      regionArray(regionArray),
      connection(connection),
      readOnly(readOnly) {}

CCorrectionDataPage::~CCorrectionDataPage() = default;

void CCorrectionDataPage::UpdatePage(const CCorrection* correction) {
    // Only the pointer is stored; nothing is copied from the correction here.
    this->correction = correction;
}

// Always 1, so the page counts as active whatever correction it holds.
int CCorrectionDataPage::PageActive() {
    return 1;
}

CString CCorrectionDataPage::PageName() {
    return "Page";
}
