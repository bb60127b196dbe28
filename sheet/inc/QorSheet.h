#pragma once

// The engine's entry: registers the workbook engine as "Excel.Application" for the programs that
// drive a spreadsheet by automation.
#include "QorSheetExport.h"

namespace QorSheet {

/// Registers the engine under "Excel.Application" unless something is registered there already
/// (a test double, or another engine). Safe to call more than once.
QOR_SHEET_API void Register();

}  // namespace QorSheet
