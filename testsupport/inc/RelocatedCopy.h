#pragma once

// Runs one test again in a copy of the test program placed in a private folder, with some of
// the build's libraries copied beside it. Code that reads files beside the program or beside
// one of its libraries (settings.xml) then finds the test's own files, and the build folder that
// other test programs share stays untouched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace QorTest {

/// Inside the copy: the folder the copy runs from; empty in the test program itself.
inline std::string RelocatedFolder() {
    const char* folder = std::getenv("QOR_RELOCATED_FOLDER");
    return folder ? folder : std::string();
}

/// In the test program: copies it and `libraries` (file names in the program's folder) into
/// `folder` (which the caller has filled with the files the test needs), runs the current test
/// there and checks that it ran and passed, or skips the test when the copy skipped it; returns
/// true. Inside the copy returns false at once,
/// and the test goes on.
inline bool RanInRelocatedCopy(const std::filesystem::path& folder,
                               std::initializer_list<const char*> libraries) {
    namespace fs = std::filesystem;
    if (!RelocatedFolder().empty())
        return false;
    const fs::path program = fs::read_symlink("/proc/self/exe");
    const fs::path copy = folder / program.filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    for (const char* library : libraries)
        fs::copy_file(program.parent_path() / library, folder / library,
                      fs::copy_options::overwrite_existing);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path marker = folder / "relocated-test-ran";
    // The copied libraries come first; the rest stay beside the real program.
    const std::string command = "QOR_RELOCATED_FOLDER='" + folder.string() + "' LD_LIBRARY_PATH='" +
                                folder.string() + ":" + program.parent_path().string() + "' '" +
                                copy.string() + "' --gtest_filter='" + info->test_suite_name() +
                                "." + info->name() + "' > '" + (folder / "output.txt").string() +
                                "' 2>&1; echo $? > '" + marker.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream result(marker);
    int status = -1;
    result >> status;
    std::ifstream output(folder / "output.txt");
    const std::string text((std::istreambuf_iterator<char>(output)), {});
    EXPECT_EQ(status, 0) << "the relocated copy failed:\n" << text;
    // A copy that skipped (no test server, say) skips the test here too, with its reason.
    if (status == 0 && text.find("[  SKIPPED ] 1 test") != std::string::npos) {
        const std::size_t reason = text.find("Skipped\n");
        const std::string why =
            reason == std::string::npos
                ? std::string()
                : text.substr(reason + 8, text.find('\n', reason + 8) - reason - 8);
        [&] { GTEST_SKIP() << why; }();
        return true;
    }
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
    return true;
}

}  // namespace QorTest
