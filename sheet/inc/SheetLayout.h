#pragma once

// Templates are written as readable layout descriptions (UTF-8 text, one command a line) and
// built into workbooks by the tool qor-sheet-layout; a list of the cells a program writes is
// checked against the built template.
//
// Layout commands ("#" starts a comment; texts in double quotes, "" for a quote):
//   font "Liberation Sans" 9            default font of the sheets that follow
//   sheet "Форма 2-АП"                  starts a worksheet
//   page portrait|landscape A1:AF90     orientation and print area, fitted to one page
//   width A:AF 2.9                      column widths (one column or a span)
//   height 1:90 12.75                   row heights
//   text A1:Y1 "..." [options]          a text; a span is merged first
//   style A5:F9 [options]               formats cells without writing
//   box B3:C3                           thin lines round every cell (character boxes)
//   frame A5:AF20 [medium]              an outline round the span
//   line A40:J40                        a line under the span, for a signature
//   like "Форма 2-АП"                   repeats every command of an earlier sheet here
//   repeat 40 2 ... end                 the commands between, 40 times, each 2 rows lower
// Options: bold italic size N left center right top middle wrap.
//
// Target lists (checked by CheckTargets):
//   sheets 9                            the number of worksheets
//   cell PAGE ROW COLUMN [COUNT [ROWSTEP COLUMNSTEP]]   cells written one by one
//   scenario NAME                       the deletions that follow run on a fresh copy
//   delete PAGE ROW LASTCOLUMN [TIMES]  deletes row cells 1..LASTCOLUMN, shifting up
#include <memory>
#include <string_view>
#include <vector>

#include "CString.h"
#include "QorSheetExport.h"
#include "SheetWorkbook.h"

namespace QorSheet {

/// Builds the workbook a layout describes; throws SheetFailure naming the line at fault.
QOR_SHEET_API std::unique_ptr<Workbook> BuildFromLayout(std::string_view layout);

/// The faults of `book` against a target list, one text each; empty when it fits. A cell target
/// must lie in its sheet's print area and must not be covered by a merge it does not start; a
/// deletion must not be refused.
QOR_SHEET_API std::vector<CString> CheckTargets(const Workbook& book, std::string_view targets);

}  // namespace QorSheet
