#pragma once

// Stations of one test on the test server: a client with a session of its own, numbered per
// test process so parallel test programs keep apart, and the cleaning of its rows afterwards.
// A program that includes this links QorNet.
#include <gtest/gtest.h>
#include <unistd.h>

#include "CQORClient.h"
#include "DbTestServer.h"

namespace QorTest {

/// Starts the session of station `n` (1..9) of this test process. `port` is where the station
/// says it listens: 1 has nobody listening, so a ping finds the session dead.
inline void StartStation(CQORClient& client, long n, long port) {
    DbTest::FillSettings(*client.GetDBSettings());
    CString error;
    const long station = 20000 + (getpid() % 1000) * 10 + n;
    ASSERT_EQ(client.GetSession()->StartSession("127.0.0.1", port, 0, station, 0,
                                                *client.GetConnection(), &error),
              1)
        << error.GetString();
}

/// Removes the blocks and the session row of a started station.
inline void EndStation(CDatabase& db, CQORClient& client) {
    if (client.GetSession()->GetSessionID2().IsNull())
        return;
    const CString session = client.GetSession()->GetSessionID2().AsText();
    DbTest::Exec(db, "DELETE FROM rt_Blocks WHERE SessionFK = ?", {CDatabaseParam(session)});
    DbTest::Exec(db, "DELETE FROM rt_Sessions WHERE SessionID = ?", {CDatabaseParam(session)});
}

}  // namespace QorTest
