#pragma once

// Cell texts between code page 1251 and the stored form: UTF-8 in which the characters XML cannot
// carry, and any text that already looks like such an escape, are written as "_xHHHH_".
#include <string>

#include "CString.h"

namespace QorSheet::Internal {

std::string EncodeCellText(const CString& text);
CString DecodeCellText(const std::string& stored);

}  // namespace QorSheet::Internal
