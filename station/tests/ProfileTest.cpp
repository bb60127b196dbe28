/*
 * Tests that the station profile falls back to defaults when nothing is stored, reads back what it
 * writes, accepts only ';' or '#' as the file spacer, converts stored blue-green-red colours to
 * and from QColor, and keeps the four latest file paths whole. Each test runs under its own
 * registry key in a registry folder inside the test's temporary directory, so tests never see each
 * other's values.
 */
#include <gtest/gtest.h>

#include "CRecentFileList.h"
#include "EnvGuard.h"
#include "Profile.h"
#include "StationProfile.h"
#include "TempDir.h"

namespace ProfileTest {
namespace {

// The station's own profile under a registry key of this test, in a private registry folder.
class ProfileTest : public ::testing::Test {
protected:
    // Every test's profile reads and writes go under this key.
    void SetUp() override { Profile::SetRegistryKey("QorStationProfileTest"); }
    void TearDown() override { Profile::SetRegistryKey(CString()); }
    QorTest::TempDir dir;
    // Declared after `dir`, so the temporary directory is already built when its path is taken
    // here.
    QorTest::RegistryDirGuard registry{dir.File("registry")};
};

TEST_F(ProfileTest, DefaultsWhenNothingIsStored) {
    const StationProfile::Values values = StationProfile::Read();
    EXPECT_EQ(values.departmentCode, "");
    EXPECT_EQ(values.testTypeCode, -1);
    EXPECT_EQ(values.subjectCode, -1);
    EXPECT_EQ(values.subjectSheetCode, -1);
    EXPECT_EQ(values.outerColor, 0x7F0000u);
    EXPECT_EQ(values.innerColor, 127u);
    EXPECT_EQ(values.fileSpacer, ';');
    EXPECT_EQ(values.saveHeader, 0);
}

TEST_F(ProfileTest, ValuesRoundTrip) {
    StationProfile::Values written;
    written.departmentCode = "7701";
    written.testTypeCode = 4;
    written.subjectCode = 1;
    written.subjectSheetCode = 3;
    StationProfile::WriteCodes(written);
    StationProfile::WriteOuterColor(0x00112233);
    StationProfile::WriteInnerColor(0x00AABBCC);
    // Writes the spacer and the header flag together; both are checked below.
    StationProfile::WriteFormat('#', 1);
    const StationProfile::Values read = StationProfile::Read();
    EXPECT_EQ(read.departmentCode, "7701");
    EXPECT_EQ(read.testTypeCode, 4);
    EXPECT_EQ(read.subjectCode, 1);
    EXPECT_EQ(read.subjectSheetCode, 3);
    EXPECT_EQ(read.outerColor, 0x00112233u);
    EXPECT_EQ(read.innerColor, 0x00AABBCCu);
    EXPECT_EQ(read.fileSpacer, '#');
    EXPECT_EQ(read.saveHeader, 1);
    // The values sit where the profile keeps them, under the program's section.
    EXPECT_EQ(Profile::GetProfileInt("Settings", "FileSpacer", 0), UINT('#'));
}

TEST_F(ProfileTest, OnlySemicolonOrHashSeparates) {
    for (const auto& [stored, read] :
         {std::pair{';', ';'}, std::pair{'#', '#'}, std::pair{',', ';'}, std::pair{'\t', ';'}}) {
        StationProfile::WriteFormat(stored, 0);
        // A ',' or tab written is read back as ';', while ';' and '#' come back as written.
        EXPECT_EQ(StationProfile::Read().fileSpacer, read) << int(stored);
    }
}

TEST_F(ProfileTest, ColoursAreKeptBlueGreenRed) {
    // 0x7F0000 is dark blue, 127 dark red.
    EXPECT_EQ(StationProfile::ToQColor(0x7F0000), QColor(0, 0, 0x7F));
    EXPECT_EQ(StationProfile::ToQColor(127), QColor(0x7F, 0, 0));
    // Red goes to the low byte and blue to the third: (0x11, 0x22, 0x33) is stored as 0x00332211.
    EXPECT_EQ(StationProfile::FromQColor(QColor(0x11, 0x22, 0x33)), 0x00332211u);
}

TEST_F(ProfileTest, RecentFilesKeepFourWholePaths) {
    const CString longPath = "/home/operator/Пакеты/2026/май/очень длинное имя папки/" +
                             CString('x', 150) + "/77010140-01.b2p";
    CRecentFileList list;
    for (const char* path : {"/a/1.b2p", "/a/2.b2p", "/a/3.b2p", "/a/4.b2p"})
        list.Add(path);
    list.Add(longPath);
    list.Add("/a/3.b2p");
    // The newest path comes first and a fifth path drops the oldest: 1 to 4 give 4 3 2 1, the long
    // path pushes out 1, and re-adding 3 moves it to the front.
    EXPECT_EQ(list.Paths(), (std::vector<CString>{"/a/3.b2p", longPath, "/a/4.b2p", "/a/2.b2p"}));
    list.WriteList();
    CRecentFileList read;
    // A fresh list must read back the same four paths, the long one unshortened.
    read.ReadList();
    EXPECT_EQ(read.Paths(), list.Paths());
    EXPECT_EQ(read.GetSize(), 4);
}

}  // namespace
}  // namespace ProfileTest
