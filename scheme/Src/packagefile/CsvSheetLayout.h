#pragma once

// The CSV columns of a sheet's fields, in the sheet's field order.
#include "CsvLine.h"
#include "QorDatExport.h"

namespace SCHEME {
class CSheetFieldArray;
}

namespace QorDat::Internal {

/// The layout of a sheet's fields: a text field (or one without a kind) is text, a mark field
/// a single box or one box per visible box, any other kind one placeholder column. No fields
/// give an empty layout.
QOR_DAT_API CsvLayout CsvLayoutOf(const SCHEME::CSheetFieldArray* fields);

}  // namespace QorDat::Internal
