#pragma once

// The cells of a worksheet in a light model of our own: rows and cells in order, each keeping what
// we do not model (other attributes, a cell's content, whatever lies between the elements) as the
// XML it was written in. The rest of the part is a small libxml2 tree whose <sheetData> stays
// empty; the cells are written into it on save. A workbook's sheets hold thousands of styled
// cells, and a tree node for each of their elements and attributes cost more than all the rest of
// a protocol's filling.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "XmlPart.h"

namespace QorSheet::Internal {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr size_t kMaxCells = 1u << 20;
/// The most rows, cells and kept attributes of rows and cells the sheets of one book may read
/// into: room for two full sheets, where a protocol holds some thousands. Each costs about a
/// hundred bytes, twenty times what the smallest takes in the part.
constexpr size_t kMaxBookCellRecords = 1u << 21;

/// Refuses a damaged or unsupported workbook, naming what is wrong.
[[noreturn]] void Damaged(const std::string& what);
/// A non-negative decimal of at most nine digits; `fallback` for anything else.
int ToInt(std::string_view s, int fallback);

/// Parses "B3" (upper or lower case) into row and column; false for anything else.
bool ParseRef(std::string_view ref, int* row, int* column);
/// Writes "B3" for row 3, column 2 into `out` (room for 16) and returns its length.
size_t WriteRef(char* out, int row, int column);

/// An attribute as written, its value escaped for double quotes.
struct RawAttr {
    std::string_view name, value;
};

struct CellRec {
    int column = 0;
    int style = -1;  // "s"; -1 when absent
    bool hasType = false;
    std::string_view type;     // "t", its value read
    std::string_view name;     // the element's name with its prefix
    std::string_view content;  // the XML inside the element, as written
    std::string_view tail;     // what follows the element up to the next one, as written
    uint32_t extraFirst = 0;   // other attributes, in SheetCells' pool
    uint32_t extraCount = 0;
};

struct RowRec {
    int row = 0;
    std::string_view name;
    std::vector<RawAttr> attrs;  // every attribute but "r"
    std::string_view head;       // before the first cell
    std::string_view tail;       // after the row, up to the next one
    std::vector<CellRec> cells;  // in column order
    std::string_view raw;        // the element as read, written again while nothing changed
    bool changed = true;
};

class QOR_SHEET_API SheetCells {
public:
    SheetCells();
    ~SheetCells();
    SheetCells(const SheetCells&) = delete;
    SheetCells& operator=(const SheetCells&) = delete;

    /// Takes the content of the <sheetData> of the worksheet part `xml` into the model and puts
    /// the part without it into `rest`. False, with nothing taken, when the part is not in UTF-8;
    /// throws SheetFailure naming `part` when it is not well-formed, has a document type, or its
    /// rows or cells are out of order or out of the sheet. The records read are taken from
    /// `*recordsLeft` (from a budget of kMaxBookCellRecords of its own when null); the part is
    /// refused as soon as they would pass it.
    bool Split(std::string_view xml, const std::string& part, std::string* rest,
               size_t* recordsLeft = nullptr);
    /// The prefix new rows and cells are written with ("" or "x:").
    void SetPrefix(std::string_view prefix);

    const std::vector<RowRec>& Rows() const { return m_rows; }
    size_t Count() const { return m_count; }
    const RowRec* FindRow(int row) const;
    const CellRec* Find(int row, int column) const;
    /// The row, made if there is none, to change.
    RowRec& EnsureRow(int row);
    /// The cell at (row, column), made empty if there is none, to change; the reference lasts
    /// until the next cell is added to its row.
    CellRec& Ensure(int row, int column);
    /// Deletes the cells of the rectangle and moves the cells below it in its columns up.
    void DeleteShiftUp(int top, int bottom, int left, int right);

    void SetRowAttr(RowRec& row, std::string_view name, std::string_view value);
    /// Writes `stored` (UTF-8, escapes already in) as the cell's inline string.
    void SetInlineText(CellRec& cell, std::string_view stored);
    void ClearText(CellRec& cell);
    /// The stored text of an inline string cell, or the text of its value otherwise.
    std::string StoredText(const CellRec& cell) const;

    bool Empty() const { return m_rows.empty() && m_head.empty(); }
    /// About how much Write writes: as much as the part read.
    size_t SizeHint() const { return m_read; }
    /// Writes the content of <sheetData>.
    void Write(XmlOutput& out) const;

private:
    struct Builder;
    std::string_view Store(std::string_view text);
    CellRec& Insert(RowRec& row, int column, const CellRec& cell);

    std::vector<RowRec> m_rows;
    std::string_view m_head;  // before the first row
    std::vector<RawAttr> m_extras;
    size_t m_count = 0;
    size_t m_read = 0;
    std::string_view m_rowName = "row", m_cellName = "c", m_prefix;
    std::vector<std::unique_ptr<char[]>> m_blocks;  // every text the views above point into
    char* m_free = nullptr;
    size_t m_left = 0;
};

}  // namespace QorSheet::Internal
