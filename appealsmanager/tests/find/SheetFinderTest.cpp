/*
 * Exercises the sheet finder on a temporary projects tree and a second folder used as a mount
 * point: image and recording lookup by name without regard to case, extensions tried in a fixed
 * order, Windows drives and shares mapped onto the mount, refusal of names that leave the projects
 * folder or go through folder links, readiness of the projects folder, and mapping of save
 * folders.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "CodePage.h"
#include "SheetFinder.h"
#include "TempDir.h"

namespace SheetFinderTest {
namespace {

using AppealsManager::PathMapping;
using AppealsManager::SheetFinder;
namespace fs = std::filesystem;

// Fixture: the same base name with different extensions, the same file name in two folders,
// upper-case names and a file beside the projects folder give each test its cases.
struct Projects {
    QorTest::TempDir dir{"qor-am-find"};
    QorTest::TempDir mount{"qor-am-mount"};
    Projects() {
        dir.Write("projects/Math2026/batch1/00012345.TIF", "x");
        dir.Write("projects/Math2026/batch1/00012346.tiff", "x");
        dir.Write("projects/Math2026/batch2/00012347.jpg", "x");
        dir.Write("projects/Math2026/batch2/00012347.png", "x");
        // A non-ASCII name goes through the code-page conversion, like the expected paths it is
        // compared with.
        dir.Write(CodePage::Cp1251ToUtf8("projects/Math2026/batch2/Лист.PNG"), "x");
        dir.Write("projects/Math2026/a/scan.tif", "a");
        dir.Write("projects/Math2026/b/scan.tif", "b");
        dir.Write("projects/Rus2026/00012345.tif", "x");
        dir.Write("projects/Oral/rec/0000042.ogg", "x");
        dir.Write("projects/Oral/rec/0000043.WAV", "x");
        dir.Write("secret.tif", "x");
        mount.Write("Images/2026/C/SHEET.TIF", "x");
    }
    CString Root() const { return dir.Text("projects"); }
    SheetFinder Finder() const {
        // Both a share prefix and drive S: map onto the mount folder, so either form of a Windows
        // path can reach it.
        return SheetFinder(Root(), {{"\\\\srv\\scans", mount.Text()}, {"S:", mount.Text()}});
    }
    /// The found path below the temporary folders, "" for none.
    std::string Rel(const std::optional<fs::path>& found) const {
        if (!found)
            return "";
        // A found path starting with the mount folder is labelled mount:, anything else is shown
        // relative to the projects folder.
        if (found->string().rfind(mount.Path().string(), 0) == 0)
            return "mount:" + found->lexically_relative(mount.Path()).string();
        return found->lexically_relative(dir.Path() / "projects").string();
    }
};

// The extension-less 00012347 expects the jpg over the png, and an empty project still expects the
// Math2026 copy although Rus2026 holds the same name.
TEST(SheetFinder, FindsImagesByNameWithoutCaseAndAddsTheExtensionsInOrder) {
    Projects p;
    SheetFinder finder = p.Finder();
    // clang-format off
    const struct { const char* reference; const char* project; const char* expected; } cases[] = {
        {"00012345.tif",        "Math2026", "Math2026/batch1/00012345.TIF"},
        {"00012345",            "math2026", "Math2026/batch1/00012345.TIF"},
        {"00012346",            "Math2026", "Math2026/batch1/00012346.tiff"},
        {"00012347",            "Math2026", "Math2026/batch2/00012347.jpg"},
        {"00012347.PNG",        "Math2026", "Math2026/batch2/00012347.png"},
        {"лист",                "Math2026", "Math2026/batch2/Лист.PNG"},
        {"00012345",            "Rus2026",  "Rus2026/00012345.tif"},
        {"b\\scan.tif",         "Math2026", "Math2026/b/scan.tif"},
        {"A/SCAN",              "Math2026", "Math2026/a/scan.tif"},
        {"00012345",            "",         "Math2026/batch1/00012345.TIF"},
        {"00099999",            "Math2026", ""},
        {"00012345",            "Нет",      ""},
        {"",                    "Math2026", ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(p.Rel(finder.FindImage(c.reference, c.project)),
                  CodePage::Cp1251ToUtf8(c.expected))
            << c.reference << " in " << c.project;
}

// Prefixes match without case and only whole folder names: scansX is not the share scans; unknown
// servers and drives find nothing.
TEST(SheetFinder, MapsWindowsDrivesAndSharesOntoMountPoints) {
    Projects p;
    SheetFinder finder = p.Finder();
    // clang-format off
    const struct { const char* reference; const char* expected; } cases[] = {
        {"\\\\srv\\scans\\images\\2026\\c\\sheet.tif", "mount:Images/2026/C/SHEET.TIF"},
        {"\\\\SRV\\Scans\\Images\\2026\\C\\SHEET",     "mount:Images/2026/C/SHEET.TIF"},
        {"s:\\images\\2026\\c\\sheet.tif",             "mount:Images/2026/C/SHEET.TIF"},
        {"S:/Images/2026/C/sheet",                     "mount:Images/2026/C/SHEET.TIF"},
        {"\\\\srv\\scansX\\images\\2026\\c\\sheet.tif", ""},  // not at a folder boundary
        {"\\\\other\\scans\\images\\2026\\c\\sheet.tif", ""},
        {"T:\\images\\2026\\c\\sheet.tif",             ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(p.Rel(finder.FindImage(c.reference, "Math2026")), c.expected) << c.reference;
}

TEST(SheetFinder, NamesFromRecordsCannotLeaveTheProjectsFolder) {
    Projects p;
    p.dir.Write("projects/Math2026/up/x.tif", "x");
    // A file link inside the project pointing at the file beside the projects folder.
    fs::create_symlink(p.dir.Path() / "secret.tif", p.dir.Path() / "projects/Math2026/link.tif");
    SheetFinder finder = p.Finder();
    // An absolute local path that reaches that file directly, without any mapping.
    const CString outside = p.dir.Text() + "/secret.tif";
    // clang-format off
    const struct { const char* reference; const char* project; } refused[] = {
        {"../secret.tif",                      ""},
        {"..\\..\\secret.tif",                 "Math2026"},
        {"up/../../../secret.tif",             "Math2026"},
        {"x.tif",                              ".."},
        {"secret.tif",                         "../"},
        {"link.tif",                           "Math2026"},  // a link out of the folder
        {outside,                              ""},  // absolute, not mapped
        {"S:\\..\\secret.tif",                 ""},
        {"\\\\srv\\scans\\..\\..\\secret.tif", ""},
    };
    // clang-format on
    for (const auto& c : refused)
        EXPECT_EQ(p.Rel(finder.FindImage(c.reference, c.project)), "")
            << c.reference << " in " << c.project;
}

TEST(SheetFinder, FollowsFileLinksInsideButNoFolderLinks) {
    Projects p;
    p.dir.Write("outside/y.tif", "y");
    // The folder link leads out of the projects folder; neither a search by name nor a path
    // through it may find y.tif.
    fs::create_directory_symlink(p.dir.Path() / "outside", p.dir.Path() / "projects/Math2026/out");
    fs::create_symlink(p.dir.Path() / "projects/Math2026/a/scan.tif",
                       p.dir.Path() / "projects/Math2026/same.tif");
    SheetFinder finder = p.Finder();
    EXPECT_EQ(p.Rel(finder.FindImage("y", "Math2026")), "");
    EXPECT_EQ(p.Rel(finder.FindImage("out/y", "Math2026")), "");
    // A file link whose target is inside is followed and reported under the link's own name.
    EXPECT_EQ(p.Rel(finder.FindImage("same", "Math2026")), "Math2026/same.tif");
}

TEST(SheetFinder, FindsRecordingsByNameWithTheAudioExtensions) {
    Projects p;
    SheetFinder finder = p.Finder();
    // The extension is added and subfolders of the project are searched.
    EXPECT_EQ(p.Rel(finder.FindAudio("0000042", "Oral")), "Oral/rec/0000042.ogg");
    EXPECT_EQ(p.Rel(finder.FindAudio("0000043", "")), "Oral/rec/0000043.WAV");
    EXPECT_EQ(p.Rel(finder.FindAudio("0000044", "Oral")), "");
    EXPECT_EQ(p.Rel(finder.FindAudio("", "Oral")), "");
    // A path with a folder part finds nothing, even though the recording exists there.
    EXPECT_EQ(p.Rel(finder.FindAudio("rec/0000042", "Oral")), "");
}

TEST(SheetFinder, IsReadyOnlyWithAReadableProjectsFolder) {
    Projects p;
    EXPECT_TRUE(p.Finder().IsReady());
    EXPECT_FALSE(SheetFinder("", {}).IsReady());
    EXPECT_FALSE(SheetFinder(p.dir.Text("missing"), {}).IsReady());
    // A Windows path is usable only through the mapping table.
    EXPECT_FALSE(SheetFinder("D:\\Projects", {}).IsReady());
    // With D: mapped onto the temporary folder, the path resolves to the existing projects folder.
    EXPECT_TRUE(SheetFinder("D:\\projects", {{"D:", p.dir.Text()}}).IsReady());
    // Skipped as root, where removed permissions would not stop reading the folder.
    if (::geteuid() != 0) {
        fs::permissions(p.dir.Path() / "projects", fs::perms::owner_all, fs::perm_options::remove);
        EXPECT_FALSE(p.Finder().IsReady());
    }
}

// Local folders are kept with backslashes turned into slashes, mapped prefixes are replaced by the
// mount folder, and unknown prefixes, .. segments or an empty folder give no target, printed as an
// empty path.
TEST(SheetFinder, SavesIntoLocalFoldersAndMappedWindowsFoldersOnly) {
    Projects p;
    const SheetFinder finder = p.Finder();
    const std::string mount = p.mount.Path().string();
    // clang-format off
    const struct { const char* folder; std::string expected; } cases[] = {
        {"/srv/sheets/GUID",              "/srv/sheets/GUID"},
        {"sheets\\GUID",                  "sheets/GUID"},
        {"\\\\srv\\scans\\sheets\\GUID",  mount + "/sheets/GUID"},
        {"S:\\sheets\\GUID",              mount + "/sheets/GUID"},
        {"T:\\sheets\\GUID",              ""},
        {"\\\\other\\sheets\\GUID",       ""},
        {"/srv/sheets/../GUID",           ""},
        {"S:\\..\\GUID",                  ""},
        {"",                              ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(finder.TargetFolder(c.folder).value_or(fs::path()).string(), c.expected)
            << c.folder;
}

}  // namespace
}  // namespace SheetFinderTest
