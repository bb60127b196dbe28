/*
 * Checks the ODBC installer's driver list for a non-empty Driver library path under the given
 * driver name.
 */
#include "OdbcDrivers.h"

#include <odbcinst.h>

namespace QorControl::Internal {

bool IsOdbcDriverInstalled(const char* name) {
    char path[512] = {};
    const int length =
        SQLGetPrivateProfileString(name, "Driver", "", path, int(sizeof path), "ODBCINST.INI");
    return length > 0;
}

}  // namespace QorControl::Internal
