#include "CQORStationDescriptionArray.h"

#include "CRecordset.h"
#include "DbReader.h"
#include "NetStatements.h"
#include "StationRow.h"

int CQORStationDescriptionArray::ReadByQuery(CConnectionDB& connection, const CString& query,
                                             CString* error) {
    return QorNet::Internal::ReadRows(
        connection, "CQORStationDescriptionArray::ReadByQuery", query, {},
        [this](CRecordset& rs) {
            for (; !rs.IsEOF(); rs.MoveNext()) {
                auto* station = new CQORStationDescription;
                try {
                    QorNet::Internal::ReadStationRow(rs, *station);
                } catch (...) {
                    delete station;
                    throw;
                }
                Add(station);
            }
        },
        error);
}

int CQORStationDescriptionArray::ReadAll(CConnectionDB& connection, CString* error) {
    return ReadByQuery(connection, QorNet::Internal::kGetStations, error);
}
