// The private folder owner that packages and appeal records share: a new 0700 folder under the
// temporary folder, gone with everything in it when its last holder lets it go.
#include "OwnedFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "EnvGuard.h"
#include "TempDir.h"

namespace fs = std::filesystem;

// TMPDIR points at a fresh base, so the new folder can be found as a direct child of it.
TEST(OwnedFolder, MakesAPrivateFolderUnderTheTemporaryFolder) {
    QorTest::TempDir base;
    QorTest::EnvGuard tmp("TMPDIR", base.Path().string());
    QorUtil::OwnedFolder folder;
    CString reason;
    ASSERT_TRUE(folder.Make("qor-owned", reason)) << reason.GetString();
    EXPECT_TRUE(reason.IsEmpty());

    const fs::path disk(folder.Disk());
    EXPECT_EQ(disk.parent_path(), base.Path());
    // rfind with position 0 checks that the name starts with "qor-owned-", followed by a unique
    // part.
    EXPECT_EQ(disk.filename().string().rfind("qor-owned-", 0), 0u) << disk;
    EXPECT_EQ(CString(disk.string().c_str()), folder.Path());
    struct stat info {};
    ASSERT_EQ(::stat(disk.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Only the permission bits are compared: owner read, write and search, nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(OwnedFolder, TwoFoldersOfOnePrefixAreDistinct) {
    QorUtil::OwnedFolder first, second;
    CString reason;
    ASSERT_TRUE(first.Make("qor-owned", reason));
    ASSERT_TRUE(second.Make("qor-owned", reason));
    // The same prefix twice must give two different folders, so two holders never share one.
    EXPECT_NE(first.Disk(), second.Disk());
}

TEST(OwnedFolder, TheLastHolderRemovesTheFolderWithItsFiles) {
    auto owned = std::make_shared<QorUtil::OwnedFolder>();
    CString reason;
    ASSERT_TRUE(owned->Make("qor-owned", reason));
    const fs::path disk(owned->Disk());
    fs::create_directories(disk / "sub");
    std::ofstream(disk / "sub" / "essay.txt") << "text";

    // The copy shares ownership, so releasing the first pointer must leave the folder and its
    // nested file in place.
    auto second = owned;
    owned.reset();
    EXPECT_TRUE(fs::exists(disk / "sub" / "essay.txt")) << "a holder is left";
    second.reset();
    // Releasing the last holder removes the folder together with its subfolder and file.
    EXPECT_FALSE(fs::exists(disk));
}

TEST(OwnedFolder, AFolderThatCannotBeMadeGivesTheSystemsReasonAndOwnsNothing) {
    QorTest::TempDir base;
    QorTest::EnvGuard tmp("TMPDIR", base.Path().string());
    QorUtil::OwnedFolder folder;
    CString reason;
    // The missing subfolder inside the prefix makes creation fail under the redirected TMPDIR.
    EXPECT_FALSE(folder.Make("no-such-folder/qor-owned", reason));
    // The reason is the system's own error text for the failed creation.
    EXPECT_STREQ(reason.GetString(), "No such file or directory");
    EXPECT_TRUE(folder.Path().IsEmpty());
    EXPECT_TRUE(folder.Disk().empty());
}
