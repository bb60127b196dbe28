#pragma once

// The CSV columns of a sheet's fields, in the sheet's field order.
#include "CsvLine.h"
#include "QorDatExport.h"

namespace SCHEME {
class CSheet;
}

namespace QorDat::Internal {

/// The layout of the sheet's fields: a text field (or one without a kind) is text, a mark field
/// a single box or one box per visible box, any other kind one placeholder column. No sheet
/// gives an empty layout.
QOR_DAT_API CsvLayout CsvLayoutOf(const SCHEME::CSheet* sheet);

}  // namespace QorDat::Internal
