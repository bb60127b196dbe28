#pragma once

// A participant's exam results (shared).
#include "CHumanTest.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class QOR_USELOAD_API CHumanTestArray : public _smart_array_t<CHumanTest> {
public:
    /// Initialises every human test. (QorUseLoad)
    int InitHumanTestArray(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                           CString* error);
};
