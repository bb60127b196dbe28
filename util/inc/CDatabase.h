#pragma once

#include <vector>

#include "CDatabaseParam.h"
#include "CDbDialect.h"
#include "CString.h"
#include "Collections.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

class CRecordset;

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
    BOOL IsOpen() const { return m_hdbc != nullptr; }

    void SetLoginTimeout(DWORD seconds) { m_dwLoginTimeout = seconds; }
    void SetQueryTimeout(DWORD seconds) { m_dwQueryTimeout = seconds; }
    const CString& GetConnect() const { return m_strConnect; }
    CString GetDatabaseName() const;
    BOOL CanUpdate() const { return m_bUpdatable; }
    BOOL CanTransact() const { return m_bTransactions; }
    const CDbDialect& GetDialect() const { return m_dialect; }

    /// Runs a statement or batch and reads past every result it gives.
    void ExecuteSQL(LPCTSTR sql);
    /// The same with values bound to its `?` markers in order.
    void ExecuteSQL(LPCTSTR sql, const std::vector<CDatabaseParam>& params);

    /// Manual commit until CommitTrans or Rollback; FALSE when the driver refuses.
    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();

    /// Throws CDBException* for the return code with the diagnostics of `hstmt` (or of the
    /// connection).
    virtual void ThrowDBException(short retCode, void* hstmt = nullptr);

    void* m_hdbc = nullptr;  // ODBC connection handle
    DWORD m_dwLoginTimeout = 15;
    DWORD m_dwQueryTimeout = 15;
    BOOL m_bUpdatable = TRUE;
    BOOL m_bTransactions = FALSE;
    BOOL m_bIncRecordCount = FALSE;

protected:
    /// Allocates the connection handle and sets the login time-out.
    virtual void AllocConnect(DWORD options);
    /// SQLDriverConnect with `connect`; FALSE when the driver answers "no data".
    BOOL Connect(const CString& connect, DWORD options);
    /// Learns the server and its abilities after a connection succeeded.
    void GetConnectInfo();
    /// Frees the connection handle without disconnecting twice.
    void Free();

    /// A statement on this connection with the query time-out applied; the caller frees it.
    void* AllocStatement();
    /// Binds the values; `buffers` keeps their storage alive until execution.
    void BindParameters(void* hstmt, const std::vector<CDatabaseParam>& params,
                        std::vector<std::vector<char>>& buffers, std::vector<long>& lengths);
    /// Executes a batch directly, reads past every row and result set, and appends the
    /// server's informational messages to `messages` when given.
    void ExecuteBatch(LPCTSTR sql, const std::vector<CDatabaseParam>* params,
                      CStringArray* messages);

    CString m_strConnect;
    CDbDialect m_dialect;

private:
    // Open recordsets: their statements die with the connection, so Close closes them first.
    std::vector<CRecordset*> m_recordsets;

    friend class CRecordset;
};
