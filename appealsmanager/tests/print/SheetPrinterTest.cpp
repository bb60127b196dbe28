/*
 * Checks the sheet printer on files made in code. ImageFrames counts the pages of TIFF, JPEG and
 * PNG files, and PrintPages lays a long list and image frames out into a PDF whose sheets are
 * counted by page object. Each test starts the test application and works in a temporary folder of
 * its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SheetFiles.h"
#include "SheetPrinter.h"
#include "TempDir.h"
#include "TestApp.h"

namespace SheetPrinterTest {
namespace {

using AppealsManager::ImageFrames;
using AppealsManager::PrintPage;
using AppealsManager::PrintPages;
using namespace AppealsManagerTest;

TEST(SheetPrinter, CountsTheFramesOfEachImageKind) {
    QorTest::App();
    QorTest::TempDir dir("qor-am-print");
    WriteTiff(dir, "three.tif", 3);
    WriteTiff(dir, "one.tif", 1);
    WriteQtImage(dir, "sheet.jpg");
    WriteQtImage(dir, "sheet.png");
    // These bytes start like a little-endian TIFF but hold no readable page, so the file must
    // count zero frames, just as the missing file does.
    dir.Write("broken.tif", "II*\0garbage");
    // clang-format off
    const struct { const char* file; int frames; } cases[] = {
        {"three.tif", 3}, {"one.tif", 1}, {"sheet.jpg", 1}, {"sheet.png", 1},
        {"broken.tif", 0}, {"missing.tif", 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ImageFrames(dir.Path() / c.file), c.frames) << c.file;
}

TEST(SheetPrinter, ALongListFlowsOntoMoreSheetsAndAnUnreadableFrameIsNotPrinted) {
    QorTest::App();
    QorTest::TempDir dir("qor-am-print");
    WriteTiff(dir, "two.tif", 2);
    std::vector<CString> lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back("строка списка");
    // The list page has no header or image; two.tif has only frames 0 and 1, so the third page
    // asks for a frame that cannot be read.
    const std::vector<PrintPage> pages{
        {CString(), {}, 0, lines},
        {"заголовок", dir.Path() / "two.tif", 1, {}},
        {"заголовок", dir.Path() / "two.tif", 5, {}},
    };
    const auto printed = PrintPages(pages, dir.Text("out.pdf"));
    ASSERT_TRUE(printed.has_value());
    // There is one flag per page, in order; the unreadable frame is marked false while the call as
    // a whole still succeeds.
    EXPECT_EQ(*printed, (std::vector<bool>{true, true, false}));
    const int sheets = PdfPageCount(dir.File("out.pdf"));
    EXPECT_GT(sheets, 2);
    EXPECT_LT(sheets, 12);
}

}  // namespace
}  // namespace SheetPrinterTest
