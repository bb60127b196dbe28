// The statements of sessions and their lists as SQL Server receives them; values are bound.
#include <gtest/gtest.h>

#include "CDbDialect.h"
#include "CNetBaseSelector.h"
#include "CSessionSelector.h"
#include "Sessions/SessionStatements.h"

namespace SessionSql = QorNet::Internal::SessionSql;
using QorNet::Internal::Statement;

namespace {

// Every statement below is built for the SQL Server dialect.
const CDbDialect sqlServer(CDbDialect::SqlServer);

// Reads each bound parameter as an integer, in binding order, for comparison with an expected
// vector.
std::vector<long long> Integers(const Statement& statement) {
    std::vector<long long> values;
    for (const auto& param : statement.params)
        values.push_back(param.GetInteger());
    return values;
}

}  // namespace

TEST(SessionStatementsTest, FilterBuildsConditionsInOrder) {
    SESSIONSELECTOR plain;
    // A default selector adds no bound conditions, no TOP count (hence the double space) and only
    // the closed-row condition.
    Statement statement = SessionSql::ByFilter(sqlServer, plain);
    EXPECT_EQ(statement.sql, "SELECT  * FROM rt_Sessions WHERE (DisconnectTime IS NOT NULL)");
    EXPECT_TRUE(statement.params.empty());

    SESSIONSELECTOR blocking;
    // The blocking-stations marker writes its fixed code list into the SQL as literals, not
    // parameters. IsActive 1 turns the last condition into DisconnectTime IS NULL, and
    // StringAmount 5 gives TOP 5.
    blocking.StationCode = SESSIONSELECTOR::kBlockingStations;
    blocking.IsActive = 1;
    blocking.StringAmount = 5;
    EXPECT_EQ(SessionSql::ByFilter(sqlServer, blocking).sql,
              "SELECT TOP 5 * FROM rt_Sessions WHERE (StationCode in (17, 101, 102, 103, 106, "
              "107, 112, 113, 115)) AND (DisconnectTime IS NULL)");

    SESSIONSELECTOR every;
    every.SessionID =
        _smart_ptr_t<CGuid>(new CGuid(CString("0A1B2C3D-0000-1111-2222-333344445555")));
    every.Region = 77;
    every.IPAddress = "station-1";
    every.StationCode = 1101;
    every.OperatorCode = 9;
    // Each field that is set adds one "= ?" condition in a fixed order: SessionID, Region,
    // IPAddress, StationCode, OperatorCode. The disconnect condition comes last, and the
    // parameters are bound in the same order.
    statement = SessionSql::ByFilter(sqlServer, every);
    EXPECT_EQ(statement.sql,
              "SELECT  * FROM rt_Sessions WHERE (SessionID = ?) AND (Region = ?) AND "
              "(IPAddress = ?) AND (StationCode = ?) AND (OperatorCode = ?) AND "
              "(DisconnectTime IS NOT NULL)");
    ASSERT_EQ(statement.params.size(), 5u);
    EXPECT_EQ(statement.params[0].GetText(), "0A1B2C3D-0000-1111-2222-333344445555");
    EXPECT_EQ(statement.params[1].GetInteger(), 77);
    EXPECT_EQ(statement.params[2].GetText(), "station-1");
    EXPECT_EQ(statement.params[3].GetInteger(), 1101);
    EXPECT_EQ(statement.params[4].GetInteger(), 9);
}

TEST(SessionStatementsTest, StationListBindsEveryCode) {
    CArray<long, long> codes;
    codes.Add(1101);
    // Each code adds one placeholder. One code gives IN (?) and two give IN (?, ?), bound in array
    // order.
    Statement one = SessionSql::ByStations(sqlServer, codes);
    EXPECT_EQ(one.sql,
              "SELECT *\nFROM rt_Sessions WITH(NOLOCK)\nWHERE StationCode IN (?) AND\n"
              "      DisconnectTime IS NULL AND\n      ReadOnlySession = 0");
    EXPECT_EQ(Integers(one), (std::vector<long long>{1101}));
    codes.Add(17);
    Statement two = SessionSql::ByStations(sqlServer, codes);
    EXPECT_NE(two.sql.Find("StationCode IN (?, ?) AND"), -1);
    EXPECT_EQ(Integers(two), (std::vector<long long>{1101, 17}));
}

// Compares each builder's exact text, including line breaks and indentation. The new-session call
// uses the call escape with one placeholder for each of its six arguments.
TEST(SessionStatementsTest, SessionAndPingStatementsForSqlServer) {
    // clang-format off
    const struct { Statement statement; const char* sql; } cases[] = {
        {SessionSql::ByID(sqlServer, "G"), "SELECT * FROM rt_Sessions WITH(NOLOCK) WHERE SessionID = ?"},
        {SessionSql::Active(sqlServer), "SELECT * FROM rt_Sessions WITH(NOLOCK) WHERE DisconnectTime IS NULL"},
        {SessionSql::CloseSession(sqlServer, "G"), "EXEC qornet_CloseSession ?"},
        {SessionSql::PingByID(sqlServer, "G"), "SELECT TOP 1 * FROM rt_Sessions WHERE SessionID = ?"},
        {SessionSql::PingNext(sqlServer, "O", "L"), "SELECT TOP 1 * \nFROM rt_Sessions WITH(NOLOCK)\nWHERE DisconnectTime IS NULL AND\n      SessionID <> ? AND\n      SessionID > ?\nORDER BY SessionID"},
        {SessionSql::StartNewSession(1, "host", 2, 3, 4, 0), "{CALL qornet_StartNewSession (?, ?, ?, ?, ?, ?)}"},
        {SessionSql::CurrentRegion(), "SELECT REGION FROM rbd_CurrentRegion"},
        {SessionSql::OpenAddresses(), "SELECT IPAddress, Port FROM rt_Sessions WHERE DisconnectTime IS NULL"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(c.statement.sql, c.sql);
}

TEST(SessionSelectorTest, RowLimitAndClearedValues) {
    CNetBaseSelector limit;
    // The base selector's default limit is 50: IsEnough turns true only past it, at 51.
    // GetEnoughAmount caps a request of 80 at 50.
    EXPECT_FALSE(limit.IsEnough(50));
    EXPECT_TRUE(limit.IsEnough(51));
    EXPECT_EQ(limit.GetEnoughAmount(80), 50);
    // A limit of 0 means no limit: IsEnough is never true and the full 80 is returned.
    limit.SetStringAmount(0);
    EXPECT_FALSE(limit.IsEnough(1000));
    EXPECT_EQ(limit.GetEnoughAmount(80), 80);
    limit.SetStringAmount(-1);  // a negative limit still counts for IsEnough
    // With -1, even 0 rows count as enough, yet GetEnoughAmount still returns the request.
    EXPECT_TRUE(limit.IsEnough(0));
    EXPECT_EQ(limit.GetEnoughAmount(80), 80);

    CSessionSelector selector;
    selector.SetRegion(5);
    selector.SetStationCode(7);
    selector.SetStringAmount(3);
    // ClearData resets the region and station code to 0 and the row limit to 50, and conversion to
    // the record carries those values.
    selector.ClearData();
    SESSIONSELECTOR record = selector;
    EXPECT_EQ(record.Region, 0);  // the class asks for region 0, the plain record for any
    EXPECT_EQ(SESSIONSELECTOR().Region, -1);
    EXPECT_EQ(record.StationCode, 0);
    EXPECT_EQ(record.StringAmount, 50);

    SESSIONSELECTOR source;
    source.SessionID = _smart_ptr_t<CGuid>(new CGuid(CGuid::New()));
    source.StringAmount = 9;
    source.IsActive = 1;
    // Assigning a record to the class also carries StringAmount and IsActive across.
    selector = source;
    EXPECT_EQ(selector.GetSessionID().get(), source.SessionID.get());  // shared, not copied
    EXPECT_EQ(selector.GetStringAmount(), 9);
    EXPECT_EQ(selector.GetIsActive(), 1);
}
