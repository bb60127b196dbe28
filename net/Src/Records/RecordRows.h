#pragma once

class COperator;
class CQORStationDescription;
class CRecordset;

namespace QorNet::Internal {

/// Fills the operator from the current row of an operator procedure (columns by name).
void ReadOperatorRow(CRecordset& rs, COperator& op);
/// Fills the station from the current row of a station procedure (code, then name).
void ReadStationRow(CRecordset& rs, CQORStationDescription& station);

}  // namespace QorNet::Internal
