#pragma once

// The identity document types, in the order of their codes.
#include "CDocType.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace RBD {

class QOR_USELOAD_API CDocTypeArray : public _smart_array_t<CDocType> {
public:
    /// Every document type from the database; on failure the array stays as it was.
    /// (QorUseLoad)
    int LoadDB(CDatabase& database, CString* error);
};

}  // namespace RBD
