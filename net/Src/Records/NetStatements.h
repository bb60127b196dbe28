#pragma once

// The statements the records run. They call the database's own procedures through the ODBC
// call escape, so the same text serves SQL Server and PostgreSQL; values are bound to the `?`.
namespace QorNet::Internal {

inline constexpr char kGetOperatorByID[] = "{CALL qornet_GetOperatorByID (?)}";
inline constexpr char kGetOperatorByLogin[] = "{CALL qornet_GetOperatorByLogin (?)}";
inline constexpr char kGetOperators[] = "{CALL qornet_GetOperators}";
inline constexpr char kGetStationByID[] = "{CALL qornet_GetStationByID (?)}";
inline constexpr char kGetStations[] = "{CALL qornet_GetStations}";

}  // namespace QorNet::Internal
