/*
 * CConnectionDB opens a CDatabase from the CSettingsDB it points to and layers nested transactions
 * over the single server transaction ODBC allows. m_transactions counts the levels: only the
 * outermost BeginTrans and CommitTrans reach the server. An inner Rollback undoes the server
 * transaction at once and sets m_doomed, after which the outer commit can only fail. Each method
 * reports through CCommentCreater into the optional error text, returns 1 or 0, and turns a thrown
 * CException into that message.
 */
#include "CConnectionDB.h"

#include "CCommentCreater.h"
#include "CDBException.h"
#include "CDatabaseInternal.h"
#include "UtilErrors.h"
#include "ExceptionText.h"

using QorUtil::Internal::TakeExceptionMessage;

// Only the address is kept, so the settings must outlive this connection.
CConnectionDB::CConnectionDB(const CSettingsDB& settings) : m_settings(&settings) {}

CConnectionDB::~CConnectionDB() {
    Close();
}

int CConnectionDB::IsOpen() const {
    return m_database.IsOpen();
}

void CConnectionDB::Close() {
    // A lost connection no longer counts as open but still holds its handle.
    m_database.Close();
    // Closing discards any open transaction levels, so a reopened connection starts with none.
    m_transactions = 0;
    m_doomed = false;
}

int CConnectionDB::Open(CString* error) {
    CCommentCreater comment(error, "CConnectionDB::Open");
    try {
        // Calling Close first resets the transaction depth and drops any earlier handle before the
        // new connection is made.
        Close();
        m_database.SetLoginTimeout(DWORD(m_settings->GetConnectTimeout()));
        m_database.SetQueryTimeout(DWORD(m_settings->GetQueryTimeout()));
        CString connect = m_settings->GetConnectString(error);
        if (!m_database.OpenEx(connect, 0)) {
            // The password never reaches a message.
            CString text;
            text.Format("Ошибка открытия базы данных по строке '%s'.",
                        QorUtil::Internal::HideConnectPassword(connect).GetString());
            comment.CreateComment(text, 0);
            return 0;
        }
        // For every database type except 4, the session gets the settings' KVLogin through the
        // dialect's session context batch before Open reports success.
        if (m_settings->GetTypeDB() != 4) {
            const CDbDialect& dialect = m_database.GetDialect();
            try {
                m_database.ExecuteSQL(dialect.SessionContextBatch(),
                                      {dialect.SessionContextParam(m_settings->GetKVLogin())});
            } catch (...) {
                // A session without its operator's mark must not be used.
                m_database.Close();
                throw;
            }
        }
        return 1;
    } catch (CException* e) {
        comment.CreateComment(TakeExceptionMessage(e), 0);
        return 0;
    }
}

int CConnectionDB::OpenEx(CString* error) {
    // An open connection is kept as it is. Otherwise Open runs, which also resets the transaction
    // depth.
    return IsOpen() ? 1 : Open(error);
}

int CConnectionDB::BeginTrans(CString* error) {
    CCommentCreater comment(error, "CConnectionDB::BeginTrans");
    if (!m_database.IsOpen()) {
        comment.AddError("Соединение не инициализировано!!!");
        return 0;
    }
    // Inner levels only count; the server transaction started by the outermost call covers them.
    if (m_transactions > 0) {
        ++m_transactions;
        return 1;
    }
    try {
        if (!m_database.BeginTrans()) {
            comment.CreateComment("Ошибка начала транзакции.", 0);
            return 0;
        }
        m_transactions = 1;
        m_doomed = false;
        return 1;
    } catch (CException* e) {
        comment.CreateComment(TakeExceptionMessage(e), 0);
        return 0;
    }
}

int CConnectionDB::CommitTrans(CString* error) {
    CCommentCreater comment(error, "CConnectionDB::CommitTrans");
    // A commit with no open level is refused, and the count is clamped back to zero.
    if (m_transactions <= 0) {
        m_transactions = 0;
        comment.CreateComment("Ошибка выполнения транзакции: транзакция не начата.", 0);
        return 0;
    }
    if (!m_database.IsOpen()) {
        // The server dropped the transaction with the connection, at every level. The depth
        // stays for the caller's Rollback, as after any refused commit.
        comment.CreateComment(
            "Ошибка выполнения транзакции. " +
                QorUtil::Internal::LostTransactionText(m_database.IsCommitUnknown() != FALSE),
            0);
        return 0;
    }
    // An inner commit only closes its level; nothing is sent to the server until the outermost
    // one.
    if (m_transactions > 1) {
        --m_transactions;
        return 1;
    }
    try {
        if (m_doomed) {
            // Undo what ran after the inner rollback too: the transaction is all or nothing.
            m_database.Rollback();
            m_transactions = 0;
            m_doomed = false;
            comment.CreateComment(
                "Ошибка выполнения транзакции: вложенная транзакция была отменена.", 0);
            return 0;
        }
        // A refused commit leaves m_transactions at 1, so the caller still owes a Rollback, which
        // ends the level.
        if (!m_database.CommitTrans()) {
            CString text = "Ошибка выполнения транзакции.";
            if (!m_database.GetTransactionError().IsEmpty())
                text += " " + m_database.GetTransactionError();
            comment.CreateComment(text, 0);
            return 0;
        }
        m_transactions = 0;
        return 1;
    } catch (CException* e) {
        comment.CreateComment(TakeExceptionMessage(e), 0);
        return 0;
    }
}

int CConnectionDB::Rollback(CString* error) {
    CCommentCreater comment(error, "CConnectionDB::Rollback");
    if (m_transactions <= 0) {
        m_transactions = 0;
        comment.CreateComment("Ошибка отмены транзакции: транзакция не начата.", 0);
        return 0;
    }
    int result = 1;
    CString why;
    try {
        // While not doomed, and at the outermost level in any case, the server transaction is
        // rolled back. An inner rollback after the doom has nothing left to undo and only reports
        // a lost connection. Trace at depth 2: the inner call rolls back, sets m_doomed and begins
        // a new server transaction, and the depth drops to 1. The outer CommitTrans then rolls
        // that transaction back and fails.
        if (!m_doomed || m_transactions == 1) {
            result = m_database.Rollback();
            why = m_database.GetTransactionError();
        } else if (!m_database.IsOpen()) {
            result = 0;
            why = QorUtil::Internal::LostTransactionText(m_database.IsCommitUnknown() != FALSE);
        }
        if (m_transactions > 1 && !m_doomed) {
            // Outer levels go on inside a server transaction that can only be rolled back.
            m_doomed = true;
            if (!m_database.BeginTrans())
                result = 0;
        }
        if (!result) {
            CString text = "Ошибка отмены транзакции.";
            if (!why.IsEmpty())
                text += " " + why;
            comment.CreateComment(text, 0);
        }
    } catch (CException* e) {
        comment.CreateComment(TakeExceptionMessage(e), 0);
        result = 0;
    }
    // The level ends even when the rollback failed or threw, so each BeginTrans is closed by one
    // Rollback whatever its outcome.
    if (--m_transactions == 0)
        m_doomed = false;
    return result;
}

int CConnectionDB::Execute(const CString& sql, CString* error) {
    CCommentCreater comment(error, "CConnectionDB::Execute");
    try {
        m_database.ExecuteSQLEx(sql, m_messages);
        return 1;
    } catch (CDBException* e) {
        CString text = UTIL::GetExceptionMessage(e);
        short code = e->m_nRetCode;
        // Without a diagnostic record the text is only our stand-in for the code, which
        // the messages below say in the words callers know.
        if ((code == SQL_INVALID_HANDLE || code == SQL_ERROR) &&
            e->m_strStateNativeOrigin.IsEmpty())
            text.Empty();
        e->Delete();
        // Codes -2 and -1 are ODBC's SQL_INVALID_HANDLE and SQL_ERROR, the two cases whose text
        // may have been emptied above.
        CString message;
        if (!text.IsEmpty())
            message.Format("Ошибка выполнения команды SQL: %s", text.GetString());
        else if (code == -2)
            message = "Ошибка выполнения команды SQL: неверный указатель ресурса";
        else if (code == -1)
            message = "Ошибка выполнения команды SQL: Ошибка в выражении";
        comment.CreateComment(message, 0);
        return 0;
    } catch (CException* e) {
        comment.CreateComment(TakeExceptionMessage(e), 0);
        return 0;
    }
}

CString CConnectionDB::GetConnectString(CString* error) const {
    return m_settings->GetConnectString(error);
}
