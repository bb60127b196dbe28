#pragma once

// The statement that writes a sheet row (CSheet::Merge) for a server: SQL Server's MERGE as the
// system keeps it written, or the form every other server runs; a `?` marker per value of
// CSheet::GetMergeParams.
#include "CDbDialect.h"
#include "CString.h"
#include "QorUseLoadExport.h"

namespace QorUseLoad {

/// The merge of one sheet row into `table` (a name from code).
QOR_USELOAD_API CString SheetMergeSQL(const CDbDialect& dialect, const CString& table);

}  // namespace QorUseLoad
