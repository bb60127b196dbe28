// The local copies of appendices: found again by content, numbered beside a stranger of the same
// name, private to the user, and never outside their folder whatever name the database holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AppendixCopy.h"
#include "CSimpleCRC.h"
#include "TempDir.h"

namespace AppendixCopyTest {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes; a file that cannot be opened yields an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Counts every entry below the folder, including subfolders and their contents, so any stray file
// or folder raises the count.
size_t FileCount(const fs::path& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder))
        ++count;
    return count;
}

TEST(AppendixCopy, NumberedNamesKeepTheExtensionOrTakeTheWholeName) {
    // clang-format off
    const struct { const char* name; int n; const char* numbered; } rows[] = {
        {"scan.tif", 2, "scan (2).tif"},
        {"scan.page.tif", 3, "scan.page (3).tif"},
        {"name", 2, " (2)name"},
        {".hidden", 2, " (2).hidden"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_STREQ(AppendixCopy::NumberedName(row.name, row.n).GetString(), row.numbered)
            << row.name;
}

TEST(AppendixCopy, ChecksumIsUpperCaseSha1) {
    EXPECT_STREQ(AppendixCopy::Checksum("test").GetString(),
                 "A94A8FE5CCB19BA61C4C0873D391E987982FBBD3");
}

// The stranger has the wanted name but different bytes, so it stays untouched and our copy takes
// number 2.
TEST(AppendixCopy, AStrangerOfTheSameNameGetsTheNextNumberAndASecondShowWritesNothing) {
    QorTest::TempDir dir;
    WriteAll(dir.Path() / "scan.tif", "someone else's file");
    CString path;
    CString error;
    ASSERT_EQ(AppendixCopy::LocalCopy(dir.Text() + "/", "scan.tif", "our scan", path, &error), 1)
        << error.GetString();
    EXPECT_EQ(fs::path(path.GetString()), dir.Path() / "scan (2).tif");
    EXPECT_EQ(ReadAll(dir.Path() / "scan (2).tif"), "our scan");
    EXPECT_EQ(ReadAll(dir.Path() / "scan.tif"), "someone else's file");

    // A second call with the same content must find the numbered copy again. It must give the same
    // path, leave two files and keep the write time unchanged, which shows nothing was rewritten.
    const auto written = fs::last_write_time(dir.Path() / "scan (2).tif");
    CString again;
    ASSERT_EQ(AppendixCopy::LocalCopy(dir.Text() + "/", "scan.tif", "our scan", again, &error), 1);
    EXPECT_EQ(again, path);
    EXPECT_EQ(FileCount(dir.Path()), 2u);
    EXPECT_EQ(fs::last_write_time(dir.Path() / "scan (2).tif"), written);
}

TEST(AppendixCopy, ANameWithoutADotIsNumberedInFront) {
    QorTest::TempDir dir;
    WriteAll(dir.Path() / "name", "other");
    CString path, error;
    ASSERT_EQ(AppendixCopy::LocalCopy(dir.Text() + "/", "name", "ours", path, &error), 1);
    EXPECT_EQ(fs::path(path.GetString()), dir.Path() / " (2)name");
}

// The permission bits must be exactly 0600: read and write for the owner and nothing for group or
// others.
TEST(AppendixCopy, CopiesAreReadableByTheUserOnly) {
    QorTest::TempDir dir;
    CString path, error;
    ASSERT_EQ(AppendixCopy::LocalCopy(dir.Text() + "/", "a.pdf", "%PDF", path, &error), 1);
    struct stat info {};
    ASSERT_EQ(::stat(path.GetString(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AppendixCopy, NamesThatLeaveTheFolderAreRefusedAndNothingIsWritten) {
    QorTest::TempDir outer;
    const fs::path folder = outer.Path() / "view";
    fs::create_directory(folder);
    const CString absolute = outer.Text() + "/abs.txt";
    // The control-character name is split into two literals because "\x01b" would be read as a
    // single hex escape.
    for (const CString& name : {CString("../x"), absolute,
                                CString("a\x01"
                                        "b"),
                                CString("..")}) {
        CString path, error;
        // Each name must be refused with a return of 0 and a non-empty error.
        EXPECT_EQ(AppendixCopy::LocalCopy(CString(folder.string().c_str()) + "/", name, "x", path,
                                          &error),
                  0)
            << name.GetString();
        EXPECT_FALSE(error.IsEmpty());
    }
    // Only the view folder itself may exist under outer, which shows no file was written inside it
    // or beside it.
    EXPECT_EQ(FileCount(outer.Path()), 1u);
}

}  // namespace
}  // namespace AppendixCopyTest
