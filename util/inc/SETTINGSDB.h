#pragma once

#include "CString.h"
#include "QorUtilExport.h"

/// A plain copy of the connection settings (without the operator's identifier, user type and
/// registry root).
struct QOR_UTIL_API SETTINGSDB {
    SETTINGSDB() = default;
    SETTINGSDB(const SETTINGSDB&) = default;
    SETTINGSDB(SETTINGSDB&&) noexcept = default;
    SETTINGSDB& operator=(const SETTINGSDB&) = default;
    SETTINGSDB& operator=(SETTINGSDB&&) noexcept = default;
    ~SETTINGSDB() = default;

    int32_t TypeDB = 0;
    int32_t DriverDB = 0;
    CString ServerDB;
    CString NameDB;
    CString FileDB;
    CString Login;
    CString Password;
    int32_t ConnectTimeout = 0;
    int32_t QueryTimeout = 0;
    CString KVLogin;
    CString ApplicationName;
};
