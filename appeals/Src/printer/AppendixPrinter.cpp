/*
 * Holds the printer's collected pages and writes them into a workbook. Each page_t keeps its cells
 * keyed by a sequence number that grows with every Add. Render walks the pages by worksheet number
 * and carries out each cell by its kind: one value, a run of values stepping across cells, a run
 * of ranges with their borders cleared, or a row deletion. Pages marked hidden are not filled and
 * are hidden only after all the other pages are done.
 */
#include "AppendixPrinter.h"
#include "AppendixPrinterLog.h"

#include "CTime.h"
#include "Logging.h"
#include "UtilText.h"

using QorControlAC::Internal::kPrinterLogModule;
using QorControlAC::Internal::kPrinterLogSource;

namespace {

// Passed as the shift argument when kind 4 deletes part of a row.
constexpr long kShiftUp = -4162;
// The line style given to every border of each kind-3 range.
constexpr int16_t kNoLine = -4142;
// The visibility value given to each hidden page at the end of Render.
constexpr long kVeryHidden = 2;

}  // namespace

// A cell starts with its one given value. Kind 1 writes only the first value, while kinds 2 and 3
// walk through all of them.
CAppealPrinter::cell_t::cell_t(int kind_, int row_, int column_, const CString& name_,
                               const CString& value, int rowStep_, int columnStep_)
    : name(name_),
      kind(kind_),
      columnStep(columnStep_),
      rowStep(rowStep_),
      column(column_),
      row(row_),
      values{value} {}

CAppealPrinter::page_t::page_t(const CString& name_, BOOL hide_) : name(name_), hide(hide_) {}

void CAppealPrinter::page_t::Add(const cell_t& cell) {
    // The key is the count before insertion, so the cells are numbered 0, 1, 2 and so on in the
    // order they were added.
    cells.emplace(static_cast<int>(cells.size()), cell);
}

CAppealPrinter::Print2AP::Print2AP(const CAppeal* appeal, ExcelWrapper::CWorksheet* sheet1,
                                   ExcelWrapper::CWorksheet* sheet2,
                                   ExcelWrapper::CWorksheet* sheet3)
    : Appeal(appeal), Sheet1(sheet1), Sheet2(sheet2), Sheet3(sheet3) {}

CAppealPrinter::CAppealPrinter() = default;

CAppealPrinter::~CAppealPrinter() = default;

// Resets the region to zero and releases both callbacks and then the manager connection.
void CAppealPrinter::ClearData() {
    REGION = 0;
    Callback2.ReleaseDispatch();
    Callback1.ReleaseDispatch();
    Manager.ReleaseDispatch();
}

void CAppealPrinter::Render(ExcelWrapper::CWorkbook& workbook) {
    using namespace ExcelWrapper;
    using QorUtilLibrary::Logging::Level::Debug;
    CWorksheets sheets(workbook.get_Worksheets());
    for (const auto& [number, page] : Pages) {
        if (page.hide) {
            CWorksheet(sheets.get_Item(Variant(long(number))));
            continue;
        }
        const CTime started = CTime::GetCurrentTime();
        CWorksheet sheet(sheets.get_Item(Variant(long(number))));
        for (const auto& [sequence, cell] : page.cells) {
            long row = cell.row;
            long column = cell.column;
            switch (cell.kind) {
                // Kind 1 writes the first value into the single cell at (row, column). An empty
                // value list writes nothing.
                case 1:
                    if (!cell.values.empty()) {
                        const CString name = UTIL::GetExcelCellName(row, column);
                        CRange(sheet.get_Range(Variant(name), Variant(name)))
                            .put_Value2(Variant(cell.values.front()));
                    }
                    break;
                // Kind 2 example: starting at row 5, column 2 with rowStep 0 and columnStep 1,
                // three values land at (5,2), (5,3) and (5,4).
                case 2:
                    for (const CString& value : cell.values) {
                        const CString name = UTIL::GetExcelCellName(row, column);
                        CRange(sheet.get_Range(Variant(name), Variant(name)))
                            .put_Value2(Variant(value));
                        column += cell.columnStep;
                        row += cell.rowStep;
                    }
                    break;
                // Kind 3 fills a range for each value, from the current cell to the cell one step
                // further on. A step that is zero or negative keeps that edge in place. Then every
                // border of the range gets kNoLine. Example: row 10, column 3, columnStep 2 gives
                // the ranges (10,3)-(10,5) and then (10,5)-(10,7).
                case 3:
                    for (const CString& value : cell.values) {
                        const CString first = UTIL::GetExcelCellName(row, column);
                        const CString last = UTIL::GetExcelCellName(
                            cell.rowStep > 0 ? row + cell.rowStep : row,
                            cell.columnStep > 0 ? column + cell.columnStep : column);
                        CRange range(sheet.get_Range(Variant(first), Variant(last)));
                        range.put_Value2(Variant(value));
                        CBorders borders(range.get_Borders());
                        const long count = borders.get_Count().GetI4();
                        for (long i = 1; i <= count; ++i)
                            CBorder(borders.get_Item(Variant(i))).put_LineStyle(Variant(kNoLine));
                        column += cell.columnStep;
                        row += cell.rowStep;
                    }
                    break;
                // Kind 4 deletes the cells from column 1 to the cell's column in its row, with
                // kShiftUp as the shift. The values are ignored.
                case 4:
                    CRange(sheet.get_Range(Variant(UTIL::GetExcelCellName(row, 1)),
                                           Variant(UTIL::GetExcelCellName(row, column))))
                        .Delete(Variant(kShiftUp));
                    break;
                default:
                    break;
            }
        }
        // The time spent filling this page is formatted as days, hours, minutes and seconds and
        // logged at debug level together with the page number.
        const CString took =
            (CTime::GetCurrentTime() - started).Format(" %D дней, %H часов %M минут %S секунд\r\n");
        QorUtilLibrary::Logging::Trace(Debug, kPrinterLogModule, kPrinterLogSource,
                                       "CAppealPrinter::Render", __LINE__,
                                       "Лист №%d подготовлен за %s", number, took.GetString());
    }
    // Hiding runs as a separate pass once every visible page has been filled.
    for (const auto& [number, page] : Pages)
        if (page.hide)
            CWorksheet(sheets.get_Item(Variant(int16_t(number)))).put_Visible(kVeryHidden);
}
