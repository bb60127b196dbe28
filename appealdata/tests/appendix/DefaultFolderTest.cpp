/*
 * Tests how CObjectAppendix picks its default folder for appendices. With no folder set,
 * DefaultFolder passes over the Windows path it is given and returns a ViewAppendix folder under
 * XDG_CACHE_HOME, created with mode 0700. A folder given to SetDefaultFolder is used in its place,
 * with its backslashes turned to slashes and a trailing slash added. Setting an empty folder
 * brings the cache folder back, and TearDown does that after every test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CObjectAppendix.h"
#include "CodePage.h"
#include "EnvGuard.h"
#include "TempDir.h"

namespace {

// Returns the permission bits of folder, or -1 when it is missing or is not a directory. The
// CP1251 path text is converted to UTF-8 before stat sees it.
int Mode(const CString& folder) {
    struct stat status {};
    if (::stat(CodePage::Cp1251ToUtf8(folder.str()).c_str(), &status) != 0 ||
        !S_ISDIR(status.st_mode))
        return -1;
    return int(status.st_mode & 0777);
}

class DefaultFolderTest : public ::testing::Test {
protected:
    void TearDown() override { CObjectAppendix::SetDefaultFolder(CString()); }

    QorTest::TempDir temp{"qor-appendix"};
    QorTest::EnvGuard cache{"XDG_CACHE_HOME", temp.File("cache")};
};

TEST_F(DefaultFolderTest, CacheFolderUntilAnotherIsSetThenBack) {
    const CString cached = temp.Text("cache/ViewAppendix/");
    EXPECT_EQ(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\"), cached);
    EXPECT_EQ(Mode(cached), 0700);

    CObjectAppendix::SetDefaultFolder(temp.Text("shown\\Приложения"));
    const CString set = temp.Text("shown/Приложения/");
    EXPECT_EQ(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\"), set);
    EXPECT_EQ(Mode(set), 0700);

    CObjectAppendix::SetDefaultFolder(CString());
    EXPECT_EQ(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\"), cached);
}

TEST_F(DefaultFolderTest, ExistingFolderKeepsItsRightsAndAnImpossibleOneGivesNothing) {
    std::filesystem::create_directories(temp.Path() / "open");
    std::filesystem::permissions(temp.Path() / "open", std::filesystem::perms(0755));
    CObjectAppendix::SetDefaultFolder(temp.Text("open/"));
    EXPECT_EQ(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\"), temp.Text("open/"));
    EXPECT_EQ(Mode(temp.Text("open")), 0755);

    // A path below a regular file can never be created, so DefaultFolder gives an empty string
    // instead of a folder.
    temp.Write("file", "x");
    CObjectAppendix::SetDefaultFolder(temp.Text("file/below"));
    EXPECT_TRUE(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\").IsEmpty());
}

}  // namespace
