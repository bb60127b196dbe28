#pragma once

// The page on which an operator edits the appeal station's settings: the network server (shown
// only), the folder of sheet images and the four printing choices. Applying it saves them.
#include "CKorvaneSettings.h"
#include "CPropertyPage.h"
#include "QorControlACExport.h"

class QOR_CONTROLAC_API CKorvaneSettingsPage : public CPropertyPage {
public:
    enum : UINT {
        IDD = 145,
        IdNetworkServer = 1021,
        IdImageSheets = 1029,
        IdBrowseImageSheets = 1030,
        IdPrintList = 1024,
        IdPrintAll = 1025,
        IdNotPrintR = 15001,
        IdAnotherSheetsC = 15002,
    };

    CKorvaneSettingsPage();
    ~CKorvaneSettingsPage() override;

    /// The settings shown; the host fills them before the page is shown.
    CKorvaneSettings& GetSettings() { return m_settings; }
    void SetSettings(const CKorvaneSettings& settings) { m_settings = settings; }

    /// Saves a corrected copy of the page's settings; a failure is shown and keeps the sheet open.
    BOOL OnApply() override;

    /// Asks for the folder of sheet images and puts it, with a trailing separator, into its edit.
    void OnBrowseImageSheets();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void _CheckNetworkServer(CDataExchange* pDX);
    void _CheckImageSheets(CDataExchange* pDX);
    void _CheckDesktopProjects(CDataExchange* pDX);

private:
    void BuildControls();

    CKorvaneSettings m_settings;
};
