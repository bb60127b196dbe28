#pragma once

// EAN-13 check digits (weights 1, 3, 1, 3, ... from the first digit) and, with `short_code`,
// EAN-8 check digits (weights 3, 1, 3, ...), so that the check digit always weighs 1.
#include "CString.h"
#include "QorUtilExport.h"

namespace EAN13 {

/// The check digit of any number of digits, as decimal text; a non-digit counts as 0.
QOR_UTIL_API CString BarcodeControlNumber(const CString& digits);

}  // namespace EAN13

/// The check digit character of the first 12 digits (7 with `short_code`); "0" for an empty text.
QOR_UTIL_API char GetControlNoEAN13(const char* digits, bool short_code);
/// Whether the first 13 digits (8 with `short_code`), check digit included, are consistent; an
/// empty text counts as consistent.
QOR_UTIL_API bool CheckEAN13(const char* digits, bool short_code);
