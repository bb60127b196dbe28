#pragma once

// The station settings the scheme reads package names with (department 7701), for tests that
// save or load packages by file name.
#include <string>

#include "CString.h"
#include "DemoStation.h"
#include "RelocatedCopy.h"
#include "TempDir.h"

namespace QorTest {

/// The settings are found through settings.xml beside the library: the test runs again in a copy
/// of the program that finds its own settings.xml in `folder`, naming registry key `key`, and
/// its own registry. True here, false in the copy, where the settings are then in place. The
/// caller keeps its registry in StationRegistryFolder(folder).
inline bool RanWithStationSettings(const TempDir& folder, const char* key) {
    folder.Write("settings.xml", Demo::SettingsXml(key));
    if (RanInRelocatedCopy(folder.Path(), {"libQorDat.so"}))
        return true;
    EXPECT_TRUE(Demo::WriteStationRegistry(key));
    return false;
}

/// The registry folder of a test that may run in a relocated copy.
inline std::string StationRegistryFolder(const TempDir& folder) {
    return RelocatedFolder().empty() ? folder.File("registry") : RelocatedFolder() + "/registry";
}

}  // namespace QorTest
