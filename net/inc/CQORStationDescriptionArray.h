#pragma once

#include "CQORStationDescription.h"
#include "QorNetExport.h"
#include "TArray.h"

/// Station descriptions read from the database; the list owns them.
class QOR_NET_API CQORStationDescriptionArray : public TArray<CQORStationDescription> {
public:
    /// Appends one station per row of the query (the list is not emptied first); the query
    /// comes from code, never from outside input.
    int ReadByQuery(CConnectionDB& connection, const CString& query, CString* error = nullptr);
    /// Appends every station ("{CALL qornet_GetStations}").
    int ReadAll(CConnectionDB& connection, CString* error = nullptr);
};
