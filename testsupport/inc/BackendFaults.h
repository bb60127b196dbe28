#pragma once

// Faults of the test server behind one connection: its server process stopped (a server that
// hangs while its host stays up) or its session ended from another connection (an administrator,
// a restart). Links QorUtil.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "CDatabase.h"
#include "CRecordset.h"
#include "DbTestServer.h"

namespace DbTest {

/// The server process serving `db`'s session.
inline int BackendPid(CDatabase& db) {
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, "SELECT pg_backend_pid()");
    CString pid;
    rs.GetFieldValue(short(0), pid);
    return atoi(pid);
}

/// Stops the server process behind one connection; it goes on again with Continue or when the
/// guard ends, so the test server can still be stopped. The server runs as another user: the
/// test runs as root.
class StoppedBackend {
public:
    explicit StoppedBackend(CDatabase& db) : m_pid(BackendPid(db)) {}
    ~StoppedBackend() { Continue(); }
    StoppedBackend(const StoppedBackend&) = delete;
    StoppedBackend& operator=(const StoppedBackend&) = delete;

    bool Stop() { return m_stopped = m_pid > 0 && ::kill(m_pid, SIGSTOP) == 0; }
    void Continue() {
        if (m_stopped)
            ::kill(m_pid, SIGCONT);
        m_stopped = false;
    }

private:
    int m_pid = 0;
    bool m_stopped = false;
};

/// Ends `victim`'s server session from another connection.
inline void TerminateSession(CDatabase& victim) {
    const int pid = BackendPid(victim);
    CDatabase admin;
    ASSERT_TRUE(admin.OpenEx(ConnectString(), CDatabase::noOdbcDialog));
    CRecordset rs(&admin);
    rs.SetParameters({pid});
    rs.Open(CRecordset::forwardOnly, "SELECT pg_terminate_backend(?)");
    CString ended;
    rs.GetFieldValue(short(0), ended);
    EXPECT_EQ(ended, "1");
}

/// Asks `done` until it holds, at most `seconds` long: for what the server does on its own time
/// (a session ending, a stopped process going on). True when it held.
inline bool WaitFor(const std::function<bool()>& done, int seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// Ends the session that commits a change of one row of `table` while the server commits it, as
/// a server going down during COMMIT: the client cannot tell whether the change is stored (here
/// it is not). Removed when the guard ends.
class SessionEndingCommit {
public:
    SessionEndingCommit(CDatabase& db, const CString& table, const CString& keyColumn,
                        const CString& key)
        : m_db(db), m_table(table), m_name(UniqueName("qor_end_commit")) {
        EXPECT_TRUE(Exec(db, "CREATE FUNCTION dbo." + m_name +
                                 "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                 "PERFORM pg_terminate_backend(pg_backend_pid()); "
                                 "PERFORM pg_sleep(10); RETURN NULL; END $$"));
        // A trigger's condition cannot take a bound value: the key is written in.
        EXPECT_TRUE(Exec(db, "CREATE CONSTRAINT TRIGGER " + m_name + " AFTER UPDATE ON " + table +
                                 " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW." +
                                 keyColumn + " = '" + key + "') EXECUTE FUNCTION dbo." + m_name +
                                 "()"));
    }
    ~SessionEndingCommit() {
        if (m_db.IsOpen()) {
            Exec(m_db, "DROP TRIGGER IF EXISTS " + m_name + " ON " + m_table);
            Exec(m_db, "DROP FUNCTION IF EXISTS dbo." + m_name + "()");
        }
    }
    SessionEndingCommit(const SessionEndingCommit&) = delete;
    SessionEndingCommit& operator=(const SessionEndingCommit&) = delete;

private:
    CDatabase& m_db;
    CString m_table, m_name;
};

}  // namespace DbTest
