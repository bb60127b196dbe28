#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "ScriptFile.h"
#include "TempDir.h"

namespace RunScriptTest {
namespace {

// The checkout's scripts folder, seen from this suite's data folder.
std::filesystem::path RunScript() {
    return (std::filesystem::path(QOR_TEST_DATA_DIR) / "../../../scripts/run.sh")
        .lexically_normal();
}

// run.sh let a Wayland session without DISPLAY and QT_QPA_PLATFORM=xcb without an X server pass
// its display check: the whole build ran and Qt then aborted the station (exit 134, "Reinstalling
// the application may fix this problem"), as the station's Qt has no Wayland plug-in. It stops
// before the build and says why, and still goes on where the platform needs no display.
TEST(RunScript, WaylandOrXcbWithoutAnXServerWentOnToBuildAndAbort) {
    QorTest::TempDir tools;
    // The packages are all there, and the build is only recorded.
    QorTest::Script(tools, "dpkg-query", "echo 'install ok installed'\n");
    QorTest::Script(tools, "apt-get", "exit 1\n");
    QorTest::Script(tools, "cmake", "echo built >> \"$(dirname \"$0\")/cmake-ran\"\nexit 3\n");
    const std::filesystem::path built = tools.Path() / "cmake-ran";

    // clang-format off
    const struct { const char* display; const char* wayland; const char* platform; bool stops; const char* says; } cases[] = {
        {"",      "wayland-0", "",                true,    "X display"},
        {"",      "",          "xcb",             true,    "DISPLAY is empty"},
        {":9173", "wayland-0", "",                true,    "cannot be reached"},   // no X server there
        {":9173", "",          "wayland",         true,    "QT_QPA_PLATFORM=wayland"},
        {"",      "",          "",                true,    "DISPLAY is empty"},
        {"",      "wayland-0", "offscreen",       false,   ""},
        {"",      "",          "wayland;offscreen", false, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("DISPLAY=") + c.display + " WAYLAND_DISPLAY=" + c.wayland +
                     " QT_QPA_PLATFORM=" + c.platform);
        std::filesystem::remove(built);
        QProcessEnvironment environment;
        environment.insert("PATH",
                           QString::fromStdString(tools.Path().string()) + ":/usr/bin:/bin");
        environment.insert("HOME", QString::fromStdString(tools.Path().string()));
        for (const auto& [name, value] : {std::pair{"DISPLAY", c.display},
                                          {"WAYLAND_DISPLAY", c.wayland},
                                          {"QT_QPA_PLATFORM", c.platform}})
            if (*value)
                environment.insert(name, value);
        QProcess script;
        script.setProcessEnvironment(environment);
        script.start("bash", {QString::fromStdString(RunScript().string())});
        ASSERT_TRUE(script.waitForFinished(60000));
        const std::string said = script.readAllStandardError().toStdString();
        if (c.stops) {
            EXPECT_EQ(script.exitCode(), 1) << said;
            EXPECT_FALSE(std::filesystem::exists(built)) << "built before it stopped";
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            EXPECT_NE(said.find("xvfb-run"), std::string::npos) << said;
        } else {
            EXPECT_TRUE(std::filesystem::exists(built)) << said;
        }
    }
}

}  // namespace
}  // namespace RunScriptTest
