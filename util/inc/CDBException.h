#pragma once

#include "CException.h"
#include "CString.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

class CDatabase;

// Codes the database classes raise themselves, beside the ODBC return codes.
enum : short {
    AFX_SQL_ERROR = 1000,
    AFX_SQL_ERROR_CONNECT_FAIL = 1001,
    AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY = 1002,
    AFX_SQL_ERROR_EMPTY_COLUMN_LIST = 1003,
    AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH = 1004,
    AFX_SQL_ERROR_ILLEGAL_MODE = 1005,
    AFX_SQL_ERROR_FIELD_NOT_FOUND = 1006,
    AFX_SQL_ERROR_RECORDSET_READONLY = 1009,
    AFX_SQL_ERROR_API_CONFORMANCE = 1010,
};

/// A failed ODBC call or a misuse of a recordset. m_strError holds one line per diagnostic
/// record (the driver's message without its bracketed origin) and m_strStateNativeOrigin the
/// matching "State:...,Native:...,Origin:..." lines.
class QOR_UTIL_API CDBException : public CException {
public:
    explicit CDBException(short retCode = -1);
    ~CDBException() override;

    /// Reads every diagnostic record of the statement (or, without one, of the connection).
    /// Handles are the ODBC ones; either may be null.
    void BuildErrorString(void* hdbc, void* hstmt);
    /// Whether a diagnostic says the connection is gone (SQLSTATE 08xxx, 57P01, 57P02).
    BOOL IsConnectionLost() const;

    short m_nRetCode;
    CString m_strError;
    CString m_strStateNativeOrigin;

protected:
    CString MessageText() const override { return m_strError; }
};

/// Throws a new CDBException for the code, with the diagnostics of `hstmt`, or of the
/// database's connection when `hstmt` is null.
[[noreturn]] QOR_UTIL_API void AfxThrowDBException(short retCode, CDatabase* database, void* hstmt);
/// Throws a CDBException with its own text.
[[noreturn]] QOR_UTIL_API void AfxThrowDBException(short retCode, const CString& text);
