#pragma once

// The page "Информация об эксперте" of the appeal input dialog: what the conflict commission
// recorded for the appeal (the expert, or the protocol's number and date for an appeal on
// procedure), one entry added through the expert selection dialog, a selected one deleted.
#include "CAppealDataPage.h"
#include "CAppealDecisionData.h"
#include "QorControlACExport.h"

class CReportCtrl;

class QOR_CONTROLAC_API CConflictComissionPage : public CAppealDataPage {
public:
    enum : UINT {
        IDD = 15006,
        IdList = 1047,
        IdAdd = 1048,
        IdRemove = 1049,
        IdProcess = 1081,
    };

    CConflictComissionPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                           CConnectionDB* connection, int readOnly, const CAppeal* appeal,
                           QWidget* parent = nullptr);
    ~CConflictComissionPage() override;

    int PageActive() override { return 1; }
    CString PageName() override { return "Информация об эксперте"; }
    void SetWindow(long value) { window = value; }

    CReportCtrl* list;
    /// The appeal the page was made for; its rows are the ones loaded.
    const CAppeal* pageAppeal;
    CAppealExpertArray experts;
    long window = 1;
    int hideNames = 0;
    int hideProtocol = 0;

protected:
    BOOL OnInitDialog() override;
    int LoadDataCC(CString* error);
    void UpdateCCReport();
    void OnAddCC();
    void OnRemoveCC();
    void OnProcess() {}
};
