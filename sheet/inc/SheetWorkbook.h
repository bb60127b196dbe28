#pragma once

// An OOXML workbook (.xlsx or .xltx) in memory. It changes only the parts it is asked to change:
// every other part of the package is saved back byte for byte. Texts are code page 1251; rows
// and columns count from 1. Every failure throws SheetFailure with a Russian text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CString.h"
#include "QorSheetExport.h"
#include "SheetFailure.h"
#include "WinTypes.h"

namespace QorSheet {

/// A rectangle of cells, both corners included.
struct Area {
    int top = 1, left = 1, bottom = 1, right = 1;
    bool operator==(const Area&) const = default;
};

enum class Edge { Left, Right, Top, Bottom };
enum class Visibility { Visible = 0, Hidden = 1, VeryHidden = 2 };
enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Center, Top };

/// How a cell looks; used by the template builder and the export.
struct CellStyle {
    CString font = "Liberation Sans";
    double size = 10;
    bool bold = false;
    bool italic = false;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    bool textFormat = false;  // number format "@"
    bool operator==(const CellStyle&) const = default;
};

/// "A1"-style name of a cell; columns past Z go on AA, AB, ...
QOR_SHEET_API CString CellName(int row, int column);
/// Parses "A1" (upper or lower case); false for anything else or past the sheet's limits.
QOR_SHEET_API bool ParseCellName(const CString& name, int* row, int* column);

class QOR_SHEET_API Workbook {
public:
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    /// Reads a package; throws SheetFailure when it is damaged, too large or not a workbook.
    static std::unique_ptr<Workbook> Load(std::string_view bytes);
    static std::unique_ptr<Workbook> LoadFile(const CString& path);
    /// A new workbook with `sheets` empty worksheets named "Лист1", "Лист2", ...
    static std::unique_ptr<Workbook> CreateNew(int sheets = 1);

    bool IsTemplate() const;
    /// The package; `asTemplate` picks the template or the workbook content type.
    std::string Save(bool asTemplate) const;
    /// Saves through the atomic file save; FALSE with the reason in `error` (may be null).
    BOOL SaveAs(const CString& path, bool asTemplate, CString* error) const;

    int SheetCount() const;
    CString SheetName(int sheet) const;  // sheets count from 1
    void SetSheetName(int sheet, const CString& name);
    /// Appends a worksheet and returns its index.
    int AddSheet(const CString& name);
    Visibility SheetVisibility(int sheet) const;
    void SetSheetVisibility(int sheet, Visibility visibility);

    /// Writes `text` as an inline string, byte for byte, keeping the cell's style.
    void SetText(int sheet, int row, int column, const CString& text);
    /// The cell's text (inline, shared or a plain value); empty for no cell.
    CString GetText(int sheet, int row, int column) const;
    bool HasCell(int sheet, int row, int column) const;

    std::vector<Area> Merges(int sheet) const;
    /// Merges `area`; refused when it overlaps a merge already there.
    void Merge(int sheet, const Area& area);
    /// Deletes the cells of `area`, moving the cells below it up; merges wholly below move
    /// with them, and a merge the move would cut is refused before anything changes.
    void DeleteShiftUp(int sheet, const Area& area);

    /// The line style name of one edge of a cell ("" for none).
    CString BorderStyle(int sheet, int row, int column, Edge edge) const;
    /// Clears `edge` of every cell of `area` and the facing edge of the neighbours across it.
    void ClearEdge(int sheet, const Area& area, Edge edge);
    /// Sets every edge of every cell of `area` to `style` ("thin", "medium", ...).
    void SetBorders(int sheet, const Area& area, const CString& style);
    /// Sets `edge` of every cell of `area` to `style`; an empty style clears as ClearEdge does.
    void SetEdgeStyle(int sheet, const Area& area, Edge edge, const CString& style);
    /// Draws the outline of `area` only.
    void SetOutline(int sheet, const Area& area, const CString& style);
    void SetStyle(int sheet, const Area& area, const CellStyle& style);
    CellStyle GetStyle(int sheet, int row, int column) const;
    void SetTextFormat(int sheet, const Area& area);

    void SetColumnWidth(int sheet, int column, double width);
    double ColumnWidth(int sheet, int column) const;  // 0 when not set
    void SetRowHeight(int sheet, int row, double height);
    /// Widens the columns to the longest text in them.
    void AutoFitColumns(int sheet, int firstColumn, int lastColumn);
    /// Page setup: fit to `wide` x `tall` pages (0: no limit that way).
    void SetFitToPages(int sheet, int wide, int tall);
    void SetZoom(int sheet, int percent);
    void SetLandscape(int sheet, bool landscape);
    /// The print area of a sheet (a defined name of the workbook).
    void SetPrintArea(int sheet, const Area& area);
    /// Removes the print area of a sheet, if any.
    void ClearPrintArea(int sheet);
    /// False when the sheet has none.
    bool PrintArea(int sheet, Area* area) const;
    /// The fit of the page setup as (wide, tall), or (-1, -1) when the sheet is not fitted.
    std::pair<int, int> FitToPages(int sheet) const;

    /// The raw bytes of a part as stored (for tests of kept parts).
    std::string PartBytes(const std::string& name) const;
    std::vector<std::string> PartNames() const;

    class Impl;

private:
    explicit Workbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace QorSheet
