// Blocks on the test server between two stations, each a client with a session of its own.
#include <gtest/gtest.h>

#include <memory>

#include "CBlockPutter.h"
#include "CQORClient.h"
#include "CRecordset.h"
#include "DbTestServer.h"
#include "EnvGuard.h"
#include "StationSessions.h"

namespace {

// Each test starts two stations, a and b, each with a session of its own, and TearDown ends both
// on the database.
class BlocksDbTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start(a, 1, 0);
        // Nothing listens on port 1: B's session does not answer a ping.
        Start(b, 2, 1);
    }
    void TearDown() override {
        for (CQORClient* client : {&a, &b})
            QorTest::EndStation(db, *client);
    }

    void Start(CQORClient& client, long n, long port) { QorTest::StartStation(client, n, port); }

    /// Open blocks of `table` held by the client.
    long OpenBlocks(CQORClient& client, const char* table) {
        long count = -1;
        CRecordset rs(&db);
        // Counts only this client's open blocks. The table is matched by the bracketed name stored
        // in TableID, the session by its text form, and a given-back block is one that has a
        // CloseTime.
        rs.SetParameters(
            {CDatabaseParam(table), CDatabaseParam(client.GetSession()->GetSessionID2().AsText())});
        rs.Open(CRecordset::forwardOnly,
                "SELECT count(*) FROM rt_Blocks WHERE TableID = ? AND SessionFK = ? AND"
                " CloseTime IS NULL",
                CRecordset::readOnly);
        CString value;
        rs.GetFieldValue(short(0), value);
        count = atol(value);
        rs.Close();
        return count;
    }

    QorTest::TimeZoneGuard zone;
    CQORClient a, b;
    const CGuid appeal = CGuid::New();
};

// DoBlock reports state 1 when the caller holds the block, including when it held it already, and
// state 2 when another session holds it.
TEST_F(BlocksDbTest, SecondStationWaitsUntilTheFirstGivesBack) {
    CAppealBlocker blockerA, blockerB;
    CString error;
    long state = 0;
    ASSERT_EQ(blockerA.DoBlock(a, appeal, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, 1);
    ASSERT_EQ(blockerA.DoBlock(a, appeal, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, 1);  // already ours
    ASSERT_EQ(blockerB.DoBlock(b, appeal, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, 2);
    // B cannot give back A's block.
    ASSERT_EQ(blockerB.UndoBlock(b, appeal, &error), 1) << error.GetString();
    // A's block is still open after B's UndoBlock, even though that call returned 1.
    EXPECT_EQ(OpenBlocks(a, "[ac_Appeals]"), 1);

    ASSERT_EQ(blockerA.UndoBlock(a, appeal, &error), 1) << error.GetString();
    // Once A gives back, B gets the block, and now A is the one that sees state 2.
    ASSERT_EQ(blockerB.DoBlock(b, appeal, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, 1);
    ASSERT_EQ(blockerA.DoBlock(a, appeal, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, 2);

    // The block time is the station's text.
    CRecordset rs(&db);
    rs.SetParameters({CDatabaseParam(appeal.AsText())});
    rs.Open(CRecordset::forwardOnly,
            "SELECT BlockTime FROM rt_Blocks WHERE ObjectID = CAST(? AS uuid) AND"
            " CloseTime IS NULL",
            CRecordset::readOnly);
    CString time;
    rs.GetFieldValue(short(0), time);
    rs.Close();
    // 17 characters is the length of the dd.mm.yy hh:mm:ss stamp that the block putter's time
    // getter produces.
    EXPECT_EQ(time.GetLength(), 17);
}

// B's session cannot answer a ping. A's first DoBlock still reports 2. Only after A's ping finds B
// not answering does A's next DoBlock take the block over with state 1.
TEST_F(BlocksDbTest, BlockOfADeadSessionIsTakenOver) {
    CAppealBlocker blockerA, blockerB;
    CString error;
    long state = 0;
    ASSERT_EQ(blockerB.DoBlock(b, appeal, state, &error), 1) << error.GetString();
    ASSERT_EQ(state, 1);
    ASSERT_EQ(blockerA.DoBlock(a, appeal, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, 2);

    int answered = -1;
    ASSERT_EQ(a.PingSessionByID(b.GetSession()->GetSessionID2(), answered, &error), 1)
        << error.GetString();
    ASSERT_EQ(answered, 0);
    ASSERT_EQ(blockerA.DoBlock(a, appeal, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, 1);
}

// UndoBlocks gives back every block the client holds in the blocker's own table and leaves the
// blocks of other tables open.
TEST_F(BlocksDbTest, UndoBlocksGivesBackEveryBlockOfItsTable) {
    CAppealBlocker appeals;
    CCorrectionBlocker corrections;
    CString error;
    long state = 0;
    const CGuid second = CGuid::New();
    for (const CGuid* id : {&appeal, &second})
        ASSERT_EQ(appeals.DoBlock(a, *id, state, &error), 1) << error.GetString();
    ASSERT_EQ(corrections.DoBlock(a, appeal, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, 1);  // the same GUID in another table is another record
    EXPECT_EQ(OpenBlocks(a, "[ac_Appeals]"), 2);

    ASSERT_EQ(appeals.UndoBlocks(a, &error), 1) << error.GetString();
    EXPECT_EQ(OpenBlocks(a, "[ac_Appeals]"), 0);
    EXPECT_EQ(OpenBlocks(a, "[ac_Corrections]"), 1);
    // B takes the second appeal at once, which shows that its block was really given back.
    ASSERT_EQ(appeals.DoBlock(b, second, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, 1);
}

}  // namespace
