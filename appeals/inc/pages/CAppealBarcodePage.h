#pragma once

// The first tab page of every appeal dialog: the participant's scanned sheets of the appeal, and
// the commands that print them, print the protocol and register that the sheets were printed.
#include "CAppealDataPage.h"
#include "CString.h"
#include "QorControlACExport.h"

class CAppealSheet;
class CKorvaneSettings;
class CReportCtrl;
class QPushButton;

class QOR_CONTROLAC_API CAppealBarcodePage : public CAppealDataPage {
public:
    enum : UINT {
        IDD = 5011,
        IDC_SHEETS = 2028,
        IDC_PRINT_SHEETS = 5038,
        IDC_PRINT_PROTOCOL = 5086,
        IDC_REGISTRATE_PRINT = 5054,
    };

    CAppealBarcodePage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                       CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CAppealBarcodePage() override;

    void UpdatePage(const CAppeal* appeal) override;
    CString PageName() override;
    /// Fills row `row` from `sheet` (kept as the row's data).
    virtual void _UpdateItem(long row, const CAppealSheet* sheet);

    void OnPrintSheets();
    void OnPrintProtocol();
    void OnRegistratePrint();
    /// The list above, the buttons in a row at the bottom right.
    void OnSize(UINT type, int cx, int cy);

    /// Set by the hosting dialog right after construction; without it the commands are off.
    CKorvaneSettings* settings = nullptr;

protected:
    /// Prints the protocol of the appeal shown as `kind` (1 appeal, 2 recheck) on Excel's
    /// current printer; non-zero when sent, else 0 with the reason in `*error`.
    virtual int _PrintProtocol(short kind, CString* error);
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Stores condition `code` in a transaction of its own; the error shown on failure.
    bool Register(long code);

    CReportCtrl* m_sheets;
    QPushButton* m_printSheets;
    QPushButton* m_printProtocol;
    QPushButton* m_registratePrint;
};
