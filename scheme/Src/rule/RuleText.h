#pragma once

#include "CString.h"
#include "QorDatExport.h"

namespace QorDat::Internal {

/// The macro text of a rule text as the database stores it: the text of
/// script/batch/statement when the script's language is "qor" or "mix" and the statement's is
/// "qor" (either case); any other text, XML or not, is the macro text itself. Exported for the
/// tests only.
QOR_DAT_API CString UnwrapRuleText(const CString& stored);

}  // namespace QorDat::Internal
