/*
 * Checks OUF's time parsing and its guarded open and read helpers, and UTIL::OpenFile, against
 * real files. Each file test builds its own FoldersTest::TempDir, so the files it writes exist
 * only for that test. CountingFile wraps CFile so a test can count how many opens OpenFile tries.
 */
#include "OUF.h"

#include <gtest/gtest.h>

#include "CFile.h"
#include "CFileException.h"
#include "FileFunctions.h"
#include "FoldersTestSupport.h"
#include "UtilErrors.h"

namespace {

// Counts the opens it is asked for.
class CountingFile : public CFile {
public:
    // Incremented by each Open call before the real open runs, so a failed open is counted too.
    int opens = 0;
    BOOL Open(LPCTSTR name, UINT flags, CFileException* error) override {
        ++opens;
        return CFile::Open(name, flags, error);
    }
};

}  // namespace

// Day comes first: "5.3.2024" gives 5 March 2024 at 00:00:00, and a time without seconds gets 0.
// Years 1970 and 2038, 29 February of a non-leap year, month 13, hour 24, slashes and an empty
// string are all refused.
TEST(OUF, String2TimeTakesTheFixedFormsOnly) {
    const CTime fallback(1999, 1, 1, 0, 0, 0);
    struct {
        const char* text;
        int result;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {"05.03.2024 14:07:09", 1, 2024, 3, 5, 14, 7, 9},
        {"5.3.2024", 1, 2024, 3, 5, 0, 0, 0},
        {"2024-03-05 14:07", 1, 2024, 3, 5, 14, 7, 0},
        {" 29.02.2024 23:59:59 ", 1, 2024, 2, 29, 23, 59, 59},
        {"31.12.1970 10:00:00", 0, 0, 0, 0, 0, 0, 0},  // before 1971
        {"01.01.2038", 0, 0, 0, 0, 0, 0, 0},
        {"29.02.2023", 0, 0, 0, 0, 0, 0, 0},
        {"05.13.2024", 0, 0, 0, 0, 0, 0, 0},
        {"05.03.2024 24:00", 0, 0, 0, 0, 0, 0, 0},
        {"03/05/2024", 0, 0, 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0, 0},
        {"01.01.1999 00:00:00", 0, 0, 0, 0, 0, 0, 0},  // the fallback itself
    };
    for (const auto& c : cases) {
        // Starting from the current time shows that a refused text overwrites the value with the
        // fallback. It is not simply left alone.
        CTime time = CTime::GetCurrentTime();
        EXPECT_EQ(OUF::String2Time(c.text, time), c.result) << c.text;
        // The 1999 fallback text parses to the fallback value yet still returns 0, as the last
        // case expects.
        EXPECT_EQ(time, c.result ? CTime(c.y, c.mo, c.d, c.h, c.mi, c.s) : fallback) << c.text;
    }
}

TEST(OUF, SafetyOpenReplacesTheErrorText) {
    FoldersTest::TempDir dir;
    dir.Write("here.txt", "x");
    CFile file;
    CString error = "прежнее";
    // A successful open returns 1 and leaves the earlier error text as it was.
    EXPECT_EQ(OUF::LCF_SAFETY_FILE_OPEN(&file, CFile::modeRead, dir.Text("here.txt"), &error), 1);
    EXPECT_EQ(error, "прежнее");
    file.Close();
    EXPECT_EQ(OUF::LCF_SAFETY_FILE_OPEN(&file, CFile::modeRead, dir.Text("none.txt"), &error), 0);
    EXPECT_EQ(error, "Невозможно открыть файл " + dir.Text("none.txt"));
    // A null file pointer returns 0 even with a null error pointer.
    EXPECT_EQ(OUF::LCF_SAFETY_FILE_OPEN(nullptr, CFile::modeRead, dir.Text("here.txt"), nullptr),
              0);
}

TEST(UTIL, OpenFileRetriesTenTimesThenReportsTheCodes) {
    FoldersTest::TempDir dir;
    CountingFile file;
    CString error;
    EXPECT_EQ(UTIL::OpenFile(&file, dir.Text("none.txt"), CFile::modeRead, &error), 0);
    // A missing file is tried ten times before OpenFile gives up.
    EXPECT_EQ(file.opens, 10);
    CString expected;
    // The report is the file's message built with 0, then the CFileException cause and errno on
    // their own line.
    expected.Format("%s\nПричина: cause - %d, OsError - %d.\n",
                    UTIL::GetOpenFileErrorMessage(dir.Text("none.txt"), 0).GetString(),
                    CFileException::fileNotFound, ENOENT);
    EXPECT_EQ(error, expected);

    dir.Write("here.txt", "x");
    CountingFile good;
    EXPECT_EQ(UTIL::OpenFile(&good, dir.Text("here.txt"), CFile::modeRead, &error), 1);
    // An open that succeeds on the first try is not repeated.
    EXPECT_EQ(good.opens, 1);

    error.Empty();
    EXPECT_EQ(UTIL::OpenFile(nullptr, dir.Text("here.txt"), CFile::modeWrite, &error), 0);
    // Only the first line is compared: it is the message built with 1, where the missing file
    // above gave the one built with 0.
    EXPECT_EQ(error.Left(error.Find('\n')), UTIL::GetOpenFileErrorMessage(dir.Text("here.txt"), 1));
}

TEST(OUF, SafeReadOfAFolderClaimedEndlessMemory) {
    FoldersTest::TempDir dir;
    unsigned char* data = nullptr;
    // Starts at 7 so the test can see the failed read reset it to 0.
    ULONGLONG length = 7;
    CString error;
    EXPECT_EQ(OUF::LCF_SAFETY_FILE_READ(dir.Text(), data, length, &error), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(error, "Невозможно открыть файл " + dir.Text());
}
