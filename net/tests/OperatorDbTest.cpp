// The operator and station readers against the test server, through the procedures that
// net/sql/QorNet.xml ships.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CConnectionDB.h"
#include "COperator.h"
#include "COperatorArray.h"
#include "CQORStationDescription.h"
#include "CQORStationDescriptionArray.h"
#include "DbTestServer.h"

namespace OperatorDbTest {
namespace {

// Copies exactly m_dwDataLength bytes, so a password with zero bytes inside, such as
// "\x01\x00\xFF", compares whole.
std::string Password(const COperator& op) {
    const COperator::CPasswordData* data = op.GetPassword();
    return std::string(static_cast<const char*>(data->m_hData), data->m_dwDataLength);
}

/// Each test keeps to its own id range, so test programs running at once never meet.
class NetDbTest : public DbFixture {
protected:
    // The settings are filled from the test server only when the fixture is neither skipped nor
    // failed.
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DbTest::FillSettings(settings);
    }
    // Cleans only when the database is open and UseRange has named a range. A test that never
    // named one touches no rows.
    void TearDown() override {
        if (db.IsOpen() && m_first > 0)
            Clean();
    }

    /// Every test names its range first: cleaning a shared default range in SetUp deleted the
    /// rows of whichever test was using it in another process.
    void UseRange(long first) {
        // Cleaning at once removes rows left in this range by an earlier run, so the inserts that
        // follow do not meet the same ids.
        m_first = first;
        Clean();
    }
    // Clean and Range cover m_first to m_first + 99, so n must stay within 0 to 99 for the rows to
    // be found and removed.
    long Id(long n) const { return m_first + n; }

    // The password is bound as binary with its explicit size, so zero bytes are stored as they
    // are.
    void AddOperator(long id, const char* login, const char* fio, const std::string& password,
                     long type, long deleted) {
        db.ExecuteSQL(
            "INSERT INTO lumUsers (UserID, UserName, UserFIO, Password, UserTypeID, "
            "Deleted) VALUES (?, ?, ?, ?, ?, ?)",
            {CDatabaseParam(id), CDatabaseParam(login), CDatabaseParam(fio),
             CDatabaseParam::Binary(password.data(), password.size()), CDatabaseParam(type),
             CDatabaseParam(deleted)});
    }
    void AddStation(long code, const char* name) {
        db.ExecuteSQL("INSERT INTO rt_Stations (StationCode, StationName) VALUES (?, ?)",
                      {CDatabaseParam(code), CDatabaseParam(name)});
    }
    // Only table and column names and the range numbers are spliced, never test data. For example,
    // m_first 2810300 gives BETWEEN 2810300 AND 2810399 ORDER BY UserID.
    CString Range(const char* table, const char* column) const {
        CString query;
        query.Format("SELECT * FROM %s WHERE %s BETWEEN %ld AND %ld ORDER BY %s", table, column,
                     m_first, m_first + 99, column);
        return query;
    }

    CSettingsDB settings;

private:
    void Clean() {
        db.ExecuteSQL("DELETE FROM lumUsers WHERE UserID BETWEEN ? AND ?",
                      {CDatabaseParam(m_first), CDatabaseParam(m_first + 99)});
        db.ExecuteSQL("DELETE FROM rt_Stations WHERE StationCode BETWEEN ? AND ?",
                      {CDatabaseParam(m_first), CDatabaseParam(m_first + 99)});
    }

    // A value of 0 means no range has been named yet.
    long m_first = 0;
};

// Reading by id fills every field, binary password included. Reading by login must give an equal
// operator.
TEST_F(NetDbTest, OperatorIsReadByIdAndByLogin) {
    UseRange(2810000);
    AddOperator(Id(1), "net_ivanov", "Иванов Иван", std::string("\x01\x00\xFF", 3), 2, 1);
    CConnectionDB connection(settings);
    COperator byId;
    CString error;
    ASSERT_EQ(byId.ReadByID(connection, Id(1), &error), 1) << error.GetString();
    EXPECT_EQ(byId.GetOperatorID(), Id(1));
    EXPECT_EQ(byId.GetLogin(), "net_ivanov");
    EXPECT_EQ(byId.GetUserFIO(), "Иванов Иван");
    EXPECT_EQ(Password(byId), std::string("\x01\x00\xFF", 3));
    EXPECT_EQ(byId.GetUserType(), 2);
    EXPECT_EQ(byId.GetDeleted(), 1);

    COperator byLogin;
    ASSERT_EQ(byLogin.ReadByLogin(connection, "net_ivanov", &error), 1) << error.GetString();
    EXPECT_EQ(byLogin, byId);
}

// The quoted login is found only because it is bound as a parameter. The injection-shaped login
// matches no row, yet the read still returns 1 with id 0: not found counts as success.
TEST_F(NetDbTest, LoginWithQuotesIsBoundNotSpliced) {
    UseRange(2810100);
    AddOperator(Id(1), "o'brien", "О'Брайен", "", 0, 0);
    CConnectionDB connection(settings);
    COperator op;
    CString error;
    ASSERT_EQ(op.ReadByLogin(connection, "o'brien", &error), 1) << error.GetString();
    EXPECT_EQ(op.GetOperatorID(), Id(1));
    ASSERT_EQ(op.ReadByLogin(connection, "x') OR 1=1 --", &error), 1) << error.GetString();
    EXPECT_EQ(op.GetOperatorID(), 0);
}

// After a successful read, a missing id still returns 1 but resets every field, so nothing of the
// previous operator remains.
TEST_F(NetDbTest, OperatorNotFoundKeepsNothingOfTheLastOne) {
    UseRange(2810200);
    AddOperator(Id(1), "net_petrov", "Петров", "secret", 3, 1);
    CConnectionDB connection(settings);
    COperator op;
    CString error;
    ASSERT_EQ(op.ReadByID(connection, Id(1), &error), 1);
    ASSERT_EQ(op.ReadByID(connection, Id(2), &error), 1) << error.GetString();
    EXPECT_EQ(op.GetOperatorID(), 0);
    EXPECT_EQ(op.GetLogin(), "");
    EXPECT_EQ(op.GetUserFIO(), "");
    EXPECT_EQ(op.GetPassword()->m_dwDataLength, 0u);
    EXPECT_EQ(op.GetUserType(), 0);
    EXPECT_EQ(op.GetDeleted(), 0);
}

// ReadByQuery appends to the list, so two reads of the same two rows give four, ordered a, b, a,
// b.
TEST_F(NetDbTest, OperatorListsAppendWhatTheyRead) {
    UseRange(2810300);
    AddOperator(Id(1), "net_a", "А", "", 0, 0);
    AddOperator(Id(2), "net_b", "Б", "", 0, 0);
    CConnectionDB connection(settings);
    COperatorArray list;
    CString error;
    ASSERT_EQ(list.ReadByQuery(connection, Range("lumUsers", "UserID"), &error), 1)
        << error.GetString();
    ASSERT_EQ(list.ReadByQuery(connection, Range("lumUsers", "UserID"), &error), 1);
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list.GetAt(1)->GetLogin(), "net_b");
    EXPECT_EQ(list.GetAt(2)->GetLogin(), "net_a");

    COperatorArray all;
    ASSERT_EQ(all.ReadAll(connection, &error), 1) << error.GetString();
    int mine = 0;
    for (long i = 0; i < all.GetSize(); ++i)
        mine += all.GetAt(i)->GetOperatorID() / 100 == Id(0) / 100;
    EXPECT_EQ(mine, 2);
}

// A read replaces the name set beforehand. A missing code returns 1 and clears the station to 0
// and an empty name.
TEST_F(NetDbTest, StationsAreReadByCodeAndAsLists) {
    UseRange(2810400);
    AddStation(Id(1), "Станция ввода");
    AddStation(Id(2), "Апелляции");
    CConnectionDB connection(settings);
    CQORStationDescription station;
    station.SetStationName("старое имя");
    CString error;
    ASSERT_EQ(station.ReadByID(connection, Id(2), &error), 1) << error.GetString();
    EXPECT_EQ(station.GetStationCode(), Id(2));
    EXPECT_EQ(station.GetStationName(), "Апелляции");
    ASSERT_EQ(station.ReadByID(connection, Id(3), &error), 1);
    EXPECT_EQ(station.GetStationCode(), 0);
    EXPECT_EQ(station.GetStationName(), "");

    CQORStationDescriptionArray list;
    ASSERT_EQ(list.ReadByQuery(connection, Range("rt_Stations", "StationCode"), &error), 1)
        << error.GetString();
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetByID2(Id(2))->GetStationName(), "Апелляции");

    CQORStationDescriptionArray all;
    ASSERT_EQ(all.ReadAll(connection, &error), 1) << error.GetString();
    EXPECT_NE(all.GetByID(Id(1)), nullptr);
}

// The earlier text is replaced, not kept. The error starts with a head naming the server and
// database in brackets, and more text follows it.
TEST_F(NetDbTest, DatabaseErrorNamesServerAndDatabase) {
    UseRange(2810500);
    CConnectionDB connection(settings);
    CQORStationDescriptionArray list;
    CString error = "earlier";
    EXPECT_EQ(list.ReadByQuery(connection, "SELECT * FROM qornet_NoSuchTable", &error), 0);
    CString head;
    head.Format("Ошибка в базе ([%s].[%s]):\r\n", settings.GetServerDB().GetString(),
                settings.GetNameDB().GetString());
    EXPECT_EQ(error.Left(head.GetLength()), head);
    EXPECT_GT(error.GetLength(), head.GetLength());
}

// Nothing listens on loopback port 1, and the connect timeout is 5 seconds. The array cases call
// ReadAll yet expect the ReadByQuery name, so ReadAll reports under that name.
TEST(NetReaders, ConnectionFailureNamesTheReaderFirst) {
    CSettingsDB settings;
    settings.SetDriverDB(CSettingsDB::DriverPostgreSQL);
    settings.SetServerDB("127.0.0.1,1");
    settings.SetNameDB("none");
    settings.SetLogin("none");
    settings.SetPassword("pw-secret-1");
    settings.SetConnectTimeout(5);
    CConnectionDB connection(settings);
    // clang-format off
    struct Case { const char* name; int (*read)(CConnectionDB&, CString*); } cases[] = {
        {"COperator::ReadByID", [](CConnectionDB& c, CString* e) { COperator o; return o.ReadByID(c, 1, e); }},
        {"COperator::ReadByLogin", [](CConnectionDB& c, CString* e) { COperator o; return o.ReadByLogin(c, "x", e); }},
        {"COperatorArray::ReadByQuery", [](CConnectionDB& c, CString* e) { COperatorArray a; return a.ReadAll(c, e); }},
        {"CQORStationDescription::ReadByID", [](CConnectionDB& c, CString* e) { CQORStationDescription s; return s.ReadByID(c, 1, e); }},
        {"CQORStationDescriptionArray::ReadByQuery", [](CConnectionDB& c, CString* e) { CQORStationDescriptionArray a; return a.ReadAll(c, e); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        CString error;
        EXPECT_EQ(c.read(connection, &error), 0) << c.name;
        // Compares the reader's name plus the newline that follows it. For example,
        // "COperator::ReadByID" is 19 characters, so 20 are taken.
        EXPECT_EQ(error.Left(static_cast<int>(std::strlen(c.name)) + 1), CString(c.name) + "\n");
        EXPECT_EQ(error.Find("pw-secret-1"), -1) << "the password must not be shown";
    }
}

}  // namespace
}  // namespace OperatorDbTest
