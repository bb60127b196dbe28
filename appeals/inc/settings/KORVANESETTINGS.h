#pragma once

// A plain copy of the appeal-station settings, without the registry root and the second-set flag.
#include "CString.h"
#include "QorControlACExport.h"

struct QOR_CONTROLAC_API KORVANESETTINGS {
    KORVANESETTINGS() = default;
    KORVANESETTINGS(const KORVANESETTINGS&) = default;
    KORVANESETTINGS& operator=(const KORVANESETTINGS&) = default;
    /// Overwrites the passwords before their memory is let go.
    ~KORVANESETTINGS();

    CString NetworkServer;
    long UserID = 0;
    CString UserLogin;
    CString UserPassword;
    CString SqlLogin;
    CString SqlPassword;
    CString DesktopProjects;
    CString ImageSheets;
    int PrintList = 0;
    int PrintAll = 0;
    int NotPrintR = 0;
    bool PrintAddComplect = false;
};
