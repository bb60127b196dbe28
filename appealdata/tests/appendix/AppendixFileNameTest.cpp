// Stored file names of appendices are written only as plain names inside the folder shown from.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "CAppeal.h"
#include "CAttachments.h"
#include "CodePage.h"
#include "TempDir.h"

namespace {

// Each row pairs a name with the expected CheckFileName result: 1 for a plain base name, 0 for a
// separator of either kind, a drive prefix, a line break or an empty name. The row "a..b" shows
// that any double dot is refused, not only a whole parent step, while "a.b.pdf" shows that single
// dots are fine.
TEST(AppendixFileName, OnlyPlainBaseNamesPass) {
    struct Row {
        const char* name;
        int ok;
    };
    // clang-format off
    const Row rows[] = {
        {"скан 1.tif", 1},
        {"a.b.pdf", 1},
        {"../x", 0},
        {"..", 0},
        {"a..b", 0},
        {"/etc/passwd", 0},
        {"C:\\Windows\\x.exe", 0},
        {"sub/x", 0},
        {"sub\\x", 0},
        {"x\ny", 0},
        {"", 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        CString error;
        EXPECT_EQ(CObjectAppendix::CheckFileName(row.name, &error), row.ok) << row.name;
        // A refused name must set exactly the quoted message with the name inside it, so the whole
        // error text is compared.
        if (!row.ok) {
            CString text;
            text.Format("Недопустимое имя файла '%s'.", row.name);
            EXPECT_EQ(error, text);
        }
    }
}

TEST(AppendixFileName, RefusedNamesWriteNothingOutsideTheFolder) {
    QorTest::TempDir temp{"qor-appendix-name"};
    std::filesystem::create_directories(temp.Path() / "shown");
    temp.Write("content.bin", "PDF");
    CAppealAppendix appendix;
    ASSERT_EQ(appendix.LoadFile(temp.Text("content.bin"), nullptr), 1);
    // One name is a parent step and the other is a full path into the temporary folder. SaveData
    // must return 0 and set an error for both.
    for (const CString& name : {CString("../x"), temp.Text("y")}) {
        appendix.SetFileName(name);
        CString path;
        CString error;
        EXPECT_EQ(appendix.SaveData(temp.Text("shown"), path, &error), 0) << name.GetString();
        EXPECT_FALSE(error.IsEmpty());
    }
    // Neither refused save may have left a file where its name pointed.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "x"));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "y"));

    appendix.SetFileName("scan.pdf");
    CString path;
    ASSERT_EQ(appendix.SaveData(temp.Text("shown"), path, nullptr), 1);
    EXPECT_EQ(path, temp.Text("shown/scan.pdf"));
    // The written appendix must be readable and writable by its owner only, mode 0600.
    struct stat status {};
    ASSERT_EQ(::stat(CodePage::Cp1251ToUtf8(path.str()).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    CAttachments attachments;
    // Attachments apply the same check: Add refuses a parent-step name and stores nothing.
    EXPECT_EQ(attachments.Add("../x", "x", "a", 1, nullptr), 0);
    EXPECT_EQ(attachments.Size(), 0u);
}

}  // namespace
