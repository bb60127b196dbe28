#pragma once

// The base of the appeal tab pages: the objects a page works on, the appeal it shows and the
// page protocol its dialog drives.
#include "AppealFrame.h"
#include "CDialog.h"
#include "CString.h"
#include "QorControlACExport.h"

class CAppeal;
class CConnectionDB;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CAppealDataPage : public CDialog {
public:
    /// The parent is not used here: the dialog creates the page as its child later
    /// (Create(template, placeholder)).
    CAppealDataPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                    CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CAppealDataPage() override;

    /// Shows `appeal`; pages refill their controls and call this to keep the pointer.
    virtual void UpdatePage(const CAppeal* appeal);
    /// 0 when the page is not offered for the appeal at hand; 1 here.
    virtual int PageActive();
    /// The page's caption; "Page" here.
    virtual CString PageName();

    void SetWindowType(long windowType) { this->windowType = windowType; }

    SCHEME::CScheme* scheme;
    RBD::CRegionArray* regionArray;
    CConnectionDB* connection;
    /// Non-zero when the page only shows data: pages hide their editing buttons.
    int readOnly;
    const CAppeal* appeal = nullptr;
    long windowType = 1;

protected:
    /// Tells the dialog holding the page that an action stored a change, so its
    /// GetIsModified() is 1. Pages call it after each commit.
    void ChangeStored();
    /// Asks the dialog holding the page to show the appeal as stored after a refused store.
    void ChangedElsewhere();

    /// Enter and Escape inside a page never close it.
    void OnOK() override {}
    void OnCancel() override {}
};
