#pragma once

#include "COperator.h"
#include "QorNetExport.h"
#include "TArray.h"

/// Operators read from the database; the list owns them.
class QOR_NET_API COperatorArray : public TArray<COperator> {
public:
    /// Appends one operator per row of the query (the list is not emptied first); the query
    /// comes from code, never from outside input.
    int ReadByQuery(CConnectionDB& connection, const CString& query, CString* error = nullptr);
    /// Appends every operator ("{CALL qornet_GetOperators}").
    int ReadAll(CConnectionDB& connection, CString* error = nullptr);
};
