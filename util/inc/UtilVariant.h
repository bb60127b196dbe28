#pragma once

#include "CString.h"
#include "QorUtilExport.h"
#include "Variant.h"

namespace UTIL {

/// An automation value as text: integers of 8, 16 and 32 bits as "%d" (a 32-bit unsigned value
/// printed as signed), a boolean as "1" or "0", reals as "%lf", a string in code page 1251. Any
/// other kind (empty, null, currency, date, objects, arrays, references, 64-bit integers) gives
/// the empty text.
QOR_UTIL_API CString VariantToText(VARIANT value);

}  // namespace UTIL
