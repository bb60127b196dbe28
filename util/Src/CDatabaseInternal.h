#pragma once

// Helpers of the ODBC layer that the library's own classes share.
#include <string>

#include "CDbDialect.h"
#include "CString.h"
#include "CDatabaseOdbc.h"

namespace QorUtilInternal {

struct DiagRecord {
    CString state;
    SQLINTEGER native = 0;
    CString message;
};

/// The process's ODBC environment (version 3), made on first use and kept for the process.
SQLHENV OdbcEnvironment();

/// Reads diagnostic record `record` (from 1) of the handle; false when there is none.
bool ReadDiagRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record, DiagRecord& diag);

/// Diagnostics are read through the wide call and shown as 1251 text.
CString WideToText(const SQLWCHAR* text, size_t length);

/// True for SQL_SUCCESS and SQL_SUCCESS_WITH_INFO.
inline bool Succeeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

/// SQLSTATEs that say the connection is gone (link failure, server shut down or crashed).
inline bool IsConnectionLostState(const CString& state) {
    return state.Left(2) == "08" || state == "57P01" || state == "57P02";
}

/// "Key=value;" attributes of a connection string, `}` doubled inside braces.
CString EscapeConnectValue(const CString& value);
/// The connection string with every password value replaced by asterisks, for messages.
CString HideConnectPassword(const CString& connect);

}  // namespace QorUtilInternal

struct CDBVariant;

namespace QorUtilInternal {

/// Integer value of a numeric column (or of text holding a whole number); false otherwise.
bool VariantToInteger(const CDBVariant& value, long long& out);
/// Real value of a numeric column (or of text holding a number); false otherwise.
bool VariantToDouble(const CDBVariant& value, double& out);
/// Text form of any value ("" for NULL).
CString VariantToText(const CDBVariant& value);
/// Throws the schema-mismatch CDBException* naming the column.
[[noreturn]] void ThrowTypeMismatch(const CString& column);

}  // namespace QorUtilInternal
