#pragma once

// The base of the correction tab pages: the objects a page works on, the correction it shows
// and the page protocol the correction dialogs drive.
#include "CDialog.h"
#include "CString.h"
#include "QorControlACExport.h"

class CConnectionDB;
class CCorrection;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CCorrectionDataPage : public CDialog {
public:
    /// The parent is not used: the dialog creates the page as its child later.
    CCorrectionDataPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                        CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CCorrectionDataPage() override;

    /// Shows `correction`; pages refill their controls and call this to keep the pointer.
    virtual void UpdatePage(const CCorrection* correction);
    /// 0 when the page is not offered in the page list; 1 here.
    virtual int PageActive();
    /// The page's caption; "Page" here.
    virtual CString PageName();

    SCHEME::CScheme* scheme;
    RBD::CRegionArray* regionArray;
    CConnectionDB* connection;
    /// Non-zero when the page only shows data: pages hide their editing buttons.
    int readOnly;
    const CCorrection* correction = nullptr;

protected:
    /// Enter and Escape inside a page never close it.
    void OnOK() override {}
    void OnCancel() override {}
};
