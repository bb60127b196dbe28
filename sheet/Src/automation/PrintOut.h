#pragma once

// Printing a workbook: it is saved into a private folder, converted to PDF by LibreOffice's
// command line and handed to the print spooler. No shell runs; every program is waited for and a
// program that runs over its time is ended.
#include "CString.h"
#include "QorSheetExport.h"
#include "SheetWorkbook.h"

namespace QorSheet::Internal {

/// Prints `book` on `printer` (empty: the default printer). FALSE with a Russian text in `error`.
/// The time limit of each program is 120 seconds, or QOR_SHEET_PRINT_SECONDS when set.
QOR_SHEET_API BOOL PrintWorkbook(const Workbook& book, const CString& printer, CString* error);

}  // namespace QorSheet::Internal
