/*
 * CDBException gathers an ODBC failure's text from the driver's diagnostic records. Each record
 * adds its message to m_strError and a "State:...,Native:...,Origin:..." line to
 * m_strStateNativeOrigin, and IsConnectionLost reads the states back from those lines.
 * AfxThrowDBException builds the exception, marks its CDatabase lost when a state or the watchdog
 * says so, and throws it as a heap pointer, so whoever catches it must call Delete.
 */
#include "CDBException.h"

#include "CDatabase.h"
#include "CDatabaseInternal.h"
#include "CDatabaseOdbc.h"

namespace {

// Gives the text for a return code when the driver left no record; unlisted codes get the general
// ODBC error text.
CString OwnCodeText(short code) {
    switch (code) {
        case AFX_SQL_ERROR_CONNECT_FAIL:
            return "Не удалось подключиться к источнику данных.";
        case AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY:
            return "Набор записей допускает только перемещение вперёд.";
        case AFX_SQL_ERROR_EMPTY_COLUMN_LIST:
            return "Список столбцов запроса пуст.";
        case AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH:
            return "Тип столбца не соответствует типу поля.";
        case AFX_SQL_ERROR_ILLEGAL_MODE:
            return "Операция недопустима в текущем режиме набора записей.";
        case AFX_SQL_ERROR_FIELD_NOT_FOUND:
            return "Столбец не найден.";
        case AFX_SQL_ERROR_RECORDSET_READONLY:
            return "Набор записей доступен только для чтения.";
        case AFX_SQL_ERROR_API_CONFORMANCE:
            return "Драйвер ODBC не поддерживает нужную функцию.";
        case SQL_INVALID_HANDLE:
            return "Неверный указатель ресурса ODBC.";
        default:
            return "Ошибка ODBC.";
    }
}

}  // namespace

CDBException::CDBException(short retCode) : m_nRetCode(retCode) {}

CDBException::~CDBException() = default;

void CDBException::BuildErrorString(void* hdbc, void* hstmt) {
    // A statement handle, when given, holds the diagnostics of the failed call; otherwise the
    // connection's diagnostics are read.
    SQLSMALLINT type = hstmt ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
    SQLHANDLE handle = hstmt ? hstmt : hdbc;
    if (!handle)
        return;
    for (SQLSMALLINT record = 1;; ++record) {
        QorUtil::Internal::DiagRecord diag;
        if (!QorUtil::Internal::ReadDiagRecord(type, handle, record, diag))
            break;
        CString message = diag.message;
        CString origin;
        // Leading bracketed tags move into origin: "[A][B]Login failed" leaves the message "Login
        // failed" and the origin "[A][B]".
        while (message.GetLength() > 0 && message[0] == '[') {
            int close = message.Find(']');
            if (close < 0)
                break;
            origin += message.Left(close + 1);
            message = message.Mid(close + 1);
        }
        m_strError += message;
        m_strError += '\n';
        m_strStateNativeOrigin.AppendFormat("State:%s,Native:%ld,Origin:%s\n",
                                            diag.state.GetString(), static_cast<long>(diag.native),
                                            origin.GetString());
    }
}

BOOL CDBException::IsConnectionLost() const {
    int start = 0;
    // Tokenize sets start to -1 once no line is left, which ends the loop. The five characters
    // after "State:" are the SQLSTATE.
    for (CString line = m_strStateNativeOrigin.Tokenize("\n", start); start >= 0;
         line = m_strStateNativeOrigin.Tokenize("\n", start)) {
        if (line.Left(6) == "State:" && QorUtil::Internal::IsConnectionLostState(line.Mid(6, 5)))
            return TRUE;
    }
    return FALSE;
}

void AfxThrowDBException(short retCode, CDatabase* database, void* hstmt) {
    auto* e = new CDBException(retCode);
    e->BuildErrorString(database ? database->m_hdbc : nullptr, hstmt);
    if (database && e->IsConnectionLost())
        database->m_bConnectionLost = TRUE;
    if (database && database->m_pWatch && database->m_pWatch->expired) {
        // The watchdog closed the connection under a call the server left unanswered.
        database->m_bConnectionLost = TRUE;
        e->m_strError =
            QorUtil::Internal::TimedOutText(database->m_dwQueryTimeout) + "\n" + e->m_strError;
    }
    // This guarantees an exception never leaves with an empty m_strError.
    if (e->m_strError.IsEmpty())
        e->m_strError = OwnCodeText(retCode) + "\n";
    throw e;
}

void AfxThrowDBException(short retCode, const CString& text) {
    auto* e = new CDBException(retCode);
    e->m_strError = text.IsEmpty() ? OwnCodeText(retCode) + "\n" : text;
    throw e;
}
