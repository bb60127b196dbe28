#pragma once

// Forms and package headers as the B2P layer reads and writes them.
#include "B2PFile.h"
#include "QorDatExport.h"

class CSheetValue;
struct package_header_t;

namespace QorDat::Internal {

/// The record of a form: its control sum, block name, page number, one (sheet field name, value)
/// pair per field of its sheet, and its attachments in block name order.
QOR_DAT_API void MakeB2PForm(const CSheetValue& form, B2PForm& record);

/// Puts a record into a form: every value goes to the field with that name on the sheet, or
/// else to the field the name gives as kind name and two-digit occurrence; the form's
/// attachments become the record's files.
QOR_DAT_API void ApplyB2PForm(CSheetValue& form, const B2PForm& record);

/// The header a package is written with, from this library.
QOR_DAT_API B2PHeader MakeB2PHeader(const package_header_t& header);

/// Takes what a header read from a file carries into the package header; codes outside their
/// tables leave the package's value as it was.
QOR_DAT_API void ApplyB2PHeader(const B2PHeader& read, package_header_t& header);

}  // namespace QorDat::Internal
