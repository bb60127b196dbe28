#include "CDatabase.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "CDBException.h"
#include "BackendFaults.h"
#include "CDatabaseInternal.h"
#include "CRecordset.h"
#include "DbTestServer.h"

namespace CDatabaseTest {
namespace {

class CDatabaseTest : public DbFixture {
protected:
    void TearDown() override {
        if (db.IsOpen() && !table.IsEmpty())
            db.ExecuteSQL("DROP TABLE IF EXISTS " + table);
    }
    CString table;
};

TEST_F(CDatabaseTest, LearnsPostgreSqlDialectFromServer) {
    EXPECT_EQ(db.GetDialect().GetServer(), CDbDialect::PostgreSQL);
    EXPECT_EQ(db.GetDatabaseName(), "qor_test");
}

TEST_F(CDatabaseTest, RowsOfEveryKindReadBack) {
    table = DbTest::UniqueName("dbo.t_kinds");
    ASSERT_TRUE(DbTest::Exec(db, "CREATE TABLE " + table +
                                     " (ID int, Amount float8, Name varchar(50), Born timestamp,"
                                     " Data bytea, Uid uuid, Note text)"));
    const unsigned char bytes[] = {0, 1, 0xFF, '\'', ';'};
    db.ExecuteSQL("INSERT INTO " + table + " VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {7, 2.5, CString("Иванов'; DROP TABLE x; --"),
                   DBTimeStamp{2024, 2, 29, 13, 45, 30, 0}, CDatabaseParam::Binary(bytes, 5),
                   CString("6f9619ff-8b86-d011-b42d-00c04fc964ff"), CString("Ёж")});
    db.ExecuteSQL("INSERT INTO " + table + " (ID) VALUES (?)", {8});

    CRecordset rs(&db);
    ASSERT_TRUE(rs.Open(CRecordset::forwardOnly, "SELECT * FROM " + table + " ORDER BY ID"));
    ASSERT_FALSE(rs.IsEOF());
    CDBVariant v;
    rs.GetFieldValue(short(0), v);
    EXPECT_EQ(v.m_dwType, DBVT_LONG);
    EXPECT_EQ(v.m_lVal, 7);
    rs.GetFieldValue("AMOUNT", v);
    EXPECT_EQ(v.m_dwType, DBVT_DOUBLE);
    EXPECT_EQ(v.m_dblVal, 2.5);
    CString name;
    rs.GetFieldValue("Name", name);
    EXPECT_EQ(name, "Иванов'; DROP TABLE x; --");
    rs.GetFieldValue("born", v);
    ASSERT_EQ(v.m_dwType, DBVT_DATE);
    EXPECT_EQ(v.m_date.year, 2024);
    EXPECT_EQ(v.m_date.day, 29);
    EXPECT_EQ(v.m_date.second, 30);
    rs.GetFieldValue("Data", v);
    ASSERT_EQ(v.m_dwType, DBVT_BINARY);
    EXPECT_EQ(v.m_binary, std::vector<unsigned char>(bytes, bytes + 5));
    rs.GetFieldValue("Uid", name);
    EXPECT_EQ(name.CompareNoCase("6f9619ff-8b86-d011-b42d-00c04fc964ff"), 0);
    rs.GetFieldValue("Note", name);
    EXPECT_EQ(name, "Ёж");
    // A column read once can be read again (forward-only drivers would refuse).
    rs.GetFieldValue(short(0), v);
    EXPECT_EQ(v.m_lVal, 7);

    rs.MoveNext();
    ASSERT_FALSE(rs.IsEOF());
    rs.GetFieldValue("Name", v);
    EXPECT_EQ(v.m_dwType, DBVT_NULL);
    rs.GetFieldValue("Data", v);
    EXPECT_EQ(v.m_dwType, DBVT_NULL);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
}

TEST_F(CDatabaseTest, LongBinaryAndLongTextSurviveInChunks) {
    table = DbTest::UniqueName("dbo.t_long");
    ASSERT_TRUE(DbTest::Exec(db, "CREATE TABLE " + table + " (Data bytea, Body text)"));
    std::vector<unsigned char> blob(100000);
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<unsigned char>(i * 7 + 3);
    CString body;
    for (int i = 0; i < 20000; ++i)
        body += "Ъ";
    db.ExecuteSQL("INSERT INTO " + table + " VALUES (?, ?)",
                  {CDatabaseParam::Binary(blob.data(), blob.size()), body});
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, "SELECT Data, Body FROM " + table);
    CDBVariant v;
    rs.GetFieldValue(short(0), v);
    EXPECT_EQ(v.m_binary, blob);
    CString text;
    rs.GetFieldValue(short(1), text);
    EXPECT_EQ(text, body);
}

TEST_F(CDatabaseTest, SeveralResultSetsOfOneBatch) {
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, "SELECT 1 AS a; SELECT 'x' AS b, 2 AS c");
    CDBVariant v;
    rs.GetFieldValue("a", v);
    EXPECT_EQ(v.m_lVal, 1);
    ASSERT_TRUE(rs.FlushResultSet());
    EXPECT_EQ(rs.GetODBCFieldCount(), 2);
    CString b;
    rs.GetFieldValue("B", b);
    EXPECT_EQ(b, "x");
    EXPECT_FALSE(rs.FlushResultSet());
}

TEST_F(CDatabaseTest, ServerErrorBecomesDBExceptionWithDiagnostics) {
    try {
        db.ExecuteSQL("SELECT * FROM dbo.no_such_table_here");
        FAIL() << "no exception";
    } catch (CDBException* e) {
        EXPECT_EQ(e->m_nRetCode, -1);
        EXPECT_NE(e->m_strError.Find("no_such_table_here"), -1) << e->m_strError.GetString();
        EXPECT_NE(e->m_strStateNativeOrigin.Find("State:42P01"), -1)
            << e->m_strStateNativeOrigin.GetString();
        e->Delete();
    }
}

TEST_F(CDatabaseTest, RollbackUndoesAndCommitKeeps) {
    table = DbTest::UniqueName("dbo.t_tx");
    ASSERT_TRUE(DbTest::Exec(db, "CREATE TABLE " + table + " (ID int)"));
    ASSERT_TRUE(db.BeginTrans());
    db.ExecuteSQL("INSERT INTO " + table + " VALUES (1)");
    ASSERT_TRUE(db.Rollback());
    ASSERT_TRUE(db.BeginTrans());
    db.ExecuteSQL("INSERT INTO " + table + " VALUES (2)");
    ASSERT_TRUE(db.CommitTrans());
    // A statement that touches no row answers "no data"; that is not an error.
    EXPECT_TRUE(DbTest::Exec(db, "DELETE FROM " + table + " WHERE ID = 99"));
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, "SELECT COUNT(*) AS n, MAX(ID) AS m FROM " + table);
    CString n, m;
    rs.GetFieldValue("n", n);
    rs.GetFieldValue("m", m);
    EXPECT_EQ(n, "1");
    EXPECT_EQ(m, "2");
}

TEST_F(CDatabaseTest, RecordsetOutlivingItsConnectionKeptDeadStatement) {
    auto rs = std::make_unique<CRecordset>(&db);
    rs->Open(CRecordset::forwardOnly, "SELECT 1 AS a UNION ALL SELECT 2");
    db.Close();
    // Disconnecting freed the statement: the recordset must not keep (or free) it again.
    EXPECT_FALSE(rs->IsOpen());
    ASSERT_TRUE(db.OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
    CRecordset second(&db);
    second.Open(CRecordset::forwardOnly, "SELECT 3 AS a UNION ALL SELECT 4");
    rs.reset();
    CDBVariant v;
    second.MoveNext();
    second.GetFieldValue("a", v);
    EXPECT_EQ(v.m_lVal, 4);
    // A connection closed under an open recordset, then destroyed first, leaves it harmless.
    {
        auto db2 = std::make_unique<CDatabase>();
        ASSERT_TRUE(db2->OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
        CRecordset third(db2.get());
        third.Open(CRecordset::forwardOnly, "SELECT 5");
        db2.reset();
        EXPECT_FALSE(third.IsOpen());
    }
}

TEST(CDatabaseOpen, BadConnectionThrowsWithoutPassword) {
    QOR_REQUIRE_TEST_DB();
    CString conn = DbTest::ConnectString();
    int pwd = conn.Find("Pwd=");
    ASSERT_GE(pwd, 0);
    CString wrong = conn.Left(pwd) + "Pwd=Wrong}Secret42;";
    CDatabase db;
    try {
        db.OpenEx(wrong);
        FAIL() << "opened with a wrong password";
    } catch (CDBException* e) {
        EXPECT_EQ(e->m_strError.Find("Wrong"), -1);
        EXPECT_FALSE(e->m_strError.IsEmpty());
        e->Delete();
    }
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.GetConnect().IsEmpty());
}

// The first column of the first row, as text.
CString Scalar(CDatabase& db, const CString& sql, const std::vector<CDatabaseParam>& params = {}) {
    CRecordset rs(&db);
    rs.SetParameters(params);
    rs.Open(CRecordset::forwardOnly, sql);
    CString value;
    rs.GetFieldValue(short(0), value);
    return value;
}

using DbTest::StoppedBackend;
using DbTest::TerminateSession;

// A statement on `db` fails, saying that the connection is lost.
void ExpectStatementFailsAsLost(CDatabase& db) {
    try {
        db.ExecuteSQL("SELECT 1");
        ADD_FAILURE() << "a statement ran on a dropped connection";
    } catch (CDBException* e) {
        EXPECT_TRUE(e->IsConnectionLost()) << e->m_strStateNativeOrigin.GetString();
        e->Delete();
    }
}

// The driver cut "a\0b" to "a" and reported success.
TEST_F(CDatabaseTest, TextParameterWithNulIsRefusedNotCut) {
    const CString withNul("a\0b", 3);
    try {
        db.ExecuteSQL("SELECT CAST(? AS text)", {withNul});
        ADD_FAILURE() << "ExecuteSQL sent a text with a NUL";
    } catch (CDBException* e) {
        EXPECT_NE(e->m_strError.Find("нулевой символ"), -1) << e->m_strError.GetString();
        e->Delete();
    }
    try {
        Scalar(db, "SELECT CAST(? AS text)", {CString("x"), withNul});
        ADD_FAILURE() << "a recordset sent a text with a NUL";
    } catch (CDBException* e) {
        EXPECT_NE(e->m_strError.Find("параметра 2"), -1) << e->m_strError.GetString();
        e->Delete();
    }
    // Bytes may hold zeros.
    EXPECT_EQ(
        Scalar(db, "SELECT octet_length(CAST(? AS bytea))", {CDatabaseParam::Binary("a\0b", 3)}),
        "3");
    EXPECT_TRUE(db.IsOpen());
}

// The change count judged a statement by its text and wrapped it: it refused sound statements
// (a comment at the end, a ';', a column named Output) and would have read a value that a second
// statement gave as the count.
TEST_F(CDatabaseTest, ChangeCountJudgedTheStatementByItsText) {
    table = DbTest::UniqueName("dbo.t_changed");
    ASSERT_TRUE(DbTest::Exec(db, "CREATE TABLE " + table + " (ID int, Score int, Output int)"));
    ASSERT_TRUE(DbTest::Exec(
        db, "INSERT INTO " + table + " VALUES (1, 1, 0), (2, 2, 0), (3, 3, 0), (4, 4, 0)"));
    // A table of the session only, so its keyword name clashes with no other test process.
    ASSERT_TRUE(DbTest::Exec(db, "CREATE TEMP TABLE \"returning\" (ID int)"));
    ASSERT_TRUE(DbTest::Exec(db, "INSERT INTO \"returning\" VALUES (1), (2)"));
    const CString t = table;
    // clang-format off
    const struct { CString sql; std::vector<CDatabaseParam> params; long count; } counted[] = {
        {"UPDATE " + t + " SET Score = 0 WHERE Score > ? /* the higher ones */",     {2},    2},
        {"UPDATE " + t + " SET Score = 5 -- the row read\n WHERE ID = ?\n",          {1},    1},
        {"UPDATE " + t + " SET Output = ? WHERE ID = ?;",                             {7, 2}, 1},
        {"UPDATE " + t + " SET Output = Output + 1 WHERE Output = ? -- ; SELECT 7",   {7},    1},
        {"UPDATE " + t + " SET Score = 9 WHERE ID = ? AND 'a; RETURNING 1' <> ''",    {99},   0},
        {"DELETE FROM \"returning\" WHERE ID = ?",                                   {1},    1},
        {"DELETE FROM " + t + " WHERE ID = ?",                                        {4},    1},
        {"DELETE FROM " + t + " WHERE ID = ?",                                        {4},    0},
    };
    // clang-format on
    for (const auto& c : counted) {
        try {
            EXPECT_EQ(db.ExecuteSQLCounted(c.sql, c.params), c.count) << c.sql.GetString();
        } catch (CException* e) {
            ADD_FAILURE() << c.sql.GetString() << "\n" << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
        }
    }
    const CString rows =
        "SELECT string_agg(ID || ':' || Score || ':' || Output, ',' ORDER BY ID) FROM ";
    EXPECT_EQ(Scalar(db, rows + t), "1:5:0,2:2:8,3:0:0");
    EXPECT_EQ(Scalar(db, "SELECT string_agg(CAST(ID AS text), ',') FROM \"returning\""), "2");

    // What gives rows, or runs on after the change, is refused: its value is never the count.
    // clang-format off
    const struct { CString sql; const char* why; } refused[] = {
        {"UPDATE " + t + " SET Score = 6 WHERE ID = 1 RETURNING ID",                  "оператор сам возвращает строки"},
        {"DELETE FROM " + t + " WHERE ID = 3; SELECT 7",                              "за оператором следует другой"},
        {"UPDATE " + t + " SET Score = 6 WHERE ID = 1; UPDATE " + t + " SET Score = 6", "за оператором следует другой"},
        {"SELECT 1",                                                                  "оператор сам возвращает строки"},
    };
    // clang-format on
    for (const auto& c : refused) {
        ASSERT_TRUE(db.BeginTrans());
        try {
            db.ExecuteSQLCounted(c.sql, {});
            ADD_FAILURE() << "counted: " << c.sql.GetString();
        } catch (CException* e) {
            EXPECT_EQ(UTIL::GetExceptionMessage(e).Trim(),
                      CString("Нельзя подсчитать изменённые строки: ") + c.why + ".")
                << c.sql.GetString();
            e->Delete();
        }
        EXPECT_TRUE(db.Rollback());
    }
    EXPECT_EQ(Scalar(db, rows + t), "1:5:0,2:2:8,3:0:0");
}

// One statement behaves alike on both paths: literals, quoted names and arrays are left alone.
TEST_F(CDatabaseTest, BracketsConvertAlikeOnExecuteAndRecordset) {
    const CString sql =
        "SELECT [ID], E'it\\'s [x]' AS [Text], (ARRAY[1,2])[2] AS [Second] "
        "FROM (SELECT 5 AS [ID]) AS [Source]";
    EXPECT_TRUE(DbTest::Exec(db, sql));
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, sql);
    CString id, text, second;
    rs.GetFieldValue("id", id);
    rs.GetFieldValue("text", text);
    rs.GetFieldValue("second", second);
    EXPECT_EQ(id, "5");
    EXPECT_EQ(text, "it's [x]");
    EXPECT_EQ(second, "2");
}

// A connection the server dropped counted as open, so OpenEx never reconnected.
TEST_F(CDatabaseTest, LostConnectionCountsAsClosedAndReopens) {
    TerminateSession(db);
    ExpectStatementFailsAsLost(db);
    EXPECT_FALSE(db.IsOpen());
    try {
        db.ExecuteSQL("SELECT 1");
        ADD_FAILURE() << "a statement ran on a dropped connection";
    } catch (CDBException* e) {
        EXPECT_NE(e->m_strError.Find("потеряно"), -1) << e->m_strError.GetString();
        e->Delete();
    }
    ASSERT_TRUE(db.OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
    EXPECT_EQ(Scalar(db, "SELECT 2"), "2");
}

// A failed commit only said that it failed.
TEST_F(CDatabaseTest, FailedCommitKeepsDriverText) {
    ASSERT_TRUE(db.BeginTrans());
    EXPECT_EQ(Scalar(db, "SELECT 1"), "1");
    TerminateSession(db);
    EXPECT_FALSE(db.CommitTrans());
    EXPECT_FALSE(db.GetTransactionError().IsEmpty());
    EXPECT_FALSE(db.IsOpen());
}

// Stands between the driver and the test server, passing bytes both ways until frozen; then it
// reads and answers nothing more, as a host that dropped off the network while its connections
// still look open.
class FreezingProxy {
public:
    explicit FreezingProxy(int serverPort) : m_serverPort(serverPort) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listen, 8) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "cannot listen for the proxy";
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~FreezingProxy() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (auto& pair : m_pairs) {
            ::close(pair.first);
            ::close(pair.second);
        }
        if (m_listen >= 0)
            ::close(m_listen);
    }
    FreezingProxy(const FreezingProxy&) = delete;
    FreezingProxy& operator=(const FreezingProxy&) = delete;

    int Port() const { return m_port; }
    void Freeze() { m_frozen = true; }

private:
    void Run() {
        while (!m_stop) {
            if (m_frozen) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (auto& pair : m_pairs) {
                fds.push_back({pair.first, POLLIN, 0});
                fds.push_back({pair.second, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN)
                Accept();
            for (size_t i = 1; i < fds.size() && !m_frozen; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP)))
                    continue;
                auto& pair = m_pairs[(i - 1) / 2];
                int from = fds[i].fd, to = from == pair.first ? pair.second : pair.first;
                char buffer[16384];
                ssize_t n = ::read(from, buffer, sizeof buffer);
                if (n <= 0) {
                    ::shutdown(to, SHUT_WR);
                    continue;
                }
                for (ssize_t done = 0; done < n;) {
                    ssize_t w = ::write(to, buffer + done, size_t(n - done));
                    if (w <= 0)
                        break;
                    done += w;
                }
            }
        }
    }
    void Accept() {
        int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            return;
        int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(m_serverPort));
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        m_pairs.emplace_back(client, server);
    }

    int m_serverPort;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_frozen{false}, m_stop{false};
    std::vector<std::pair<int, int>> m_pairs;
    std::thread m_thread;
};

// The query time-out is a timer inside the server: when the server stopped answering, a call
// waited for as long as the link held (a minute in the field) and then reported success. Cut
// off, it came back later than its time-out and grace.
TEST(CDatabaseDeadServer, CallOnServerThatStoppedAnsweringFailsWithinTimeoutAndGrace) {
    QOR_REQUIRE_TEST_DB();
    const CString port = DbTest::ConnectValue("Port");
    ASSERT_FALSE(port.IsEmpty());
    const std::function<void(CDatabase&)> calls[] = {
        [](CDatabase& db) { db.ExecuteSQL("SELECT 2"); },
        [](CDatabase& db) {
            CRecordset rs(&db);
            rs.Open(CRecordset::forwardOnly, "SELECT 3");
        },
    };
    for (const bool throughProxy : {true, false}) {
        for (const auto& call : calls) {
            SCOPED_TRACE(throughProxy ? "link frozen" : "server process stopped");
            FreezingProxy proxy(atoi(port));
            CString connect = DbTest::BitConnectString();
            if (throughProxy)
                connect.Replace("Port=" + port + ";",
                                CString("Port=") + std::to_string(proxy.Port()) + ";");
            CDatabase db;
            db.SetQueryTimeout(1);
            db.m_dwCancelGrace = 1;
            ASSERT_TRUE(db.OpenEx(connect, CDatabase::noOdbcDialog));
            StoppedBackend backend(db);
            if (throughProxy)
                proxy.Freeze();
            else
                ASSERT_TRUE(backend.Stop()) << "the test server runs as another user";
            auto start = std::chrono::steady_clock::now();
            try {
                call(db);
                ADD_FAILURE() << "a call on a server that stopped answering succeeded";
            } catch (CDBException* e) {
                EXPECT_NE(e->m_strError.Find("не ответил"), -1) << e->m_strError.GetString();
                e->Delete();
            }
            // Not a speed goal: the promise is the time-out plus the grace, for the whole call.
            EXPECT_LE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1 + 1));
            EXPECT_FALSE(db.IsOpen());
            db.Close();
        }
    }
}

// Connections opened by several threads at once could not tell their sockets apart, and a call
// on one of them was then never cut off when its server stopped answering.
TEST(CDatabaseDeadServer, ConnectionsOpenedTogetherEachKnowTheirSocket) {
    QOR_REQUIRE_TEST_DB();
    const int kThreads = 6;
    std::vector<std::unique_ptr<CDatabase>> dbs;
    for (int i = 0; i < kThreads; ++i)
        dbs.push_back(std::make_unique<CDatabase>());
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (auto& db : dbs)
        threads.emplace_back([&ready, &db] {
            ++ready;
            while (ready < kThreads) {
            }
            db->OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog);
        });
    for (auto& thread : threads)
        thread.join();
    for (auto& db : dbs) {
        ASSERT_TRUE(db->IsOpen());
        EXPECT_GE(db->m_pWatch->socket, 0);
    }
}

/// A table of one column for a test that loses its connection, seen through a second one.
class LostConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        QOR_REQUIRE_TEST_DB();
        ASSERT_TRUE(observer.OpenEx(DbTest::ConnectString(), CDatabase::noOdbcDialog));
        table = DbTest::UniqueName("dbo.t_lost");
        ASSERT_TRUE(DbTest::Exec(observer, "CREATE TABLE " + table + " (ID int)"));
    }
    void TearDown() override {
        if (observer.IsOpen() && !table.IsEmpty())
            observer.ExecuteSQL("DROP TABLE IF EXISTS " + table);
    }

    /// A connection that gives up on a stopped server after a second and a second's grace,
    /// with a transaction begun that wrote one row.
    void OpenWithRowWritten(CDatabase& db) {
        db.SetQueryTimeout(1);
        db.m_dwCancelGrace = 1;
        ASSERT_TRUE(db.OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
        ASSERT_TRUE(db.BeginTrans());
        ASSERT_TRUE(DbTest::Exec(db, "INSERT INTO " + table + " VALUES (1)"));
    }
    long CommittedRows() { return atol(Scalar(observer, "SELECT COUNT(*) FROM " + table)); }

    CDatabase observer;
    CString table;
};

// After a statement inside a transaction was cut (server stopped), CommitTrans returned TRUE at
// once with no error, and nothing was committed.
TEST_F(LostConnectionTest, CommitOnLostConnectionReportedSuccess) {
    struct Loss {
        const char* name;
        std::function<void(CDatabase&)> lose;
    };
    const Loss losses[] = {
        {"statement cut on a stopped server",
         [](CDatabase& db) {
             StoppedBackend backend(db);
             ASSERT_TRUE(backend.Stop()) << "the test server runs as another user";
             try {
                 db.ExecuteSQL("SELECT 2");
                 ADD_FAILURE() << "a call on a stopped server succeeded";
             } catch (CDBException* e) {
                 e->Delete();
             }
         }},
        {"session ended while idle",
         [](CDatabase& db) {
             TerminateSession(db);
             EXPECT_TRUE(DbTest::WaitFor([&] { return !db.IsOpen(); }));
         }},
    };
    for (const Loss& loss : losses) {
        for (const bool commit : {true, false}) {
            SCOPED_TRACE(CString(loss.name) + (commit ? ", commit" : ", rollback"));
            CDatabase db;
            OpenWithRowWritten(db);
            loss.lose(db);
            EXPECT_FALSE(commit ? db.CommitTrans() : db.Rollback());
            EXPECT_NE(db.GetTransactionError().Find("потеряно"), -1)
                << db.GetTransactionError().GetString();
            EXPECT_FALSE(db.IsCommitUnknown());
            EXPECT_FALSE(db.IsOpen());
            EXPECT_FALSE(db.BeginTrans());
        }
    }
    EXPECT_EQ(CommittedRows(), 0);
}

// With the server stopped during COMMIT, CommitTrans said the connection was closed, as if
// nothing was stored; when the server went on, the row was committed.
TEST_F(LostConnectionTest, FailedCommitOnStoppedServerWasCommittedAfterAll) {
    CDatabase db;
    OpenWithRowWritten(db);
    StoppedBackend backend(db);
    ASSERT_TRUE(backend.Stop()) << "the test server runs as another user";
    EXPECT_FALSE(db.CommitTrans());
    EXPECT_TRUE(db.IsCommitUnknown());
    EXPECT_NE(db.GetTransactionError().Find("неизвестно, сохранены ли изменения"), -1)
        << db.GetTransactionError().GetString();
    EXPECT_FALSE(db.IsOpen());
    // Asked again, it stays unknown: the connection that could tell is gone.
    EXPECT_FALSE(db.Rollback());
    EXPECT_TRUE(db.IsCommitUnknown());
    EXPECT_NE(db.GetTransactionError().Find("неизвестно"), -1);
    backend.Continue();
    EXPECT_TRUE(DbTest::WaitFor([&] { return CommittedRows() == 1; }))
        << "the commit the server carried out late";
    ASSERT_TRUE(db.OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
    EXPECT_FALSE(db.IsCommitUnknown());
}

// The cut-off was fixed when connecting: SetQueryTimeout(3) after OpenEx still cut at the
// default 15 s and grace, while the message said 3 s.
TEST(CDatabaseDeadServer, TimeoutSetAfterOpeningWasIgnored) {
    QOR_REQUIRE_TEST_DB();
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
    db.SetQueryTimeout(1);
    db.m_dwCancelGrace = 1;
    StoppedBackend backend(db);
    ASSERT_TRUE(backend.Stop()) << "the test server runs as another user";
    auto call = std::async(std::launch::async, [&db] {
        try {
            db.ExecuteSQL("SELECT 2");
            return CString("the call succeeded");
        } catch (CDBException* e) {
            CString text = e->m_strError;
            e->Delete();
            return text;
        }
    });
    // A bounded wait, far short of the time-out of opening: the call is cut or it is not.
    const bool cut = call.wait_for(std::chrono::seconds(1 + 1 + 3)) == std::future_status::ready;
    backend.Continue();
    EXPECT_TRUE(cut) << "not cut at the time-out in force";
    EXPECT_NE(call.get().Find("не ответил за 1 с"), -1);
    EXPECT_FALSE(db.IsOpen());
}

// A connection whose server session ended counted as open while idle, until a statement failed
// on it.
TEST_F(CDatabaseTest, KilledServerCountedAsOpenWhileIdle) {
    TerminateSession(db);
    EXPECT_TRUE(DbTest::WaitFor([&] { return !db.IsOpen(); }));
    EXPECT_FALSE(db.IsOpen()) << "asked again";
    ExpectStatementFailsAsLost(db);
    ASSERT_TRUE(db.OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
    EXPECT_EQ(Scalar(db, "SELECT 2"), "2");
}

/// The first column of the first row as a number.
long CountOf(CDatabase& db, const CString& sql, const std::vector<CDatabaseParam>& params) {
    CRecordset rs(&db);
    rs.SetParameters(params);
    rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
    CString text;
    rs.GetFieldValue(short(0), text);
    return std::atol(text.GetString());
}

TEST_F(CDatabaseTest, BoundInListSeesRowsAnotherConnectionClosed) {
    // Open blocks of two sessions, as the block table keeps them, closed by another station.
    table = DbTest::UniqueName("dbo.t_blocks");
    ASSERT_TRUE(DbTest::Exec(db, "CREATE TABLE " + table +
                                     " (BlockID serial, SessionFK varchar(36) NOT NULL,"
                                     " CloseTime timestamp(0) NULL)"));
    ASSERT_TRUE(
        DbTest::Exec(db, "CREATE INDEX ON " + table + " (SessionFK) WHERE CloseTime IS NULL"));
    const CString s1 = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    const CString s2 = "0A9619FF-8B86-D011-B42D-00C04FC964FF";
    CDatabase other;
    ASSERT_TRUE(other.OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
    for (const CString& s : {s1, s1, s2, s2, CString("x")})
        other.ExecuteSQL("INSERT INTO " + table + " (SessionFK) VALUES (?)", {s});
    const CString written = "'" + s1 + "', '" + s2 + "'";
    auto check = [&](long expected) {
        for (const char* where : {" WHERE SessionFK IN (?, ?) AND CloseTime IS NULL",
                                  " WHERE CloseTime IS NULL AND SessionFK IN (?, ?)"}) {
            SCOPED_TRACE(where);
            EXPECT_EQ(CountOf(db, "SELECT COUNT(*) FROM " + table + where, {s1, s2}), expected);
            CString text = where;
            text.Replace("?, ?", written);
            EXPECT_EQ(CountOf(db, "SELECT COUNT(*) FROM " + table + text, {}), expected);
        }
    };
    const CString close = "UPDATE " + table + " SET CloseTime = LOCALTIMESTAMP(0) WHERE ";
    check(4);
    other.ExecuteSQL(close + "BlockID = 1");
    check(3);
    ASSERT_TRUE(other.BeginTrans());
    other.ExecuteSQL(close + "SessionFK = ?", {s2});
    check(3);  // not yet committed
    ASSERT_TRUE(other.CommitTrans());
    check(1);
    other.ExecuteSQL(close + "SessionFK = ?", {s1});
    check(0);
}

}  // namespace
}  // namespace CDatabaseTest
