/*
 * Exercises the UTIL table helpers in four groups: argument checks that fail before any database
 * call, the masked connection error, package-name and package-lock probes on a scratch folder, and
 * queries against a live test server. TraceRecorder installs a log sink for as long as it lives,
 * so a test can count and inspect the records a helper emits. UtilTablesServerTest drops whatever
 * table a test stored in `table`, so each server test sets it right after choosing a unique name.
 */
#include "UtilTables.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "CRecordsetEx.h"
#include "DbTestServer.h"
#include "TempDir.h"
#include "UtilTablesTrace.h"

namespace UtilTablesTest {
namespace {

struct Record {
    int level;
    CString module, function, text;
};

/// Collects the table functions' log records while it lives.
class TraceRecorder {
public:
    TraceRecorder() {
        // The lambda captures this, so the recorder must stay where it was built; a copy would
        // leave the sink writing into the original's vector.
        QorUtil::Internal::SetTraceSink(
            [this](int level, const char* module, const char* function, const CString& text) {
                records.push_back({level, module, function, text});
            });
    }
    // Resetting the sink to nullptr keeps a later log call from reaching a destroyed recorder.
    ~TraceRecorder() { QorUtil::Internal::SetTraceSink(nullptr); }
    std::vector<Record> records;
};

// Each helper reports its bad argument through error and returns 0. The error string starts
// non-empty to show that it is replaced. The empty-query case uses an unopened recordset, so that
// check runs without a database.
TEST(UtilTablesTest, ArgumentChecksComeBeforeAnyCall) {
    CString error = "earlier";
    CRecordset unopened(nullptr);
    EXPECT_EQ(UTIL::OpenTable(&unopened, "T", CRecordset::forwardOnly, "", 0, &error), 0);
    EXPECT_EQ(error, "Пустая строка запроса!");
    EXPECT_EQ(UTIL::OpenTable(nullptr, "T", CRecordset::forwardOnly, "SELECT 1", 0, &error), 0);
    EXPECT_EQ(error, "Указатель на класс CRecordset равен NULL.");
    EXPECT_EQ(UTIL::OpenTableEx(nullptr, "T", CRecordset::forwardOnly, "SELECT 1", 0, &error), 0);
    EXPECT_EQ(error, "Указатель на класс CRecordset равен NULL.");
    EXPECT_EQ(UTIL::BeginTrans(nullptr, &error), 0);
    EXPECT_EQ(error, "Указатель на класс CDatabase равен NULL.");
    EXPECT_EQ(UTIL::GetOpenTableErrorMessage("sc_Fields"), "Ошибка открытия таблицы [sc_Fields].");
}

TEST(UtilTablesTest, ExecuteQueryOnNullDatabaseReportedSuccess) {
    CString error;
    EXPECT_EQ(UTIL::ExecuteQuery(nullptr, "DELETE FROM t", &error), 0);
    EXPECT_EQ(error, "Указатель на класс CDatabase равен NULL.");
}

// OpenEx always fails, so only the message built from the connection string is checked. The PWD
// value contains a doubled brace, which the masking treats as part of the braced value: everything
// up to the `};` before APP becomes six asterisks, while UID and APP stay as written.
TEST(UtilTablesTest, RefusedConnectionMessageHidesPassword) {
    class Refusing : public CDatabase {
    public:
        BOOL OpenEx(LPCTSTR, DWORD) override { return FALSE; }
    } db;
    CString error;
    EXPECT_EQ(
        UTIL::OpenDatabase(&db, "Driver={SQL Server};UID={sa};PWD={se}};cret};APP={x}", 0, &error),
        0);
    EXPECT_EQ(error,
              "Ошибка открытия базы данных по строку соединения'Driver={SQL Server};"
              "UID={sa};PWD={******};APP={x}'.");
}

// All blocked names have 13 characters, with '0' as the eighth and 'Y' or 'x' as the last. Each
// unblocked case differs from them in one of those points or is one character short.
TEST(UtilTablesTest, BlockedPackageNames) {
    struct Case {
        const char* name;
        int blocked;
    } cases[] = {{"1234567012345", 0}, {"12345670abcdY", 1}, {"12345670abcdx", 1},
                 {"12345671abcdY", 0}, {"12345670abcdw", 0}, {"12345670abcd", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(UTIL::IsBlockedPackage(c.name), c.blocked) << c.name;
}

class PackageFolder : public ::testing::Test {
protected:
    std::string Make(const char* name) {
        std::string path = folder + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
    QorTest::TempDir temp{"qor-pkg"};
    const std::string folder = temp.Path().string();
};

// flag is 1 while nobody holds a lock on batch.dem and 0 once this process takes an exclusive
// flock on it. The file survives both probes, and neither the package-like subfolder nor the other
// file changes the result.
TEST_F(PackageFolder, LockTestDeletesNothing) {
    std::filesystem::create_directory(folder + "/1234567");  // folders are skipped
    std::string lock = Make("batch.dem");
    Make("ABCDEFG");
    int flag = -1;
    CString error;
    ASSERT_EQ(UTIL::IsPackageOpen(folder.c_str(), flag, &error), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(std::filesystem::exists(lock));

    int fd = open(lock.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_EQ(UTIL::IsPackageOpen(folder.c_str(), flag, &error), 1);
    EXPECT_EQ(flag, 0);
    close(fd);
    EXPECT_TRUE(std::filesystem::exists(lock));
}

TEST_F(PackageFolder, MissingFolderIsAnError) {
    int flag = -1;
    CString error;
    // The path is given with a backslash; the expected message shows it with '/' and a trailing
    // slash, and flag is reset to 0 even though the call fails.
    CString missing = CString(folder.c_str()) + "\\none";
    EXPECT_EQ(UTIL::IsPackageOpen(missing, flag, &error), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(error, "Директория '" + CString(folder.c_str()) + "/none/' не существует.");
}

class UtilTablesServerTest : public DbFixture {
protected:
    // The drop runs only when the connection is open and a test set table, so tests that create
    // nothing skip it.
    void TearDown() override {
        if (db.IsOpen() && !table.IsEmpty())
            db.ExecuteSQL("DROP TABLE IF EXISTS " + table);
    }
    CString table, error;
};

TEST_F(UtilTablesServerTest, MaxAndMinTableID) {
    table = DbTest::UniqueName("dbo.t_ids");
    ASSERT_EQ(UTIL::ExecuteQuery(&db, "CREATE TABLE " + table + " (RegionID int)", &error), 1);
    long id = -1;
    // An empty table yields id 0 rather than an error.
    EXPECT_EQ(UTIL::GetMaxTableID(&db, table, "RegionID", id, &error), 1) << error.GetString();
    EXPECT_EQ(id, 0);
    ASSERT_EQ(UTIL::ExecuteQuery(&db, "INSERT INTO " + table + " VALUES (4), (-2), (9)", &error),
              1);
    // After inserting 4, -2 and 9, the maximum is 9 and the minimum -2.
    EXPECT_EQ(UTIL::GetMaxTableID(&db, table, "RegionID", id, &error), 1);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(UTIL::GetMinTableID(&db, table, "RegionID", id, &error), 1);
    EXPECT_EQ(id, -2);

    TraceRecorder trace;
    // An unknown column fails, id is reset to 0, and the error opens with a newline and names the
    // table.
    EXPECT_EQ(UTIL::GetMaxTableID(&db, table, "NoColumn", id, &error), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(error.Find("\nОшибка БД. Таблица '" + table + "':\r\n"), 0) << error.GetString();
}

TEST_F(UtilTablesServerTest, OpenTableFailureNamesTableAndLogsQuery) {
    TraceRecorder trace;
    CRecordset rs(&db);
    const CString sql = "SELECT * FROM dbo.missing_t";
    EXPECT_EQ(UTIL::OpenTable(&rs, "T", CRecordset::forwardOnly, sql, 0, &error), 0);
    ASSERT_EQ(error.Find("Ошибка БД. Таблица 'T':\r\n"), 0) << error.GetString();
    // Everything after the fixed prefix is the database's own exception text, which is reused
    // below to check the log and the second message.
    CString exceptionText = error.Mid(CString("Ошибка БД. Таблица 'T':\r\n").GetLength());
    EXPECT_NE(exceptionText.Find("missing_t"), -1);

    // OpenTable emits two records: level 6 carrying the exception text, then level 1 carrying the
    // query.
    ASSERT_EQ(trace.records.size(), 2u);
    EXPECT_EQ(trace.records[0].level, 6);
    EXPECT_EQ(trace.records[0].module, "QorUtil");
    EXPECT_EQ(trace.records[0].function, "UTIL::OpenTable");
    EXPECT_EQ(trace.records[0].text, "Ошибка БД (таблица 'T'):\r\n" + exceptionText + "\r\n");
    EXPECT_EQ(trace.records[1].level, 1);
    EXPECT_EQ(trace.records[1].text, "Запрос:\r\n" + sql + "\r\n");

    // The bound recordset's opener says "Набор записей" and logs nothing.
    Database::CRecordsetEx rsEx(&db);
    // With the same failing query, the message prefix differs and the trace still holds only the
    // two earlier records.
    EXPECT_EQ(UTIL::OpenTableEx(&rsEx, "T", CRecordset::forwardOnly, sql, 0, &error), 0);
    EXPECT_EQ(error, "Ошибка БД. Набор записей: 'T':\r\n" + exceptionText);
    EXPECT_EQ(trace.records.size(), 2u);
}

TEST_F(UtilTablesServerTest, TransactionsAndJetProbe) {
    table = DbTest::UniqueName("dbo.t_utx");
    ASSERT_EQ(UTIL::ExecuteQuery(&db, "CREATE TABLE " + table + " (ID int)", &error), 1);
    ASSERT_EQ(UTIL::BeginTrans(&db, &error), 1);
    ASSERT_EQ(UTIL::ExecuteQuery(&db, "INSERT INTO " + table + " VALUES (1)", &error), 1);
    ASSERT_EQ(UTIL::CommitTrans(&db, &error), 1);
    long id = 0;
    EXPECT_EQ(UTIL::GetMaxTableID(&db, table, "ID", id, &error), 1);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(UTIL::ExecuteQuery(&db, "SELEC 1", &error), 0);
    EXPECT_FALSE(error.IsEmpty());

    // The test server is not a Jet database, so the probe answers 0.
    EXPECT_EQ(Database::IsJetDB(db, &error), 0);
}

}  // namespace
}  // namespace UtilTablesTest
