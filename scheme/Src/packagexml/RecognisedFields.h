#pragma once

// The values a form takes from the fields the recognition application read on its page: each
// sheet field is looked up under its recognised name, mark fields box by box.
#include <map>
#include <vector>

#include "CString.h"
#include "DatabaseField.h"
#include "QorDatExport.h"

class CSheetValue;

namespace QorDat::Internal {

/// Fills the form (bound to its sheet) from recognised field names and values. With `full` every
/// field must be found: each one missing is an error put in front of `error`. Without it a
/// missing field keeps its value, its switch becomes 0 and the rules that read it are skipped.
/// A field's switch is 1 when `limits` is empty or names the field through the sheet. 1 when no
/// field was missing in full mode.
QOR_DAT_API int LoadRecognisedFields(CSheetValue& form, const std::map<CString, CString>& fields,
                                     int full, const std::vector<DatabaseField::Codes>& limits,
                                     CString* error);

}  // namespace QorDat::Internal
