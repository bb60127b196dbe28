// The dialogs' helpers on the test server: transactions that leave nothing behind, blocks given
// back on every way out, and the wait notice never standing over a box.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "AppealFrame.h"
#include "CBlockPutter.h"
#include "CConnectionDB.h"
#include "CQORClient.h"
#include "CRecordset.h"
#include "DbTestServer.h"
#include "RecordingNotifier.h"
#include "StationSessions.h"
#include "TestApp.h"

namespace FrameHelpersDbTest {
namespace {

using namespace AppealFrame;
using Platform::RecordingNotifier;

// Runs a one-value query on db and returns its first column parsed with atol, so text that is not
// a number counts as 0.
long Count(CDatabase& db, const CString& sql, const std::vector<CDatabaseParam>& params) {
    CRecordset rs(&db);
    rs.SetParameters(params);
    rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
    CString value;
    rs.GetFieldValue(short(0), value);
    rs.Close();
    return atol(value);
}

class FrameHelpersDbTest : public DbFixture {
protected:
    // When the database fixture skips or fails, settings stay unset and the test body is expected
    // not to run.
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fills the settings Open() uses, so every helper connection reaches the same server as
        // db.
        DbTest::FillSettings(settings);
    }
    void TearDown() override {
        if (!db.IsOpen())
            return;
        // Deletes every appeal id the test noted. Ids are noted before their write, so rows left
        // by a case that fails still go.
        for (const CString& id : written) {
            DbTest::Exec(db, "DELETE FROM dbo.ac_Appeals WHERE AppealID = CAST(? AS uuid)",
                         {CDatabaseParam(id)});
        }
    }

    /// Rows of the appeal and of its task, as another session sees them.
    long StoredRows(const CString& appeal) {
        // The task row uses the appeal's id as its own key, so 2 means both rows are visible to db
        // and 0 means neither is.
        return Count(db,
                     "SELECT (SELECT count(*) FROM dbo.ac_Appeals WHERE AppealID = CAST(? AS"
                     " uuid)) + (SELECT count(*) FROM dbo.ac_AppealTasks WHERE AppealTaskID ="
                     " CAST(? AS uuid))",
                     {CDatabaseParam(appeal), CDatabaseParam(appeal)});
    }

    // Each call opens a separate connection, so its uncommitted work stays invisible to db. EXPECT
    // is used because ASSERT cannot return from a function with a value.
    std::unique_ptr<CConnectionDB> Open() {
        auto connection = std::make_unique<CConnectionDB>(settings);
        CString error;
        EXPECT_EQ(connection->Open(&error), 1) << error.GetString();
        return connection;
    }

    CSettingsDB settings;
    std::vector<CString> written;
};

// The task row shares the appeal's identifier, so one count covers both rows.
enum class Fault { None, FirstFails, SecondFails, SecondThrows, CommitRefused };

/// A dialog's two writes that go together: the appeal row, then its task row.
int StoreAppealWithTask(CConnectionDB& connection, CDatabase& observer, const CString& id,
                        Fault fault, CString* error) {
    // The tests below expect that leaving by any early return or throw before Commit leaves no
    // rows and a transaction depth of 0.
    CTransactionScope transaction(connection);
    if (!transaction.Begin(error))
        return 0;
    // A NULL key makes the first insert fail.
    const CString appeal = fault == Fault::FirstFails ? CString("NULL") : "'" + id + "'";
    if (!connection.Execute("INSERT INTO dbo.ac_Appeals (AppealID) VALUES (" + appeal + ")", error))
        return 0;
    if (fault == Fault::SecondThrows)
        throw std::runtime_error("the second step broke off");
    // A task of an appeal that is not there breaks the reference.
    const CString owner = fault == Fault::SecondFails ? CGuid::New().AsText() : id;
    if (!connection.Execute("INSERT INTO dbo.ac_AppealTasks (AppealTaskID, AppealFK) VALUES ('" +
                                id + "', '" + owner + "')",
                            error))
        return 0;
    // Reads this connection's own server process id, then ends that process from the observer
    // connection. pg_terminate_backend waits up to 10000 ms for it to go.
    if (fault == Fault::CommitRefused) {
        // The server goes away under the open transaction: the commit cannot reach it.
        CRecordset rs(connection.GetDatabasePtr());
        rs.Open(CRecordset::forwardOnly, "SELECT pg_backend_pid()", CRecordset::readOnly);
        CString pid;
        rs.GetFieldValue(short(0), pid);
        rs.Close();
        DbTest::Exec(observer, "SELECT pg_terminate_backend(" + pid + ", 10000)");
    }
    // Returns the commit's result: 1 when both rows are stored, 0 with an error in the refused
    // case.
    return transaction.Commit(error);
}

TEST_F(FrameHelpersDbTest, AFailureAtAnyStepLeavesNoRowAndDepthZero) {
    struct Case {
        Fault fault;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {Fault::FirstFails,    "first write fails"},
        {Fault::SecondFails,   "second write fails"},
        {Fault::SecondThrows,  "second step throws"},
        {Fault::CommitRefused, "commit refused"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh connection per case, so a broken one from the commit case is not reused.
        auto connection = Open();
        const CString id = CGuid::New().AsText();
        written.push_back(id);
        CString error;
        // The throwing case sets no error to check. Only the depth and the rows are checked
        // afterwards.
        if (c.fault == Fault::SecondThrows) {
            EXPECT_THROW(StoreAppealWithTask(*connection, db, id, c.fault, &error),
                         std::runtime_error);
        } else {
            EXPECT_EQ(StoreAppealWithTask(*connection, db, id, c.fault, &error), 0) << c.name;
            EXPECT_FALSE(error.IsEmpty()) << c.name;
        }
        // Depth is read on the connection that did the work, and rows are counted through db.
        EXPECT_EQ(connection->GetTransactionsCount(), 0) << c.name;
        EXPECT_EQ(StoredRows(id), 0) << c.name;
    }

    // Without a fault both rows are stored.
    auto connection = Open();
    const CString id = CGuid::New().AsText();
    written.push_back(id);
    CString error;
    EXPECT_EQ(StoreAppealWithTask(*connection, db, id, Fault::None, &error), 1)
        << error.GetString();
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
    EXPECT_EQ(StoredRows(id), 2);
}

TEST_F(FrameHelpersDbTest, AFailedInnerScopeUndoesTheOuterOne) {
    auto connection = Open();
    const CString outerId = CGuid::New().AsText(), innerId = CGuid::New().AsText();
    written.push_back(outerId);
    written.push_back(innerId);
    CString error;
    CTransactionScope outer(*connection);
    ASSERT_EQ(outer.Begin(&error), 1) << error.GetString();
    // The outer row goes in through the same connection, inside the outer scope.
    ASSERT_EQ(
        connection->Execute("INSERT INTO dbo.ac_Appeals (AppealID) VALUES ('" + outerId + "')"), 1);
    EXPECT_EQ(StoreAppealWithTask(*connection, db, innerId, Fault::SecondFails, &error), 0);
    // The failed inner scope brings the depth back to the outer level only.
    EXPECT_EQ(connection->GetTransactionsCount(), 1);
    // The outer commit is refused after the inner failure, and neither id's rows remain.
    EXPECT_EQ(outer.Commit(&error), 0);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
    EXPECT_EQ(StoredRows(outerId) + StoredRows(innerId), 0);
}

// ---- blocks between two stations ------------------------------------------------------------

class FrameBlocksDbTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two stations with their own numbers. TearDown ends both through db.
        QorTest::StartStation(a, 1, 0);
        QorTest::StartStation(b, 2, 0);
    }
    void TearDown() override {
        if (!db.IsOpen())
            return;
        for (CQORClient* client : {&a, &b})
            QorTest::EndStation(db, *client);
    }

    /// The state the other station gets when it asks for the block now.
    long StateForB() {
        long state = 0;
        CString error;
        // Asks through b's blocker. A free block is taken for b, so later requests from a see it
        // held elsewhere.
        EXPECT_EQ(blockerB.DoBlock(b, appeal, state, &error), 1) << error.GetString();
        return state;
    }

    CQORClient a, b;
    CAppealBlocker blockerA, blockerB;
    const CGuid appeal = CGuid::New();
};

TEST_F(FrameBlocksDbTest, ABlockTakenInAScopeThatThrowsIsFreeAfterwards) {
    auto printSheets = [this] {
        CBlockScope blocks(blockerA, a);
        long state = 0;
        CString error;
        EXPECT_EQ(blocks.Block(appeal, state, &error), 1) << error.GetString();
        EXPECT_EQ(state, BlockTaken);
        EXPECT_EQ(StateForB(), BlockHeldElsewhere);
        throw std::runtime_error("the printer broke off");
    };
    // Leaving the scope by the exception gives the block back, so b can take it at once.
    EXPECT_THROW(printSheets(), std::runtime_error);
    EXPECT_EQ(StateForB(), BlockTaken);
}

TEST_F(FrameBlocksDbTest, AScopeNeverGivesBackAnotherStationsBlock) {
    // b takes the block first, so a's scope only learns that it is held.
    ASSERT_EQ(StateForB(), BlockTaken);
    {
        CBlockScope blocks(blockerA, a);
        long state = 0;
        CString error;
        EXPECT_EQ(blocks.Block(appeal, state, &error), 1) << error.GetString();
        EXPECT_EQ(state, BlockHeldElsewhere);
        // The scope does not count a block that another station holds.
        EXPECT_FALSE(blocks.Holds(appeal));
    }
    long state = 0;
    CString error;
    // Still held by b after a's scope ended, so the scope gave back nothing.
    ASSERT_EQ(blockerA.DoBlock(a, appeal, state, &error), 1) << error.GetString();
    EXPECT_EQ(state, BlockHeldElsewhere);
}

// ---- the wait notice in a recorded run -------------------------------------------------------

/// Fails when a box appears while a notice window is on screen.
void ExpectNoBoxUnderANotice(const std::vector<RecordingNotifier::Logged>& log) {
    // Counts open notices: each NoticeShown adds one, and each hide or close takes one away, never
    // going below zero. A box needs the count at zero. The expected run goes 1, 0, box, 1, 0, box,
    // 1, 0.
    int shown = 0;
    for (const RecordingNotifier::Logged& entry : log) {
        if (entry.kind == RecordingNotifier::Logged::NoticeShown)
            ++shown;
        else if (entry.kind != RecordingNotifier::Logged::Box)
            shown = shown > 0 ? shown - 1 : 0;
        else
            EXPECT_EQ(shown, 0) << "box under a notice: " << entry.text.GetString();
    }
    EXPECT_EQ(shown, 0) << "a notice was left open";
}

TEST_F(FrameBlocksDbTest, EachNoticeClosesOrHidesBeforeItsBox) {
    QorTest::App();
    // Made after the fixture, so it records this test's notices and boxes.
    RecordingNotifier notifier;
    ASSERT_EQ(StateForB(), BlockTaken);
    CString storeError;
    {
        // A decline over two appeals: the first is held by the other station, the second
        // fails to store.
        CWaitNotice notice("Обновляются данные...");
        CBlockScope blocks(blockerA, a);
        long state = 0;
        CString error;
        ASSERT_EQ(blocks.Block(appeal, state, &error), 1);
        ASSERT_EQ(state, BlockHeldElsewhere);
        // The information box hides the notice first. The notice is shown again afterwards and
        // stays open.
        notice.InfoBox("Апелляция заблокирована другим пользователем.");
        EXPECT_TRUE(notice.IsOpen());

        const CGuid second = CGuid::New();
        ASSERT_EQ(blocks.Block(second, state, &error), 1);
        // A separate connection on a's settings, for a store that fails.
        CConnectionDB connection(*a.GetDBSettings());
        ASSERT_EQ(connection.Open(&error), 1) << error.GetString();
        CTransactionScope transaction(connection);
        ASSERT_EQ(transaction.Begin(&error), 1);
        EXPECT_EQ(
            connection.Execute("INSERT INTO dbo.ac_Appeals (AppealID) VALUES (NULL)", &storeError),
            0);
        // The error box closes the notice for good, so it is no longer open.
        notice.ErrorBox(storeError);
        EXPECT_FALSE(notice.IsOpen());
    }
    {
        // A step left by an exception closes its notice too.
        auto load = [] {
            // When the exception unwinds the stack, the notice closes before the exception leaves
            // the lambda.
            CWaitNotice notice("Загружаются данные...");
            throw std::runtime_error("broken");
        };
        EXPECT_THROW(load(), std::runtime_error);
    }

    using L = RecordingNotifier::Logged;
    const std::vector<RecordingNotifier::Logged>& log = notifier.Log();
    ExpectNoBoxUnderANotice(log);
    std::vector<L::Kind> kinds;
    for (const L& entry : log)
        kinds.push_back(entry.kind);
    EXPECT_EQ(kinds,
              (std::vector<L::Kind>{L::NoticeShown, L::NoticeHidden, L::Box, L::NoticeShown,
                                    L::NoticeClosed, L::Box, L::NoticeShown, L::NoticeClosed}));
    // Entries are, in order: shown, hidden, information box, shown again, closed, error box, then
    // the load notice shown and closed.
    ASSERT_EQ(log.size(), 8u);
    // The notice has its own caption. Its text is the one passed to CWaitNotice.
    EXPECT_EQ(log[0].caption, CString("Подождите..."));
    EXPECT_EQ(log[0].text, CString("Обновляются данные..."));
    EXPECT_EQ(log[2].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    // The server's error text is shown as it came, with the error icon.
    EXPECT_EQ(log[5].text, storeError);
    EXPECT_EQ(log[5].type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_EQ(log[6].text, CString("Загружаются данные..."));
}

}  // namespace
}  // namespace FrameHelpersDbTest
