#pragma once

#include <memory>
#include <vector>

#include "CDatabaseParam.h"
#include "CDbDialect.h"
#include "CString.h"
#include "Collections.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

class CRecordset;
namespace QorUtil::Internal {
struct ConnectionWatch;
}

/// An ODBC connection, opened by connection string. Failures of the ODBC calls throw
/// CDBException*; the connection knows its server's dialect once open.
class QOR_UTIL_API CDatabase {
public:
    enum DbOpenOptions : DWORD {
        openExclusive = 0x0001,
        openReadOnly = 0x0002,
        useCursorLib = 0x0004,
        noOdbcDialog = 0x0008,
        forceOdbcDialog = 0x0010,
    };

    CDatabase();
    virtual ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    /// Connects without prompting. FALSE when the driver declines without an error; an error
    /// throws CDBException* (whose text is the driver's, never the connection string).
    virtual BOOL OpenEx(LPCTSTR connect, DWORD options = 0);
    virtual void Close();
    /// TRUE while connected and nothing yet says the connection is gone. FALSE from the moment
    /// the layer learns that it is lost, and from then on until the next OpenEx connects anew:
    /// a call failed for it (link failure, server shut down, a call cut off after its time-out),
    /// or the server closed its end while the connection was idle (seen here without a round
    /// trip). A server that vanished without closing its end still counts as open until the
    /// next call fails.
    BOOL IsOpen() const;

    void SetLoginTimeout(DWORD seconds) { m_dwLoginTimeout = seconds; }
    void SetQueryTimeout(DWORD seconds) { m_dwQueryTimeout = seconds; }
    const CString& GetConnect() const { return m_strConnect; }
    CString GetDatabaseName() const;
    BOOL CanUpdate() const { return m_bUpdatable; }
    BOOL CanTransact() const { return m_bTransactions; }
    const CDbDialect& GetDialect() const { return m_dialect; }
    /// Statements sent on this object's connections so far (each query and each batch counts
    /// one): what a load costs in round trips.
    unsigned long GetStatementCount() const { return m_nStatements; }

    /// Runs a statement or batch and reads past every result it gives.
    void ExecuteSQL(LPCTSTR sql);
    /// The same with values bound to its `?` markers in order.
    void ExecuteSQL(LPCTSTR sql, const std::vector<CDatabaseParam>& params);
    /// Runs one UPDATE or DELETE, values bound to its `?` markers, and returns the number of rows
    /// it changed as the driver reports it for the statement as written (SQLRowCount). Throws
    /// CDBException* when the statement gives rows of its own, when a second result follows it
    /// (another statement, whose value must never pass for the count) and when the driver gives
    /// no count; the statement has run then, and only the caller's transaction takes it back.
    long ExecuteSQLCounted(LPCTSTR sql, const std::vector<CDatabaseParam>& params);

    /// Manual commit until CommitTrans or Rollback; FALSE when the driver refuses or the
    /// connection is lost.
    BOOL BeginTrans();
    /// FALSE on a connection already lost (the server dropped the transaction with it) and when
    /// the connection is lost during the call.
    BOOL CommitTrans();
    BOOL Rollback();
    /// Why the last CommitTrans or Rollback failed: the driver's text, empty when it gave none.
    const CString& GetTransactionError() const { return m_strTransactionError; }
    /// The connection was lost while the server committed the last transaction: it may or may
    /// not be stored, and what it wrote must be read again. Cleared by the next BeginTrans.
    BOOL IsCommitUnknown() const { return m_bCommitUnknown; }

    /// Throws CDBException* for the return code with the diagnostics of `hstmt` (or of the
    /// connection).
    virtual void ThrowDBException(short retCode, void* hstmt = nullptr);

    void* m_hdbc = nullptr;  // ODBC connection handle
    DWORD m_dwLoginTimeout = 15;
    DWORD m_dwQueryTimeout = 15;
    BOOL m_bUpdatable = TRUE;
    BOOL m_bTransactions = FALSE;
    BOOL m_bIncRecordCount = FALSE;
    /// Set when a call failed because the connection is gone (SQLSTATE 08xxx, 57P01, 57P02) or
    /// IsOpen saw the server close its end.
    mutable BOOL m_bConnectionLost = FALSE;
    /// A call still waiting on the server shortly before this long after its query time-out is
    /// cut off (the connection is closed under it), so that it has failed by the time-out plus
    /// the grace: a server that stopped answering must not hold the station. Both are taken as
    /// they are when the call starts.
    DWORD m_dwCancelGrace = 10;
    /// The connection's watch while open; the calls that wait on the server mark it busy.
    std::shared_ptr<QorUtil::Internal::ConnectionWatch> m_pWatch;

protected:
    /// Allocates the connection handle and sets the login time-out.
    virtual void AllocConnect(DWORD options);
    /// SQLDriverConnect with `connect`; FALSE when the driver answers "no data".
    BOOL Connect(const CString& connect, DWORD options);
    /// Learns the server and its abilities after a connection succeeded.
    void GetConnectInfo();
    /// Frees the connection handle without disconnecting twice.
    void Free();
    /// Ends the transaction (SQL_COMMIT or SQL_ROLLBACK) and goes back to autocommit.
    BOOL EndTransaction(short how);

    /// A statement on this connection with the query time-out applied; the caller frees it.
    void* AllocStatement();
    /// Binds the values; `buffers` keeps their storage alive until execution.
    void BindParameters(void* hstmt, const std::vector<CDatabaseParam>& params,
                        std::vector<std::vector<char>>& buffers, std::vector<long>& lengths);
    /// Executes a batch directly, reads past every row and result set, and appends the
    /// server's informational messages to `messages` when given. With `changed`, the batch must
    /// be one statement that gives no rows, and `changed` receives the driver's count of the rows
    /// it changed (ExecuteSQLCounted).
    void ExecuteBatch(LPCTSTR sql, const std::vector<CDatabaseParam>* params,
                      CStringArray* messages, long* changed = nullptr);

    CString m_strConnect;
    CDbDialect m_dialect;
    CString m_strTransactionError;
    BOOL m_bCommitUnknown = FALSE;
    unsigned long m_nStatements = 0;

private:
    // Open recordsets: their statements die with the connection, so Close closes them first.
    std::vector<CRecordset*> m_recordsets;

    friend class CRecordset;
};
