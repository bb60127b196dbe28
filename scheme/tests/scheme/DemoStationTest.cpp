// The demo station's settings as the demo tool writes them: the scheme library finds the demo
// scheme and the demo department through them alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "CScheme.h"
#include "CSubjectSheet.h"
#include "DemoStation.h"
#include "EnvGuard.h"
#include "SchemeGlobal.h"
#include "StationSettings.h"
#include "TempDir.h"

namespace DemoStationTest {
namespace {

namespace Demo = QorTest::Demo;

TEST(DemoStation, RegistryNamesTheDemoSchemeFileAndTheDemoDepartment) {
    QorTest::TempDir dir;
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(dir)};
    if (QorTest::RanWithStationSettings(dir, "QorDemoStationTest"))
        return;
    const CString settings = CString(QorTest::StationRegistryFolder(dir).c_str()) + "/../settings";
    std::filesystem::create_directories(std::string(settings.GetString()));
    ASSERT_TRUE(Demo::WriteStationRegistry("QorDemoStationTest", settings, "demo.scheme"));
    CString error;
    ASSERT_EQ(Demo::SaveScheme(settings + "/demo.scheme", &error), 1) << error.GetString();

    long useMode = 0;
    CString code, name;
    EXPECT_EQ(SCHEME::GLOBAL::GetUseMode(useMode, &error), 1) << error.GetString();
    EXPECT_EQ(useMode, 1);
    EXPECT_EQ(SCHEME::GLOBAL::GetDepartmentCode(code, &error), 1) << error.GetString();
    EXPECT_EQ(code, Demo::DepartmentCode);
    EXPECT_EQ(SCHEME::GLOBAL::GetDepartmentName(name, &error), 1) << error.GetString();
    EXPECT_EQ(name, Demo::DepartmentName);
    // An empty path: the scheme file named in the registry.
    SCHEME::CScheme scheme;
    ASSERT_EQ(scheme.LoadFile(CString(), 0, &error), 1) << error.GetString();
    ASSERT_EQ(scheme.InitPointers(&error), 1) << error.GetString();
    ASSERT_NE(Demo::MathematicsSheet(scheme, Demo::ProtocolSheetCode), nullptr);
    EXPECT_EQ(Demo::EssaySheet(scheme)->GetSheetCode(), Demo::EssaySheetCode);
}

}  // namespace
}  // namespace DemoStationTest
