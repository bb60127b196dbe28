/*
 * Tests OpenWithDefaultProgram, which opens a file with its default program, both through the
 * recording opener that stands in while it lives and through the desktop opener. The recording
 * opener returns queued numeric answers and records each verb and path. OpenWithDefaultProgram
 * turns an answer into 1 or 0 plus an error text. UTIL::GetShellExecError turns the desktop
 * opener's failures into texts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CQtFileOpener.h"
#include "IFileOpener.h"
#include "RecordingFileOpener.h"
#include "TempDir.h"
#include "TestApp.h"
#include "UtilErrors.h"

namespace {

using QorUtilLibrary::CQtFileOpener;
using QorUtilLibrary::OpenWithDefaultProgram;

TEST(FileOpener, DoubleRecordsTheVerbAndPathAndReportsItsAnswer) {
    QorTest::RecordingFileOpener opener;
    // Answers are used in order. 33 gives success and leaves the error text untouched; 31 gives 0
    // and replaces the old text with the no-associated-application text rather than appending to
    // it.
    opener.Answer(33);
    opener.Answer(31);
    CString error = "прежний текст";
    EXPECT_EQ(OpenWithDefaultProgram("C:\\ViewAppendix\\лист 1.tif", error), 1);
    EXPECT_EQ(error, CString("прежний текст"));
    EXPECT_EQ(OpenWithDefaultProgram("/tmp/b.pdf", error), 0);
    EXPECT_EQ(error,
              CString("Нету приложения ассоциирующегося с расширением или ошибка печати.\n"));
    ASSERT_EQ(opener.Requests().size(), 2u);
    EXPECT_EQ(opener.Requests()[0].verb, CString("open"));
    EXPECT_EQ(opener.Requests()[0].path, CString("C:\\ViewAppendix\\лист 1.tif"));
    EXPECT_EQ(opener.Requests()[1].path, CString("/tmp/b.pdf"));
}

// Every case fails before the desktop is asked: no test starts a program.
TEST(FileOpener, DesktopOpenerRefusesWhatItCannotOrMustNotOpen) {
    QorTest::App();
    QorTest::TempDir dir;
    dir.Write("script.sh", "#!/bin/sh\necho run\n");
    ::chmod(dir.File("script.sh").c_str(), 0755);
    dir.Write("лист.tif", "II*");
    // clang-format off
    const struct { const char* verb; CString path; const char* text; } cases[] = {
        {"open",  dir.Text("нет такого.pdf"),       "Указанный файл не найден.\n"},
        {"open",  CString(),                         "Указанный файл не найден.\n"},
        {"open",  dir.Text("нет папки/лист.tif"),   "Указанный путь не найден.\n"},
        {"open",  dir.Text("script.sh"),             "Отказано в доступе к файлу.\n"},
        {"open",  dir.Text(),                        "Отказано в доступе к файлу.\n"},
        {"print", dir.Text("лист.tif"),              "Нету приложения ассоциирующегося с расширением или ошибка печати.\n"},
    };
    // clang-format on
    CQtFileOpener opener;
    for (const auto& c : cases) {
        CString error;
        // GetShellExecError returns 0 for each of these failures and fills in the error text. The
        // path is streamed out on failure to name the case.
        EXPECT_EQ(UTIL::GetShellExecError(opener.ShellOpen(c.verb, c.path), error), 0)
            << c.path.GetString();
        EXPECT_EQ(error, CString(c.text)) << c.path.GetString();
    }
    // With no double installed the desktop's opener answers.
    CString error;
    // No recording opener exists at this point, so the call reaches the desktop opener and reports
    // a missing file.
    EXPECT_EQ(OpenWithDefaultProgram(dir.Text("нет такого.pdf"), error), 0);
    EXPECT_EQ(error, CString("Указанный файл не найден.\n"));
}

}  // namespace
