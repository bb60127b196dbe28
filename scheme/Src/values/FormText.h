#pragma once

#include "CString.h"

class CSheetValue;

namespace QorDat::Internal {

/// The values of every field that has a kind, joined without separators: the text a form's
/// control sum is made of.
CString FormText(const CSheetValue& form);

}  // namespace QorDat::Internal
