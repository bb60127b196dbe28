#pragma once

// The settings of a station of the demo department: the project options file that names the
// registry key, and the global settings under that key (use mode, department, and where the
// scheme file lies). Shared by the demo tool and the tests that run with station settings.
#include <string>

#include "CString.h"
#include "DemoScheme.h"
#include "UtilRegistry.h"

namespace QorTest::Demo {

/// The text of a settings.xml whose registry key is `key`.
inline std::string SettingsXml(const std::string& key) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options><registry_key>" + key +
           "</registry_key><version>1</version></options>\r\n";
}

/// The station's global settings under `key` in the registry the process uses: use mode 1, the
/// demo department and, when `settingsFolder` is given, the scheme file `schemeFile` in it.
/// False when a value could not be written.
inline bool WriteStationRegistry(const CString& key, const CString& settingsFolder = CString(),
                                 const CString& schemeFile = CString()) {
    const CString path = "SOFTWARE\\" + key + "\\Global Settings\\";
    bool written = Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Внутреннее использование", 1L) &&
                   Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Код представительства",
                                      CString(DepartmentCode)) &&
                   Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Название представительства",
                                      CString(DepartmentName));
    if (written && !settingsFolder.IsEmpty())
        written =
            Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Папка настройки", settingsFolder) &&
            Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Файл схемы тестирования", schemeFile);
    return written;
}

}  // namespace QorTest::Demo
