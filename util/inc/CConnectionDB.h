#pragma once

#include "CDatabaseEx.h"
#include "CSettingsDB.h"
#include "CString.h"
#include "Collections.h"
#include "QorUtilExport.h"
#include "_non_copyable_t.h"

/// The open database connection of the system, built on connection settings that must outlive
/// it. Marks the server session with the operator's login, counts nested transactions so only
/// the outermost level reaches the server, and runs batches collecting the server's messages.
/// Every operation reports through its result and error text and lets no exception out.
class QOR_UTIL_API CConnectionDB : public _non_copyable_t {
public:
    explicit CConnectionDB(const CSettingsDB& settings);
    ~CConnectionDB() override;

    /// (Re)opens from the settings and sends the session context batch; 1 when open. A failed
    /// batch closes the connection again and reports 0.
    int Open(CString* error = nullptr);
    /// 1 at once when already open, else Open.
    int OpenEx(CString* error = nullptr);
    void Close();
    int IsOpen() const;

    /// Nested transactions: only depth 0 -> 1 and 1 -> 0 reach the server. A Rollback at any
    /// depth rolls the server back and dooms the whole transaction: every outer level then ends
    /// in a rollback, and the outermost CommitTrans reports 0. Commit and Rollback at depth 0
    /// fail and leave the depth at 0.
    int BeginTrans(CString* error = nullptr);
    /// 0 at every depth once the connection is lost: nothing of the transaction can be stored.
    int CommitTrans(CString* error = nullptr);
    int Rollback(CString* error = nullptr);
    /// The last commit failed with the connection lost while the server committed: its changes
    /// may be stored or not, so what it wrote must be read again before a retry.
    int IsCommitUnknown() const { return m_database.IsCommitUnknown(); }

    /// Runs a batch; the server's informational messages are kept for GetMessages.
    int Execute(const CString& sql, CString* error = nullptr);
    CString GetConnectString(CString* error = nullptr) const;

    CDatabaseEx& GetConnection() { return m_database; }
    CDatabaseEx* GetDatabasePtr() { return &m_database; }
    operator CDatabase&() { return m_database; }
    operator CDatabase*() { return &m_database; }
    const CSettingsDB& GetSettings() const { return *m_settings; }
    const CStringArray& GetMessages() const { return m_messages; }
    int HasMessages() const { return m_messages.GetSize() > 0; }
    long GetTransactionsCount() const { return m_transactions; }

private:
    const CSettingsDB* m_settings;
    CDatabaseEx m_database;
    CStringArray m_messages;
    int32_t m_transactions = 0;
    bool m_doomed = false;  // a nested level rolled back: the transaction can only end undone
};
