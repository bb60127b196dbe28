#pragma once

// Forms and package headers as the B2P layer reads and writes them.
#include <string>
#include <unordered_map>

#include "B2PFile.h"
#include "QorDatExport.h"

class CSheetValue;

namespace SCHEME {
class CSheet;
}

namespace QorDat::Internal {

/// The record of a form: its control sum, block name, page number, one (sheet field name, value)
/// pair per field of its sheet, and its attachments in block name order.
QOR_DAT_API void MakeB2PForm(const CSheetValue& form, B2PForm& record);

/// The place of the first field of each name on a sheet, worked out once for a whole package.
using FieldPositions = std::unordered_map<std::string, long>;
QOR_DAT_API FieldPositions FieldPositionsOf(const SCHEME::CSheet* sheet);

/// Puts a record into a form: every value goes to the field with that name on the sheet, or
/// else to the field the name gives as kind name and two-digit occurrence; the form's
/// attachments become the record's files. `positions`, when given, are those of the form's sheet.
QOR_DAT_API void ApplyB2PForm(CSheetValue& form, const B2PForm& record,
                              const FieldPositions* positions = nullptr);

/// The package's own code tables for a header read from a file.
QOR_DAT_API B2PCodeTables PackageCodeTables();

}  // namespace QorDat::Internal
