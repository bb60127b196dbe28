// Session rows and session lists against the test server, through the procedures the library
// ships.
#include <gtest/gtest.h>

#include "CArchive.h"
#include "CMemFile.h"
#include "CQORSession.h"
#include "CQORSessionArray.h"
#include "RecordingNotifier.h"
#include "SessionDbFixture.h"

namespace SessionDbTest {
namespace {

// Each test gets the fixture's lock, stations Station(1) and Station(2), operators Id(1) and
// Id(2), and cleanup of those id ranges afterwards.
class SessionDbTest : public SessionDbFixture {};

TEST_F(SessionDbTest, StartedSessionIsRegisteredReadAndClosed) {
    CConnectionDB connection(settings);
    CQORSession session;
    CString error;
    ASSERT_EQ(session.StartSession("station-a", 4100, Id(1), Station(1), 0, connection, &error), 1)
        << error.GetString();
    EXPECT_EQ(session.GetIsActive(), 1);
    EXPECT_FALSE(session.GetSessionID2().IsNull());
    // The station name and operator login come from the rows the fixture inserted for Station(1)
    // and Id(1).
    EXPECT_EQ(session.GetStation()->GetStationName(), "Станция ввода");
    EXPECT_EQ(session.GetOperator()->GetLogin(), "net_petrov");
    // While the session is open, its disconnect time reads as the same moment one year before it
    // connected.
    EXPECT_EQ(session.GetDisconnectTime(), CQORSession::YearBefore(session.GetConnectTime()));
    EXPECT_EQ(IsOpenInDb(session.GetSessionID2().AsText()), 1);

    // The copy rereads its row by id. The address, port and connect time written by StartSession
    // come back unchanged.
    CQORSession copy(session);
    ASSERT_EQ(copy.Reload(&error), 1) << error.GetString();
    EXPECT_EQ(copy.GetIPAddress(), "station-a");
    EXPECT_EQ(copy.GetPort(), 4100);
    EXPECT_EQ(copy.GetConnectTime(), session.GetConnectTime());
    EXPECT_EQ(copy.GetIsActive(), 1);

    // Closing marks the row closed in the database, and a copy that reloads afterwards sees it as
    // inactive.
    ASSERT_EQ(session.CloseSession(&error), 1) << error.GetString();
    EXPECT_EQ(session.GetIsActive(), 0);
    EXPECT_EQ(IsOpenInDb(session.GetSessionID2().AsText()), 0);
    ASSERT_EQ(copy.Reload(&error), 1) << error.GetString();
    EXPECT_EQ(copy.GetIsActive(), 0);

    // A second close fails with a message and returns 0.
    EXPECT_EQ(session.CloseSession(&error), 0);
    EXPECT_EQ(error, "Ошибка в CloseSession: сессия не активна!");
}

TEST_F(SessionDbTest, CloseWithoutRecordLeavesTheRowOpen) {
    CConnectionDB connection(settings);
    CQORSession session;
    CString error;
    ASSERT_EQ(session.StartSession("station-a", 0, Id(1), Station(1), 1, connection, &error), 1);
    // With false as the second argument, only the object becomes inactive and the database row
    // stays open.
    ASSERT_EQ(session.CloseSession(&error, false), 1);
    EXPECT_EQ(session.GetIsActive(), 0);
    EXPECT_EQ(IsOpenInDb(session.GetSessionID2().AsText()), 1);
}

TEST_F(SessionDbTest, UnknownStationStillStarts) {
    CConnectionDB connection(settings);
    CQORSession session;
    CString error;
    // Station(50) has no rt_Stations row. The session still starts, keeping the code and taking a
    // placeholder name.
    ASSERT_EQ(session.StartSession("station-x", 1, Id(1), Station(50), 0, connection, &error), 1)
        << error.GetString();
    EXPECT_EQ(session.GetStation()->GetStationName(), "Неизвестная станция");
    EXPECT_EQ(session.GetStation()->GetStationCode(), Station(50));
}

TEST_F(SessionDbTest, ReloadOfAVanishedRowFails) {
    CConnectionDB connection(settings);
    CQORSession session;
    CString error;
    ASSERT_EQ(session.StartSession("station-a", 1, Id(1), Station(1), 0, connection, &error), 1);
    // Deleting the row behind the session makes Reload return 0, with an error that begins with
    // the read-error text followed by the database message.
    db.ExecuteSQL("DELETE FROM rt_Sessions WHERE SessionID = ?",
                  {CDatabaseParam(session.GetSessionID2().AsText())});
    EXPECT_EQ(session.Reload(&error), 0);
    EXPECT_EQ(error.Find("Ошибка чтения!Ошибка в базе (["), 0) << error.GetString();
}

TEST_F(SessionDbTest, CurrentRegionTableDecidesTheRegion) {
    CConnectionDB connection(settings);
    ASSERT_EQ(connection.Open(), 1);
    // Changes to the shared region table stay inside a transaction that is rolled back.
    ASSERT_EQ(connection.BeginTrans(), 1);
    // StartSession runs on this same connection, so it sees the uncommitted delete. It fails with
    // the method name on its own line, the empty-table message, and an inactive session.
    ASSERT_EQ(connection.Execute("DELETE FROM rbd_CurrentRegion"), 1);
    CQORSession session;
    CString error;
    EXPECT_EQ(session.StartSession("station-a", 1, Id(1), Station(1), 0, connection, &error), 0);
    EXPECT_NE(error.Find("CQORSession::StartSession\n"), -1) << error.GetString();
    EXPECT_NE(error.Find("Таблица текущего региона пуста!"), -1);
    EXPECT_EQ(session.GetIsActive(), 0);

    ASSERT_EQ(connection.Execute("INSERT INTO rbd_CurrentRegion (REGION) VALUES (12), (13)"), 1);
    long region = 5;
    EXPECT_EQ(CQORSession::GetCurrentRegion(connection, region, &error), 1);
    EXPECT_EQ(region, 5);  // several rows: left as it was
    // With two region rows, starting still succeeds, and the session's region is 0.
    ASSERT_EQ(session.StartSession("station-a", 1, Id(1), Station(1), 0, connection, &error), 1)
        << error.GetString();
    EXPECT_EQ(session.GetRegion(), 0);
    // Undoes the delete and the inserts on the shared region table.
    connection.Rollback();
}

TEST_F(SessionDbTest, ListsReadOpenWritableSessionsOfStations) {
    // Four rows: host-1 at Station(1) is outside the code list, host-3 is read-only, and host-4 is
    // closed by the update below. FillByList over Station(2) and Station(3) therefore keeps only
    // host-2.
    AddOpenSession("00000000-0000-0000-0000-000000341001", Station(1), "host-1", 1);
    AddOpenSession("00000000-0000-0000-0000-000000341002", Station(2), "host-2", 2);
    AddOpenSession("00000000-0000-0000-0000-000000341003", Station(2), "host-3", 3, 1);
    AddOpenSession("00000000-0000-0000-0000-000000341004", Station(3), "host-4", 4);
    db.ExecuteSQL("UPDATE rt_Sessions SET DisconnectTime = LOCALTIMESTAMP(0) WHERE SessionID = ?",
                  {CDatabaseParam("00000000-0000-0000-0000-000000341004")});
    CConnectionDB connection(settings);
    CQORSessionArray list;
    CStationCodeArray codes;
    codes.Add(Station(2));
    codes.Add(Station(3));
    CString error;
    ASSERT_EQ(list.FillByList(&codes, connection, &error), 1) << error.GetString();
    ASSERT_EQ(list.GetSize(), 1);  // read-only and closed sessions do not block
    EXPECT_EQ(list.GetAt(0)->GetIPAddress(), "host-2");
    EXPECT_EQ(list.GetAt(0)->GetStation()->GetStationName(), "Станция апелляций");
    // Each loaded session keeps a pointer to the connection it was filled through.
    EXPECT_EQ(list.GetAt(0)->GetConnection(), &connection);

    // A null code list succeeds and empties what the list held before.
    EXPECT_EQ(list.FillByList(nullptr, connection, &error), 1);
    EXPECT_EQ(list.GetSize(), 0);

    SESSIONSELECTOR selector;
    selector.StationCode = Station(2);
    selector.IsActive = 1;
    // Unlike FillByList, Fill by station with IsActive 1 also returns the read-only host-3, so
    // Station(2) gives both open rows.
    ASSERT_EQ(list.Fill(selector, connection, &error), 1) << error.GetString();
    EXPECT_EQ(list.GetSize(), 2);
    // Adding the address narrows the result to host-3, whose read-only flag comes back as 1.
    selector.IPAddress = "host-3";
    ASSERT_EQ(list.Fill(selector, connection, &error), 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->GetReadOnlySession(), 1);
    // A fresh selector for Station(3) finds the closed host-4 row, reported as inactive.
    selector = SESSIONSELECTOR();
    selector.StationCode = Station(3);
    ASSERT_EQ(list.Fill(selector, connection, &error), 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->GetIsActive(), 0);

    // FillByActive returns the open rows whatever their station or read-only flag: host-1, host-2
    // and host-3.
    ASSERT_EQ(list.FillByActive(connection, &error), 1) << error.GetString();
    EXPECT_EQ(list.GetSize(), 3);
}

TEST(SessionArchiveTest, SessionRoundTripsThroughItsArchiveForm) {
    CQORSession session;
    session.SetOperatorCode(12);
    session.GetOperator()->SetLogin("oper");
    session.GetStation()->SetStationName("Станция");
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        session.Serialize(out);
        // The archive is closed inside the block, so its buffered bytes reach the file before the
        // file is rewound and read.
        out.Close();
    }
    file.SeekToBegin();
    CQORSession loaded;
    CArchive in(&file, CArchive::load);
    loaded.Serialize(in);
    EXPECT_EQ(loaded.GetOperatorCode(), 12);
    EXPECT_EQ(loaded.GetOperator()->GetLogin(), "oper");
    EXPECT_EQ(loaded.GetStation()->GetStationName(), "Станция");
    // No id was ever set on the source, and the loaded session has none either.
    EXPECT_TRUE(loaded.GetSessionID2().IsNull());
}

TEST(SessionTimeTest, OpenSessionShowsTheSameMomentAYearEarlier) {
    // 29 February 2024 has no date in 2023, so the result rolls over to 1 March. An ordinary date
    // keeps its day and time.
    EXPECT_EQ(CQORSession::YearBefore(CTime(2024, 2, 29, 10, 0, 0)), CTime(2023, 3, 1, 10, 0, 0));
    EXPECT_EQ(CQORSession::YearBefore(CTime(2025, 7, 4, 23, 59, 58)),
              CTime(2024, 7, 4, 23, 59, 58));
}

}  // namespace
}  // namespace SessionDbTest
