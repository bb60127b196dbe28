/*
 * Checks the workbook engine that saves the appeal protocol copy. The first two tests put scripted
 * soffice and lp first on PATH. The first test prints fixture appeals through _DoPrintProtocol,
 * loads the saved copy and compares each visible page with Expected, which replays the cells the
 * printer recorded in Pages. A removed registration sheet must fail before anything is saved. The
 * merge test prepares all nine pages with PreparePage and checks every written cell against the
 * template's merged areas.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AppendixPrinter.h"
#include "EnvGuard.h"
#include "ProtocolFiles.h"
#include "ProtocolFixture.h"
#include "ScriptFile.h"
#include "SheetWorkbook.h"
#include "TempDir.h"

namespace AppendixPrinterEngineTest {
namespace {

namespace fs = std::filesystem;

using Cells = std::map<std::pair<int, int>, CString>;

// What a prepared page leaves in its worksheet: later entries overwrite earlier ones, a cleared
// range empties its cells, and each row deletion moves the cells below it up within its columns.
Cells Expected(const CAppealPrinter::page_t& page) {
    Cells cells;
    // Entries are replayed in the order page.cells yields them, since a later entry overwrites or
    // moves what an earlier one left.
    for (const auto& [sequence, cell] : page.cells) {
        if (cell.kind == 1 && !cell.values.empty()) {
            cells[{cell.row, cell.column}] = cell.values[0];
        } else if (cell.kind == 2) {
            // Value i goes to (row + i*rowStep, column + i*columnStep). For example, row 13 with
            // rowStep 2 and three values fills rows 13, 15 and 17.
            for (size_t i = 0; i < cell.values.size(); ++i)
                cells[{cell.row + static_cast<int>(i) * cell.rowStep,
                       cell.column + static_cast<int>(i) * cell.columnStep}] = cell.values[i];
        } else if (cell.kind == 3) {
            // Here the steps are extents with both ends included: row 5 with rowStep 2 covers rows
            // 5 to 7. Each cell gets the first value, or empty text when there is none.
            for (int r = cell.row; r <= cell.row + cell.rowStep; ++r)
                for (int c = cell.column; c <= cell.column + cell.columnStep; ++c)
                    cells[{r, c}] = cell.values.empty() ? CString() : cell.values[0];
        } else if (cell.kind == 4) {
            // Cells right of the deletion's column or above its row keep their place. Cells below
            // it in columns up to cell.column move up one, and its own row in those columns is
            // dropped. For a deletion at row 10, column 5: (12,3) moves to (11,3), (10,3) is
            // dropped and (12,6) stays.
            Cells moved;
            for (const auto& [at, value] : cells) {
                const auto [r, c] = at;
                if (c > cell.column || r < cell.row)
                    moved[at] = value;
                else if (r > cell.row)
                    moved[{r - 1, c}] = value;
            }
            cells = std::move(moved);
        }
    }
    return cells;
}

std::string ReadAll(const std::string& path) {
    // Reads the file byte for byte. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A soffice that makes the PDF by copying its last argument and an lp that accepts it.
struct PrintingTools {
    // bin is declared before path, so it is destroyed after the guard that points PATH at it.
    QorTest::TempDir bin{"qor-protocol-bin"};
    std::unique_ptr<QorTest::EnvGuard> path;
    PrintingTools() {
        // The soffice script keeps its last argument and copies that .xlsx to a .pdf beside it.
        // The lp script always exits 0.
        QorTest::Script(bin, "soffice",
                        "for a in \"$@\"; do last=\"$a\"; done\n"
                        "cp \"$last\" \"${last%.xlsx}.pdf\"\n");
        QorTest::Script(bin, "lp", "exit 0\n");
        // PATH is cut down to the script folder and the system folders, so these scripts are the
        // ones found.
        path = std::make_unique<QorTest::EnvGuard>("PATH", bin.Path().string() + ":/usr/bin:/bin");
    }
};

// The folder under the image-sheets directory where the saved copy is expected.
const char kFolder[] = "0A1B2C3D-0000-0000-0000-000000000001";

// Each fixture printed twice through the workbook engine: the copy holds what the last run
// prepared (page 7 after its deletions), the hidden pages are very hidden, the template is
// unchanged. The fixtures of the golden maps are among them, so their copies hold those maps.
TEST(AppendixPrinterEngine, CopyHoldsThePreparedPages) {
    PrintingTools tools;
    CString beside;
    const std::string templatePath = AppendixPrinterFiles::FindTemplate(beside).GetString();
    ASSERT_FALSE(templatePath.empty()) << beside.GetString();
    // The template's bytes are read before printing and compared at the end of each case, so any
    // write into the template shows up.
    const std::string templateBytes = ReadAll(templatePath);

    PrinterTest::AppealSpec written;
    written.tasks = {{1, 1, 1}, {2, 1, 2}, {27, 2, 1}};
    written.answersB = {{"12", 1}, {"абв", 0}};
    written.answersC = {{"2", 2}};
    PrinterTest::AppealSpec oral;
    oral.appealType = 3;
    oral.tasks = {{1, 3, 1}};
    oral.answersD = {{"ответ", 2}};
    oral.oralSheet = true;
    struct Spot {
        int page, row, column;
        const char* text;
    };
    // A few cells by hand: the second run's year, page 7's marks after the rows above them went.
    // clang-format off
    const struct { const char* what; PrinterTest::AppealSpec spec; short kind; const char* copy; std::vector<Spot> spots; } cases[] = {
        {"written appeal", written, 1, "Protocol-AP-OLK.xlsx",
         {{1, 7, 27, "2"}, {1, 7, 28, "8"}, {4, 13, 1, "1(B01)"}, {4, 15, 6, "абв"}, {7, 32, 5, "15"}}},
        {"oral recheck", oral, 2, "Protocol-R-Oral.xlsx",
         {{2, 9, 28, "8"}, {6, 15, 8, "ответ"}, {7, 19, 11, "3"}}},
        {"type 1 written", PrinterTest::WrittenSpec(), 1, "Protocol-AP-OLK.xlsx", {}},
        {"type 3 recheck", PrinterTest::WithType(PrinterTest::WrittenSpec(), 3), 2, "Protocol-R.xlsx", {}},
        {"test type 5", PrinterTest::JavSpec(), 1, "Protocol-jav-olk.xlsx", {}},
        {"oral only", PrinterTest::OralOnlySpec(), 1, "Protocol-AP-Oral-OLK.xlsx", {}},
        {"oral and written", PrinterTest::OralAndWrittenSpec(), 1, "Protocol-AP-Oral-Full-OLK.xlsx", {}},
        {"region 50", PrinterTest::WithType(PrinterTest::WrittenSpec(), 1, 50), 1, "Protocol-AP-OLK.xlsx", {}},
        {"type 6", PrinterTest::WithType(PrinterTest::WrittenSpec(), 6), 2, "Protocol-R.xlsx", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own image folder and settings, so a copy left by another case cannot
        // satisfy the folder checks.
        QorTest::TempDir images("qor-protocol-images");
        CKorvaneSettings settings;
        settings.SetImageSheets(images.Text());
        PrinterTest::ProtocolAppeal appeal(c.spec);
        CAppealPrinter printer;
        // The same appeal is printed in two different years with the clock fixed at noon. The
        // second run's copy replaces the first. printer.Pages keeps what that run prepared, and
        // Expected replays it below.
        for (int year : {2027, 2028}) {
            PrinterTest::ClockGuard clock(PrinterTest::Noon(year, 3, 9));
            CAppealPrinter run;
            long out = 7;
            short kind = c.kind;
            CString error;
            EXPECT_EQ(run._DoPrintProtocol(appeal.Appeal(), settings, CString(), out, kind, &error),
                      1)
                << error.GetString();
            printer.Pages = run.Pages;
        }
        const fs::path copy = images.Path() / kFolder / c.copy;
        ASSERT_TRUE(fs::exists(copy));
        // After both runs the folder holds exactly one file, the copy.
        EXPECT_EQ(std::distance(fs::directory_iterator(copy.parent_path()), {}), 1);
        const auto book = QorSheet::Workbook::LoadFile(CString(copy.string().c_str()));
        ASSERT_EQ(printer.Pages.size(), 9u);
        for (const auto& [number, page] : printer.Pages) {
            SCOPED_TRACE(number);
            // Hidden pages must be very hidden, and their cells are not checked. Visible pages
            // must hold every cell that Expected derives.
            EXPECT_EQ(book->SheetVisibility(number),
                      page.hide ? QorSheet::Visibility::VeryHidden : QorSheet::Visibility::Visible);
            if (page.hide)
                continue;
            for (const auto& [at, value] : Expected(page))
                EXPECT_EQ(book->GetText(number, at.first, at.second), value)
                    << at.first << "," << at.second;
        }
        // The hand-written spots check values independently of Expected.
        for (const Spot& spot : c.spots)
            EXPECT_EQ(book->GetText(spot.page, spot.row, spot.column), CString(spot.text))
                << spot.page << ":" << spot.row << "," << spot.column;
        EXPECT_EQ(ReadAll(templatePath), templateBytes);
    }
}

TEST(AppendixPrinterEngine, MissingSourceSavesNothing) {
    PrintingTools tools;
    QorTest::TempDir images("qor-protocol-images");
    CKorvaneSettings settings;
    settings.SetImageSheets(images.Text());
    PrinterTest::AppealSpec spec;
    spec.tasks = {{1, 1, 1}};
    PrinterTest::ProtocolAppeal appeal(spec);
    // With the registration sheet emptied, _DoPrintProtocol returns 0 with an error naming that
    // source, and no copy is written.
    appeal.Test().GetComplect()->SetSheet_R({});
    CAppealPrinter printer;
    long out = 7;
    short kind = 1;
    CString error;
    EXPECT_EQ(printer._DoPrintProtocol(appeal.Appeal(), settings, CString(), out, kind, &error), 0);
    EXPECT_NE(error.Find("Нет данных для протокола: регистрационный бланк."), -1);
    EXPECT_FALSE(fs::exists(images.Path() / kFolder / "Protocol-AP-OLK.xlsx"));
}

// Every value a fixture's pages write lands on a cell of its own in the template: none is a cell
// a merge covers (where a spreadsheet shows nothing).
TEST(AppendixPrinterEngine, NoValueLandsOnACoveredMergeCell) {
    CString beside;
    const CString templatePath = AppendixPrinterFiles::FindTemplate(beside);
    ASSERT_FALSE(templatePath.IsEmpty()) << beside.GetString();
    const auto book = QorSheet::Workbook::LoadFile(templatePath);
    // The template has nine sheets, one per page prepared below.
    ASSERT_EQ(book->SheetCount(), 9);

    PrinterTest::AppealSpec written;
    written.tasks = {{1, 1, 1}, {2, 1, 2}, {25, 1, 25}, {40, 1, 40}, {27, 2, 1}, {46, 2, 20}};
    written.computerAnswers.resize(1);
    written.computerAnswers[0].code = 25;
    written.computerAnswers[0].rows = {{1, {"a", "b", "c", "d", "e", "f", "g", "h"}}};
    PrinterTest::AppealSpec oral = written;
    oral.tasks = {{1, 3, 1}, {8, 3, 8}};
    oral.oralSheet = true;
    struct Fixture {
        const char* what;
        PrinterTest::AppealSpec spec;
        BOOL oral, full, jav, tovo;
    };
    // clang-format off
    const Fixture fixtures[] = {
        {"written", written, FALSE, FALSE, FALSE, FALSE},
        {"oral alone", oral, TRUE, FALSE, FALSE, FALSE},
        {"oral and written", oral, TRUE, TRUE, FALSE, FALSE},
        {"ЖАВ", written, FALSE, FALSE, TRUE, FALSE},
        {"computer-delivered", written, FALSE, FALSE, FALSE, TRUE},
    };
    // clang-format on
    for (const Fixture& f : fixtures) {
        for (long type : {1L, 3L, 6L}) {
            PrinterTest::AppealSpec spec = f.spec;
            spec.appealType = type;
            PrinterTest::ProtocolAppeal appeal(spec);
            // No worksheets are passed; the test reads only what PreparePage records in
            // printer.Pages.
            CAppealPrinter::Print2AP data(&appeal.Appeal(), nullptr, nullptr, nullptr);
            data.IsOral = f.oral;
            data.IsOralFull = f.full;
            data.IsJavExam = f.jav;
            data.IsTovoExam = f.tovo;
            CAppealPrinter printer;
            // Pages 1 to 9 are all prepared. The third argument is true only for page 6 of a
            // fixture without oral parts.
            for (long page = 1; page <= 9; ++page)
                printer.PreparePage(page, data, page == 6 && !f.oral);
            for (const auto& [number, page] : printer.Pages)
                for (const auto& [sequence, cell] : page.cells) {
                    // Only kinds 1 and 2 put values into cells. Kinds 3 and 4 clear or delete, so
                    // they are skipped.
                    if (cell.kind != 1 && cell.kind != 2)
                        continue;
                    for (size_t i = 0; i < cell.values.size(); ++i) {
                        const int row = cell.row + static_cast<int>(i) * cell.rowStep;
                        const int column = cell.column + static_cast<int>(i) * cell.columnStep;
                        for (const QorSheet::Area& m : book->Merges(number)) {
                            const bool inside = row >= m.top && row <= m.bottom &&
                                                column >= m.left && column <= m.right;
                            // A value may sit on a merge's top-left cell, which shows it, but on
                            // no other cell of that merge. In a merge over rows 5 to 6 and columns
                            // 2 to 4, (5,2) passes, while (5,3) and (6,2) fail.
                            EXPECT_FALSE(inside && (row != m.top || column != m.left))
                                << f.what << ", type " << type << ", page " << number << ": "
                                << cell.name.GetString() << " at " << row << "," << column;
                        }
                        // Kind 1 writes only its first value, as Expected does, so the loop stops
                        // after it.
                        if (cell.kind == 1)
                            break;
                    }
                }
        }
    }
}

}  // namespace
}  // namespace AppendixPrinterEngineTest
