#pragma once

// Where the boxes of a mark field lie and how they are numbered. The screen's box group and the
// printed form take the boxes from here, so both mark the same boxes for every route code.
#include <QRect>
#include <vector>

#include "CString.h"

namespace SCHEME {
class CSheetField;
}

namespace MarkGrid {

/// A grid of boxes: its counts, the route code that numbers it, the mask of boxes that exist and
/// the place of its cells.
struct Layout {
    int columns = 0;
    int rows = 0;
    long route = 0;
    long mask = 0;
    QRect field;
    int box = 0;
};

/// One existing box: its number in the grid and its rectangle.
struct Box {
    int number = 0;
    QRect rect;
};

/// The number of the cell in `column` and `row`: 0 down each column, 1 along each row, 2 up each
/// column; 0 for any other route code.
int BoxNumber(long route, int column, int row, int columns, int rows);

Layout LayoutOf(const SCHEME::CSheetField& field);

/// The grid's entries by box number: the rectangle of an existing box, an empty one where the
/// mask has no box.
std::vector<QRect> Cells(const Layout& layout);

/// The existing boxes in box order (by box number, missing ones skipped).
std::vector<Box> Boxes(const Layout& layout);

/// Which of `count` boxes (in box order) a value checks: single choice the one numbered by
/// the value (none for 0, "-1", "-2" or a non-number); else one character per box, not '0'.
std::vector<bool> Checked(const CString& value, bool single, int count);

/// The value of checked boxes: single choice "k", "-1" when none, "-2" when several; else one
/// "0" or "1" per box.
CString ValueOf(const std::vector<bool>& checked, bool single);

}  // namespace MarkGrid
