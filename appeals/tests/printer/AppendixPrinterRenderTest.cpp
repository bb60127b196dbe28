/*
 * Checks how the appendix printer's page records keep their cells and how Render turns each cell
 * kind into spreadsheet automation calls. Render is pointed at a workbook built from recording
 * dispatch doubles, and the logged calls are compared line by line. WorkbookDouble makes each
 * double answer with the next object in the chain, so the log shows the whole walk from workbook
 * to worksheet, range and border. A render is expected to fetch the worksheets, look up page 1,
 * write its cells, then look up and hide each hidden page. A failing worksheet lookup is expected
 * to escape Render as a _com_error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppendixPrinter.h"
#include "DispatchDouble.h"

namespace AppendixPrinterRenderTest {
namespace {

// A workbook double whose worksheets, ranges and borders all record into one log; a range's
// borders answer a count of two.
struct WorkbookDouble {
    // Every double below shares this log, so calls from all of them land in one list in the order
    // they were made.
    std::shared_ptr<DispatchCallLog> log = std::make_shared<DispatchCallLog>();
    COleDispatchDriver book{new DispatchDouble("book", log)};
    COleDispatchDriver sheets{new DispatchDouble("sheets", log)};
    COleDispatchDriver sheet{new DispatchDouble("sheet", log)};
    COleDispatchDriver range{new DispatchDouble("range", log)};
    COleDispatchDriver borders{new DispatchDouble("borders", log)};
    COleDispatchDriver border{new DispatchDouble("border", log)};

    // Reaches the recording double behind a driver so its answers can be set; this holds only for
    // drivers built from a DispatchDouble, as every field here is.
    static DispatchDouble& Of(const COleDispatchDriver& d) {
        return *static_cast<DispatchDouble*>(static_cast<IDispatch*>(d));
    }
    // Each get answers with the next object in the chain book → Worksheets → Item → Range →
    // Borders → Item; puts answer an empty Variant and Delete answers true.
    WorkbookDouble() {
        const WORD get = DISPATCH_PROPERTYGET, put = DISPATCH_PROPERTYPUT;
        Of(book).Returns("Worksheets", get, Variant(static_cast<IDispatch*>(sheets)));
        Of(sheets).Returns("Item", get, Variant(static_cast<IDispatch*>(sheet)));
        Of(sheet).Returns("Range", get, Variant(static_cast<IDispatch*>(range)));
        Of(sheet).Returns("Visible", put, Variant());
        Of(range).Returns("Value2", put, Variant());
        Of(range).Returns("Borders", get, Variant(static_cast<IDispatch*>(borders)));
        Of(range).Returns("Delete", DISPATCH_METHOD, Variant(true));
        // With a count of two, every border clearing in the expected logs touches items 1 and 2.
        Of(borders).Returns("Count", get, Variant(2L));
        Of(borders).Returns("Item", get, Variant(static_cast<IDispatch*>(border)));
        Of(border).Returns("LineStyle", put, Variant());
    }

    // One line a call: object.member#id(args), each argument as text with its type.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const DispatchCall& call : *log) {
            std::string line = std::string(call.object.GetString()) + "." + call.name.GetString() +
                               "#" + std::to_string(call.dispid) + "(";
            for (size_t i = 0; i < call.args.size(); ++i) {
                const Variant& arg = call.args[i];
                Variant text;
                // The number before the colon is the VARTYPE (8 a string, 3 a 32-bit integer, 2 a
                // 16-bit one); an argument that cannot be turned into text shows as a question
                // mark.
                const bool converts = Variant::Convert(arg, VT_BSTR, &text) == S_OK;
                line += (i ? "," : "") + std::to_string(arg.Type()) + ":" +
                        (converts ? text.GetText().GetString() : "?");
            }
            lines.push_back(line + ")");
        }
        return lines;
    }
};

using Cell = CAppealPrinter::cell_t;

// Pages keep cells in the order they were added, not sorted by row or column, and copying a page
// copies each cell's value list and column step with it; a Print2AP built from null pointers
// defaults to kind 1 with every flag off.
TEST(AppendixPrinterRecords, PageKeepsEntriesInInsertionOrderAndCopies) {
    CAppealPrinter::page_t page("Форма 2-АП", FALSE);
    page.Add(Cell(1, 5, 2, "b", "2"));
    page.Add(Cell(1, 1, 1, "a", "1"));
    // Cell(kind, row, column, name, value, row step, column step): the value becomes the first
    // entry of values, and more are pushed after it.
    Cell series(2, 3, 4, "code", "7", 0, 1);
    series.values.push_back("8");
    page.Add(series);
    CAppealPrinter::page_t copy = page;
    ASSERT_EQ(copy.cells.size(), 3u);
    EXPECT_EQ(copy.cells.at(0).name, CString("b"));
    EXPECT_EQ(copy.cells.at(1).name, CString("a"));
    EXPECT_EQ(copy.cells.at(2).values, (std::vector<CString>{"7", "8"}));
    EXPECT_EQ(copy.cells.at(2).columnStep, 1);

    CAppealPrinter::Print2AP run(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(run.Kind, 1);
    EXPECT_FALSE(run.IsOral || run.IsOralFull || run.WithoutSheet2 || run.IsJavExam ||
                 run.IsTovoExam || run.IsExchanged);
}

// Each kind rendered alone on page 1 (with a hidden page 3 after it), as its call log.
TEST(AppendixPrinterRender, EachKindAsItsCalls) {
    using Lines = std::vector<std::string>;
    // Row step 1 and column step 2 from C2: the first value fills C2:E3, then the start moves by
    // the steps to E3 and the second value fills E3:G4.
    auto kind3 = [] {
        Cell c(3, 2, 3, "box", "", 1, 2);
        c.values.push_back("x");
        return c;
    };
    // With its values cleared, a kind 1 cell has nothing to write, so even its Range lookup is
    // expected to be skipped.
    auto kind1Empty = [] {
        Cell c(1, 2, 2, "none", "");
        c.values.clear();
        return c;
    };
    // clang-format off
    const struct { const char* what; Cell cell; Lines calls; } cases[] = {
        {"kind 1 writes the first value", Cell(1, 3, 28, "AppealID", "007"),
         {"range.Value2#1388(8:007)"}},
        {"kind 1 without values writes nothing", kind1Empty(), {}},
        {"kind 2 steps after each value", [] { Cell c(2, 4, 1, "code", "5", 0, 1); c.values.push_back("0"); return c; }(),
         {"sheet.Range#197(8:A4,8:A4)", "range.Value2#1388(8:5)", "sheet.Range#197(8:B4,8:B4)", "range.Value2#1388(8:0)"}},
        {"kind 3 clears the range's borders and steps", kind3(),
         {"sheet.Range#197(8:C2,8:E3)", "range.Value2#1388(8:)", "range.Borders#435()", "borders.Count#118()",
          "borders.Item#170(3:1)", "border.LineStyle#119(2:-4142)", "borders.Item#170(3:2)", "border.LineStyle#119(2:-4142)",
          "sheet.Range#197(8:E3,8:G4)", "range.Value2#1388(8:x)", "range.Borders#435()", "borders.Count#118()",
          "borders.Item#170(3:1)", "border.LineStyle#119(2:-4142)", "borders.Item#170(3:2)", "border.LineStyle#119(2:-4142)"}},
        {"kind 3 with no steps is the single cell", Cell(3, 7, 1, "cell", "", 0, 0),
         {"sheet.Range#197(8:A7,8:A7)", "range.Value2#1388(8:)", "range.Borders#435()", "borders.Count#118()",
          "borders.Item#170(3:1)", "border.LineStyle#119(2:-4142)", "borders.Item#170(3:2)", "border.LineStyle#119(2:-4142)"}},
        {"kind 4 deletes from column 1 shifting up", Cell(4, 21, 36, "row", ""),
         {"sheet.Range#197(8:A21,8:AJ21)", "range.Delete#117(3:-4162)"}},
        {"an unknown kind does nothing", Cell(9, 1, 1, "odd", "v"), {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Kind 4 selects its row from column 1 to the cell's column (A21:AJ21 for column 36) and
        // deletes it with the shift-up constant.
        SCOPED_TRACE(c.what);
        // A fresh workbook for each case keeps each log to that case's calls alone.
        WorkbookDouble wb;
        CAppealPrinter printer;
        printer.Pages[1] = CAppealPrinter::page_t("p1", FALSE);
        printer.Pages[1].Add(c.cell);
        // Page 3 is marked hidden, so every case also shows the hiding step after page 1 is
        // written; page 2 is absent and is never looked up.
        printer.Pages[3] = CAppealPrinter::page_t("p3", TRUE);
        ExcelWrapper::CWorkbook book(static_cast<IDispatch*>(wb.book), FALSE);
        printer.Render(book);
        Lines expected = {"book.Worksheets#494()", "sheets.Item#170(3:1)"};
        // Row 3, column 28 is AB3; this lookup belongs only to a kind 1 cell that has a value to
        // write, so it is added here rather than in that case's list.
        if (c.cell.kind == 1 && !c.cell.values.empty())
            expected.push_back("sheet.Range#197(8:AB3,8:AB3)");
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        // The hidden page is looked up in page order, then hidden by a 16-bit index.
        for (const char* tail :
             {"sheets.Item#170(3:3)", "sheets.Item#170(2:3)", "sheet.Visible#558(3:2)"})
            expected.push_back(tail);
        EXPECT_EQ(wb.Lines(), expected);
    }
}

// Only page 9 exists, and it is hidden, so the lookup of a sheet that is not there fails with
// DISP_E_BADINDEX; Render is expected to let that error out rather than catch it.
TEST(AppendixPrinterRender, MissingWorksheetIsTheCallersComError) {
    WorkbookDouble wb;
    WorkbookDouble::Of(wb.sheets).Fails("Item", DISPATCH_PROPERTYGET, DISP_E_BADINDEX, "нет листа");
    CAppealPrinter printer;
    printer.Pages[9] = CAppealPrinter::page_t("", TRUE);
    ExcelWrapper::CWorkbook book(static_cast<IDispatch*>(wb.book), FALSE);
    EXPECT_THROW(printer.Render(book), _com_error);
}

}  // namespace
}  // namespace AppendixPrinterRenderTest
