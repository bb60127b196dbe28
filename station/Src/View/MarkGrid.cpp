/*
 * Works out where the boxes of a mark field sit, and converts between a field's stored value and
 * the checked state of each box. LayoutOf reads a field into a Layout. Cells places each box in
 * the grid at the number BoxNumber gives it, and Boxes keeps only the existing boxes. Checked and
 * ValueOf translate between a value string and a vector of booleans in box order.
 */
#include "MarkGrid.h"

#include <cstdlib>

#include "CField.h"
#include "CSheetField.h"

namespace MarkGrid {

// For example, in a grid of 3 columns and 2 rows, the cell in column 1, row 0 gets number 2 for
// route 0 (0+1*2), 1 for route 1 (1+0*3) and 3 for route 2 ((1+1)*2-0-1).
int BoxNumber(long route, int column, int row, int columns, int rows) {
    switch (route) {
        case 0:
            return row + column * rows;
        case 1:
            return column + row * columns;
        case 2:
            return (column + 1) * rows - row - 1;
        default:
            return 0;
    }
}

Layout LayoutOf(const SCHEME::CSheetField& field) {
    Layout layout;
    if (const SCHEME::CField* kind = field.GetField()) {
        // Negative counts are clamped to 0, which gives an empty grid.
        layout.columns = int(std::max(0L, kind->GetBoxCountX()));
        layout.rows = int(std::max(0L, kind->GetBoxCountY()));
        layout.route = kind->GetRouteTypeCode();
        layout.mask = kind->GetVisibleMask();
    }
    layout.field = QRect(int(field.GetLeftTopX()), int(field.GetLeftTopY()),
                         int(field.GetFieldWidth()), int(field.GetFieldHeight()));
    layout.box = int(field.GetFieldBox());
    return layout;
}

std::vector<QRect> Cells(const Layout& layout) {
    const int columns = layout.columns;
    const int rows = layout.rows;
    std::vector<QRect> cells(size_t(columns) * size_t(rows));
    // The space left after the boxes is split into columns-1 equal gaps, so the first box touches
    // one edge and the last touches the other, up to integer rounding; a single column or row has
    // no gap. For example, width 300 with 4 boxes of 30 gives a gap of (300-120)/3 = 60, so the
    // boxes start at 0, 90, 180 and 270.
    const int gapX =
        columns > 1 ? (layout.field.width() - columns * layout.box) / (columns - 1) : 0;
    const int gapY = rows > 1 ? (layout.field.height() - rows * layout.box) / (rows - 1) : 0;
    const auto mask = static_cast<unsigned long>(layout.mask);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const int n = BoxNumber(layout.route, c, r, columns, rows);
            // A cell stays empty when its number falls outside the grid or its mask bit is clear.
            // Only 32 bits are consulted, so box n reads bit n % 32, and box 32 shares bit 0 with
            // box 0.
            if (n < 0 || size_t(n) >= cells.size() || !((mask >> (n % 32)) & 1UL))
                continue;
            cells[size_t(n)] =
                QRect(layout.field.left() + c * (gapX + layout.box),
                      layout.field.top() + r * (layout.box + gapY), layout.box, layout.box);
        }
    }
    return cells;
}

std::vector<Box> Boxes(const Layout& layout) {
    std::vector<Box> boxes;
    const std::vector<QRect> cells = Cells(layout);
    for (size_t n = 0; n < cells.size(); ++n)
        if (!cells[n].isNull())
            boxes.push_back({int(n), cells[n]});
    return boxes;
}

// For single choice, the value is parsed with atol as a 1-based box place; a value out of range or
// not a number checks nothing. Otherwise character k stands for box k, and boxes beyond the
// value's length stay unchecked.
std::vector<bool> Checked(const CString& value, bool single, int count) {
    std::vector<bool> checked(size_t(std::max(0, count)), false);
    if (single) {
        const long k = std::atol(value.GetString());
        if (k >= 1 && k <= count)
            checked[size_t(k - 1)] = true;
        return checked;
    }
    for (int k = 0; k < count && k < value.GetLength(); ++k)
        checked[size_t(k)] = value[k] != '0';
    return checked;
}

CString ValueOf(const std::vector<bool>& checked, bool single) {
    CString value;
    if (!single) {
        for (bool on : checked)
            value += on ? "1" : "0";
        return value;
    }
    // found keeps the 1-based place of the last checked box; it is returned only when exactly one
    // box is checked.
    int found = 0, count = 0;
    for (size_t k = 0; k < checked.size(); ++k)
        if (checked[k]) {
            ++count;
            found = int(k) + 1;
        }
    if (count == 0)
        return "-1";
    if (count > 1)
        return "-2";
    value.Format("%d", found);
    return value;
}

}  // namespace MarkGrid
