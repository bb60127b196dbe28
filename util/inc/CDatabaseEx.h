#pragma once

#include <vector>

#include "CDatabase.h"
#include "CString.h"
#include "Collections.h"
#include "QorUtilExport.h"

/// The system's database object: runs batches to their end collecting the server's messages,
/// and keeps its connection string encrypted in memory (AES-GCM under a per-process random
/// key) while it connects.
class QOR_UTIL_API CDatabaseEx : public CDatabase {
public:
    /// Handles the diagnostic reader takes.
    struct ErrorThreadParam {
        CDatabase* database;
        void* hdbc;
        void* hstmt;
    };

    CDatabaseEx();
    ~CDatabaseEx() override;

    /// Connects; the text is kept only encrypted until the connection succeeds, then plain
    /// (GetConnect). FALSE, with no text kept, when the driver declines.
    BOOL OpenEx(LPCTSTR connect, DWORD options = 0) override;
    void Close() override;
    void ThrowDBException(short retCode, void* hstmt = nullptr) override;
    void AllocConnect(DWORD options) override;

    /// Runs a batch and consumes every result set; errors throw CDBException*.
    void ExecuteSQLEx(LPCTSTR sql);
    /// The same, collecting the server's informational messages (without the SQL Server
    /// driver's bracketed prefix).
    void ExecuteSQLEx(LPCTSTR sql, CStringArray& messages);

    const CString& GetConnect() const { return m_strConnect; }
    /// The connection text, or while connecting the text decrypted from its protected copy.
    CString GetConnectEx() const;

    /// Reads and discards the pending diagnostic records of the handles; returns 0.
    static unsigned ErrorThread(void* param);

private:
    /// Kept for the layout callers know; no environment of its own is ever made.
    struct Environment {
        virtual ~Environment();
        void* m_henv = nullptr;
        long m_nConnections = 0;
    };

    Environment m_environment;
    std::vector<unsigned char> m_protectedConnect;
};
