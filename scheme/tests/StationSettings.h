#pragma once

// The station settings the scheme reads package names with (department 7701), for tests that
// save or load packages by file name.
#include <string>

#include "CString.h"
#include "DemoScheme.h"
#include "RelocatedCopy.h"
#include "TempDir.h"
#include "UtilRegistry.h"

namespace QorTest {

/// The settings are found through settings.xml beside the library: the test runs again in a copy
/// of the program that finds its own settings.xml in `folder`, naming registry key `key`, and
/// its own registry. True here, false in the copy, where the settings are then in place. The
/// caller keeps its registry in StationRegistryFolder(folder).
inline bool RanWithStationSettings(const TempDir& folder, const char* key) {
    folder.Write("settings.xml", std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                             "<options><registry_key>") +
                                     key + "</registry_key><version>1</version></options>\r\n");
    if (RanInRelocatedCopy(folder.Path(), {"libQorDat.so"}))
        return true;
    const CString path = CString("SOFTWARE\\") + key + "\\Global Settings\\";
    EXPECT_TRUE(Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Внутреннее использование", 1L));
    EXPECT_TRUE(Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Код представительства",
                                   CString(Demo::DepartmentCode)));
    EXPECT_TRUE(Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Название представительства",
                                   CString(Demo::DepartmentName)));
    return false;
}

/// The registry folder of a test that may run in a relocated copy.
inline std::string StationRegistryFolder(const TempDir& folder) {
    return RelocatedFolder().empty() ? folder.File("registry") : RelocatedFolder() + "/registry";
}

}  // namespace QorTest
