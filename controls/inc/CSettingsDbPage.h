#pragma once

#include "CEnum.h"
#include "CPropertyPage.h"
#include "CSettingsDB.h"
#include "Registry.h"

class QComboBox;

/// The page on which an operator edits the database connection settings. Checking the page
/// opens a connection with the settings shown; applying it saves them to the settings store.
class QOR_CONTROL_API CSettingsDbPage : public CPropertyPage {
public:
    enum : UINT {
        IDD = 146,
        IdTypeDB = 2014,
        IdDriverDB = 2008,
        IdServerDB = 2009,
        IdNameDB = 2032,
        IdFileDB = 2011,
        IdBrowseFileDB = 2012,
        IdLogin = 2010,
        IdPassword = 2013,
        IdConnectTimeout = 2034,
        IdQueryTimeout = 2035,
    };

    CSettingsDbPage();
    ~CSettingsDbPage() override;

    /// Database types in the order the page lists them: 3 "Global", 1 "Network", 4 "Desktop",
    /// 2 "ERBD", 5 "Local".
    static const CEnum& GetTypes();
    /// Drivers in the order the page lists them; one whose ODBC driver is not installed is
    /// shown and cannot be chosen.
    static const CEnum& GetDrivers();
    /// Whether the ODBC driver of a driver code is installed.
    static BOOL IsDriverAvailable(long code);

    const CSettingsDB& GetSettings() const { return m_settings; }
    void SetSettings(const CSettingsDB& settings) { m_settings = settings; }
    /// The registry root OnApply saves under; null (the default) is the application's own
    /// settings store.
    void SetRegistryRoot(HKEY root) { m_root = root; }
    HKEY GetRegistryRoot() const { return m_root; }

    BOOL OnApply() override;

    void OnSelchangeTypeDB();
    void OnSelchangeDriverDB();
    void OnBrowseFileDB();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void _CheckTypeDB(CDataExchange* pDX);
    void _CheckDriverDB(CDataExchange* pDX);
    void _CheckServerDB(CDataExchange* pDX, const CString& value);
    void _CheckNameDB(CDataExchange* pDX, const CString& value);
    void _CheckFileDB(CDataExchange* pDX, const CString& value);
    void _CheckLogin(CDataExchange* pDX, const CString& value);
    void _CheckPassword(CDataExchange* pDX, const CString& value);

private:
    void BuildControls();
    /// Server, file and database name edits look the same enabled, disabled or read-only.
    void OnCtlColor();
    QComboBox* Combo(UINT id) const;

    HKEY m_root = nullptr;
    CSettingsDB m_settings;
};
