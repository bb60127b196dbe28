#pragma once
// Whether the scheme database holds an optional table (the tables of later scheme formats).
#include "CString.h"
#include "QorDatExport.h"

class CDatabase;

namespace QorDat::Internal {

/// 1 when the probe ran, with `exists` telling whether `table` ("dbo.name") exists; 0 with the
/// error text when it could not run.
QOR_DAT_API int HasTable(CDatabase& database, const CString& table, int& exists, CString* error);

}  // namespace QorDat::Internal
