#pragma once

// The appeal data library's name, as its trace records give it.
#include "QorACExport.h"

namespace QorAC {

QOR_AC_API const char* ModuleName();

}  // namespace QorAC
