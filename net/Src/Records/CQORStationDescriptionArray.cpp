/*
 * Appends the stations a query returns to this list, one element per row filled by ReadStationRow;
 * ReadAll runs the all-stations procedure. Elements already present stay, since ReadList does not
 * empty the list.
 */
#include "CQORStationDescriptionArray.h"

#include "DbReader.h"
#include "NetStatements.h"
#include "RecordRows.h"

int CQORStationDescriptionArray::ReadByQuery(CConnectionDB& connection, const CString& query,
                                             CString* error) {
    return QorNet::Internal::ReadList(connection, "CQORStationDescriptionArray::ReadByQuery", query,
                                      *this, QorNet::Internal::ReadStationRow, error);
}

int CQORStationDescriptionArray::ReadAll(CConnectionDB& connection, CString* error) {
    return ReadByQuery(connection, QorNet::Internal::kGetStations, error);
}
