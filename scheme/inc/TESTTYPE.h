#pragma once

// The stored fields of a test type as a plain record, for converting schemes.
#include "CString.h"
#include "QorDatExport.h"

namespace SCHEME {

struct QOR_DAT_API TESTTYPE {
    long TestTypeID = 0;
    long TestTypeCode = 0;
    CString TestTypeName;
    CString ReplaceMacros;
    CString PackageMacros;
    CString Description;
};

}  // namespace SCHEME
