#pragma once

// Kept apart from the Windows types: the ODBC headers declare some of the same names.
namespace QorControl::Internal {

/// Whether the ODBC driver list names the driver with a library to load.
bool IsOdbcDriverInstalled(const char* name);

}  // namespace QorControl::Internal
