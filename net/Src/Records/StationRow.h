#pragma once

class CQORStationDescription;
class CRecordset;

namespace QorNet::Internal {

/// Fills the station from the current row of a station procedure (code, then name).
void ReadStationRow(CRecordset& rs, CQORStationDescription& station);

}  // namespace QorNet::Internal
