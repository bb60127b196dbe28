/*
 * Tests CConnectionDB against a live test server. The fixture opens the connection from settings
 * whose login holds a quote and SQL, creates a table and opens a second, independent CDatabase.
 * That second connection sees only committed rows, so tests can tell what actually reached the
 * server. The tests cover session marking, nested transaction depth, failures on lost or stopped
 * servers, and how error texts are replaced or prefixed.
 */
#include "CConnectionDB.h"

#include <gtest/gtest.h>

#include "BackendFaults.h"
#include "CRecordset.h"
#include "DbTestServer.h"

namespace {

class CConnectionDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        QOR_REQUIRE_TEST_DB();
        DbTest::FillSettings(settings);
        // A quote, semicolon and comment in the login show whether it reaches the server as a
        // value or spliced into the SQL text.
        settings.SetKVLogin("O'Brien; DROP TABLE x; --");
        ASSERT_EQ(connection.Open(&error), 1) << error.GetString();
        table = DbTest::UniqueName("dbo.t_conn");
        ASSERT_EQ(connection.Execute("CREATE TABLE " + table + " (ID int)", &error), 1)
            << error.GetString();
        // Opened after the table exists; the table is dropped through this connection in TearDown.
        ASSERT_TRUE(observer.OpenEx(DbTest::ConnectString()));
    }
    void TearDown() override {
        if (observer.IsOpen())
            observer.ExecuteSQL("DROP TABLE IF EXISTS " + table);
    }

    /// Rows of the table as another session sees them (committed rows only).
    long CommittedRows() {
        CRecordset rs(&observer);
        rs.Open(CRecordset::forwardOnly, "SELECT COUNT(*) FROM " + table);
        CString n;
        rs.GetFieldValue(short(0), n);
        return atol(n);
    }
    // An ASSERT failing here returns only from Insert; the test itself goes on.
    void Insert(int id) {
        CString sql;
        sql.Format("INSERT INTO %s VALUES (%d)", table.GetString(), id);
        ASSERT_EQ(connection.Execute(sql, &error), 1) << error.GetString();
    }

    CSettingsDB settings;
    // Settings must be declared above the connection, since members are built in declaration
    // order. Changes made to settings after construction still reach Open, as the type-4 and
    // password tests show.
    CConnectionDB connection{settings};
    CDatabase observer;
    CString error, table;
};

TEST_F(CConnectionDBTest, OpenMarksSessionWithLoginAsParameter) {
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(connection.GetTransactionsCount(), 0);
    CRecordset rs(&connection.GetConnection());
    rs.Open(CRecordset::forwardOnly, "SELECT current_setting('qor.context_info') AS info");
    CString info;
    rs.GetFieldValue("INFO", info);
    // The login arrives unchanged, quote and all.
    EXPECT_EQ(info, "O'Brien; DROP TABLE x; --");
    // The connection text is back in plain once connected.
    EXPECT_EQ(connection.GetConnection().GetConnect(), settings.GetConnectString());
    EXPECT_EQ(connection.GetConnection().GetConnectEx(), settings.GetConnectString());
    connection.Close();
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(CConnectionDBTest, TypeFourSendsNoSessionBatch) {
    settings.SetTypeDB(4);
    ASSERT_EQ(connection.Open(&error), 1) << error.GetString();
    CRecordset rs(&connection.GetConnection());
    // With true as the second argument, PostgreSQL gives NULL for an unset setting instead of
    // raising an error.
    rs.Open(CRecordset::forwardOnly, "SELECT current_setting('qor.context_info', true) AS info");
    CDBVariant v;
    rs.GetFieldValue("info", v);
    EXPECT_TRUE(v.m_dwType == DBVT_NULL || v.m_strVal.IsEmpty());
}

TEST_F(CConnectionDBTest, NestedTransactionsReachServerOnlyAtOutermostLevel) {
    ASSERT_EQ(connection.BeginTrans(&error), 1);
    ASSERT_EQ(connection.BeginTrans(&error), 1);
    EXPECT_EQ(connection.GetTransactionsCount(), 2);
    Insert(1);
    ASSERT_EQ(connection.CommitTrans(&error), 1);
    EXPECT_EQ(connection.GetTransactionsCount(), 1);
    // The inner commit sent nothing to the server: the other session still sees no row.
    EXPECT_EQ(CommittedRows(), 0);
    ASSERT_EQ(connection.CommitTrans(&error), 1);
    EXPECT_EQ(connection.GetTransactionsCount(), 0);
    EXPECT_EQ(CommittedRows(), 1);
}

TEST_F(CConnectionDBTest, RollbackAtDepthTwoDoomsOuterCommit) {
    ASSERT_EQ(connection.BeginTrans(&error), 1);
    Insert(1);
    ASSERT_EQ(connection.BeginTrans(&error), 1);
    Insert(2);
    EXPECT_EQ(connection.Rollback(&error), 1);
    EXPECT_EQ(connection.GetTransactionsCount(), 1);
    Insert(3);  // still inside the doomed transaction, not committed on its own
    EXPECT_EQ(CommittedRows(), 0);
    error = "earlier";
    // The failed commit replaces the earlier error text rather than adding to it.
    EXPECT_EQ(connection.CommitTrans(&error), 0);
    EXPECT_EQ(error, "Ошибка выполнения транзакции: вложенная транзакция была отменена.");
    // The failed outer commit leaves the depth at zero, not at one.
    EXPECT_EQ(connection.GetTransactionsCount(), 0);
    EXPECT_EQ(CommittedRows(), 0);

    // The connection is back in autocommit and usable.
    Insert(4);
    // Only row 4 is stored; rows 1 to 3 went with the failed transaction.
    EXPECT_EQ(CommittedRows(), 1);
}

// CommitTrans returned 1 after the connection was lost inside the transaction (IsOpen 0), and a
// nested level still does.
TEST_F(CConnectionDBTest, CommitOnLostConnectionReportedSuccess) {
    ASSERT_EQ(connection.BeginTrans(&error), 1);
    Insert(1);
    ASSERT_EQ(connection.BeginTrans(&error), 1);
    DbTest::TerminateSession(connection.GetConnection());
    ASSERT_TRUE(DbTest::WaitFor([&] { return !connection.IsOpen(); }));
    // At each depth a commit and then a rollback both fail, and after the pair the depth has
    // dropped by one.
    for (const long depth : {2, 1}) {
        SCOPED_TRACE(depth);
        error.Empty();
        EXPECT_EQ(connection.CommitTrans(&error), 0);
        EXPECT_NE(error.Find("потеряно"), -1) << error.GetString();
        EXPECT_EQ(connection.IsCommitUnknown(), 0);
        error.Empty();
        EXPECT_EQ(connection.Rollback(&error), 0);
        EXPECT_NE(error.Find("Ошибка отмены транзакции. Соединение"), -1) << error.GetString();
        EXPECT_EQ(connection.GetTransactionsCount(), depth - 1);
    }
    EXPECT_EQ(CommittedRows(), 0);
    // A lost connection must be reopened before it can be used again.
    ASSERT_EQ(connection.OpenEx(&error), 1) << error.GetString();
    Insert(2);
    EXPECT_EQ(CommittedRows(), 1);
}

// With the server stopped during COMMIT the commit was reported failed, and it was committed
// when the server went on: the outcome is unknown and must be said so.
TEST_F(CConnectionDBTest, FailedCommitOnStoppedServerWasCommittedAfterAll) {
    CDatabase& db = connection.GetConnection();
    // A one-second timeout and one second of grace make the commit give up in about two seconds.
    db.SetQueryTimeout(1);
    db.m_dwCancelGrace = 1;
    ASSERT_EQ(connection.BeginTrans(&error), 1);
    Insert(1);
    DbTest::StoppedBackend backend(db);
    ASSERT_TRUE(backend.Stop()) << "the test server runs as another user";
    EXPECT_EQ(connection.CommitTrans(&error), 0);
    // The commit failed, yet its outcome is unknown, and the flag says so.
    EXPECT_EQ(connection.IsCommitUnknown(), 1);
    EXPECT_NE(error.Find("Перечитайте данные"), -1) << error.GetString();
    backend.Continue();
    EXPECT_TRUE(DbTest::WaitFor([&] { return CommittedRows() == 1; }));
    ASSERT_EQ(connection.OpenEx(&error), 1) << error.GetString();
    ASSERT_EQ(connection.BeginTrans(&error), 1);
    // By the next BeginTrans on the reopened connection, the flag reads 0.
    EXPECT_EQ(connection.IsCommitUnknown(), 0);
}

// At depth zero both calls fail with their own texts, and the depth does not go below zero.
TEST_F(CConnectionDBTest, CommitAndRollbackAtDepthZeroFail) {
    EXPECT_EQ(connection.CommitTrans(&error), 0);
    EXPECT_EQ(error, "Ошибка выполнения транзакции: транзакция не начата.");
    EXPECT_EQ(connection.GetTransactionsCount(), 0);
    EXPECT_EQ(connection.Rollback(&error), 0);
    EXPECT_EQ(error, "Ошибка отмены транзакции: транзакция не начата.");
    EXPECT_EQ(connection.GetTransactionsCount(), 0);
}

TEST_F(CConnectionDBTest, BeginOnClosedConnectionPutsTextInFront) {
    connection.Close();
    error = "earlier";
    EXPECT_EQ(connection.BeginTrans(&error), 0);
    // Here the new text goes in front, and the earlier text follows after a newline.
    EXPECT_EQ(error, "Соединение не инициализировано!!!\nearlier");
}

TEST_F(CConnectionDBTest, ExecuteCollectsServerMessages) {
    ASSERT_EQ(connection.Execute("DO $$ BEGIN RAISE NOTICE 'first'; END $$;"
                                 "DO $$ BEGIN RAISE NOTICE 'second'; END $$",
                                 &error),
              1)
        << error.GetString();
    // One message per diagnostic record; psqlODBC gives the batch's notices as one record.
    CString all;
    for (INT_PTR i = 0; i < connection.GetMessages().GetSize(); ++i)
        all += connection.GetMessages()[i] + "\n";
    EXPECT_TRUE(connection.HasMessages());
    EXPECT_LT(all.Find("first"), all.Find("second")) << all.GetString();
    EXPECT_NE(all.Find("first"), -1);

    // Each Execute starts a fresh message list, so a statement without notices leaves none.
    EXPECT_EQ(connection.Execute("SELECT 1", &error), 1);
    EXPECT_FALSE(connection.HasMessages());
}

TEST_F(CConnectionDBTest, ExecuteFailureNamesTheServerError) {
    EXPECT_EQ(connection.Execute("SELECT * FROM dbo.missing_table_q", &error), 0);
    // The prefix must stand at position 0, followed by the server's own text naming the table.
    EXPECT_EQ(error.Find("Ошибка выполнения команды SQL: "), 0) << error.GetString();
    EXPECT_NE(error.Find("missing_table_q"), -1);
}

TEST_F(CConnectionDBTest, WrongPasswordFailsWithoutShowingIt) {
    // A closing brace and a semicolon are special in connection strings; the password must not
    // show in the error either way.
    settings.SetPassword("Wrong}Pass;word");
    EXPECT_EQ(connection.Open(&error), 0);
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(error.Find("Wrong"), -1) << error.GetString();
    // After a failed open, neither connection text keeps the attempted string.
    EXPECT_TRUE(connection.GetConnection().GetConnect().IsEmpty());
    EXPECT_TRUE(connection.GetConnection().GetConnectEx().IsEmpty());
}

// Never opened: default settings and no server needed.
TEST(CConnectionDBClosed, ExecuteOnClosedConnectionGaveStandInText) {
    CSettingsDB settings;
    CConnectionDB connection(settings);
    CString error = "earlier";
    EXPECT_EQ(connection.Execute("SELECT 1", &error), 0);
    EXPECT_EQ(error, "Ошибка выполнения команды SQL: неверный указатель ресурса");
}

}  // namespace
