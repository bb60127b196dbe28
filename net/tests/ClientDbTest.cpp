// The network client against the test server: stations register with their ports, block each
// other, exchange notifications and ping each other over loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "CNetNotification.h"
#include "CQORClient.h"
#include "DispatchDouble.h"
#include "HostQueue.h"
#include "ObjectFactory.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "PeerSockets.h"
#include "SessionDbFixture.h"
#include "Socket/Asio.h"
#include "TempDir.h"
#include "EnvGuard.h"

namespace ClientDbTest {
namespace {

namespace asio = boost::asio;
// The message id given to SetThreadCommand; each received notification must reach the host queue
// with this id.
const UINT kHostMessage = 0x8002;

/// An authoriser that answers every log-in as authorised for the test server and `userId`.
IDispatch* AuthorisingDouble(long userId) {
    // The result object reports the test database settings from DbTest::FillSettings, so the
    // client connects where the fixture looks, with UserID set to userId.
    auto* result = new DispatchDouble("result");
    CSettingsDB test;
    DbTest::FillSettings(test);
    result->Returns("Authorized", DISPATCH_PROPERTYGET, Variant(true));
    result->Returns("ServerName", DISPATCH_PROPERTYGET, Variant(test.GetServerDB()));
    result->Returns("DBName", DISPATCH_PROPERTYGET, Variant(test.GetNameDB()));
    result->Returns("SQLLogin", DISPATCH_PROPERTYGET, Variant(test.GetLogin()));
    result->Returns("SQLPassword", DISPATCH_PROPERTYGET, Variant(test.GetPassword()));
    result->Returns("DriverDB", DISPATCH_PROPERTYGET, Variant(int(CSettingsDB::DriverPostgreSQL)));
    result->Returns("UserID", DISPATCH_PROPERTYGET, Variant(int(userId)));
    result->Returns("UserLogin", DISPATCH_PROPERTYGET, Variant("net_petrov"));
    result->Returns("UserPassword", DISPATCH_PROPERTYGET, Variant("не хранится"));
    auto* object = new DispatchDouble("authoriser");
    const Variant answer(static_cast<IDispatch*>(result), false);  // the copies hold it
    // SilentLogin and Login return the same result object, so either log-in path sees the same
    // settings.
    object->Returns("SilentLogin", DISPATCH_METHOD, answer);
    object->Returns("Login", DISPATCH_METHOD, answer);
    return object;
}

class ClientDbTest : public SessionDbFixture {
protected:
    void SetUp() override {
        SessionDbFixture::SetUp();
        // Nothing more is set up when the fixture has skipped or failed the test.
        if (IsSkipped() || HasFatalFailure())
            return;
        registry.Save();
    }

    /// Starts a client of `station` as operator Id(1), listening on loopback.
    int Start(CQORClient& client, long station, const CStationCodeArray* blocking, CString& error) {
        // The registration is local to this call, so the double is registered while
        // InitializeSilent runs, and every started client logs in as operator Id(1).
        ObjectFactory::Registration authoriser(CQORClient::kAuthorizerProgID,
                                               [] { return AuthorisingDouble(Id(1)); });
        client.SetListenAddress("127.0.0.1");
        CString title = "Тест";
        int cancel = 0;
        // Returns 1 when the station started and 0 when it was refused, with the reason in error.
        return client.InitializeSilent(title, static_cast<short>(station), "", "", "", "", 0,
                                       cancel, 1, 2, blocking, &error);
    }

    TestRegistry registry;
};

/// A port that refuses connections: bound once, then closed.
int ClosedPort() {
    asio::io_context io;
    // Port 0 lets the system pick a free port; the acceptor is closed on return, so connections to
    // that port are refused.
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

TEST_F(ClientDbTest, StationRegistersItsPortAndBlocksOthers) {
    CQORClient a;
    CString error;
    ASSERT_EQ(Start(a, Station(1), nullptr, error), 1) << error.GetString();
    EXPECT_TRUE(a.IsWorking());
    EXPECT_EQ(a.GetKvUserID(), Id(1));
    CQORSession* own = a.GetSession();
    // The own session records its listening port and is open in the database, and a light ping to
    // that port gets an answer.
    EXPECT_GT(own->GetPort(), 0);
    EXPECT_EQ(own->GetIPAddress(), "127.0.0.1");
    EXPECT_EQ(IsOpenInDb(own->GetSessionID2().AsText()), 1);
    EXPECT_EQ(a.LitePingSession("127.0.0.1", own->GetPort()), 1);

    // This database row alone stands for a station 2 on host-b; nothing listens on port 7, and the
    // blocking check still reports it from the row.
    AddOpenSession("00000000-0000-0000-0000-000000341011", Station(2), "host-b", 7);
    CStationCodeArray blocking;
    blocking.Add(Station(1));
    blocking.Add(Station(2));
    CQORClient b;
    EXPECT_EQ(Start(b, Station(3), &blocking, error), 0);
    // Each running station on the blocking list is named with its address, one per line.
    EXPECT_EQ(error,
              "В сети запущены станции, одновременно с которыми работа невозможна:\n"
              "'Станция ввода' на 127.0.0.1\n'Станция апелляций' на host-b\n");
    EXPECT_FALSE(b.IsWorking());

    const CString guid = own->GetSessionID2().AsText();
    ASSERT_EQ(a.StopWork(&error), 1) << error.GetString();
    EXPECT_EQ(IsOpenInDb(guid), 0);
    // A second StopWork returns 1 but puts a wrong-state error in error.
    EXPECT_EQ(a.StopWork(&error), 1);
    EXPECT_EQ(error, "Неверное состояние!");
}

TEST_F(ClientDbTest, NotificationReachesTheHostQueueWithSenderFields) {
    HostQueue host;
    CQORClient a;
    // This is set before Start, so each notification a receives is posted to host with
    // kHostMessage.
    a.SetThreadCommand(&host, kHostMessage);
    CString error;
    ASSERT_EQ(Start(a, Station(1), nullptr, error), 1) << error.GetString();
    CQORClient b;
    ASSERT_EQ(Start(b, Station(2), nullptr, error), 1) << error.GetString();

    CNetNotification note;
    note.SetType(7);
    note.SetParam(42);
    note.SetRemark("Пакет сохранён");
    // Only type, param and remark are set here; the station, user, computer and port fields
    // checked below are filled in on the way from b.
    ASSERT_EQ(b.SendNotification("127.0.0.1", a.GetSession()->GetPort(), note, &error), 1)
        << error.GetString();
    // Delivery happens on a's listener, so the test waits for one record instead of reading at
    // once.
    ASSERT_TRUE(host.WaitFor(1));
    const CNetNotification& got = *host.Records()[0].record;
    EXPECT_EQ(host.Records()[0].message, kHostMessage);
    EXPECT_EQ(got.GetType(), 7);
    EXPECT_EQ(got.GetParam(), 42);
    EXPECT_EQ(got.GetRemark(), "Пакет сохранён");
    EXPECT_EQ(got.GetStationCode(), Station(2));
    EXPECT_EQ(got.GetStationName(), "Станция апелляций");
    // The user name is the login followed by the operator's full name in parentheses.
    EXPECT_EQ(got.GetUserName(), "net_petrov (Петров Пётр)");
    EXPECT_EQ(got.GetComputerName(), "127.0.0.1");
    EXPECT_EQ(got.GetFromPort(), b.GetSession()->GetPort());

    EXPECT_EQ(b.PingSession("127.0.0.1", a.GetSession()->GetPort()), 1);
}

TEST_F(ClientDbTest, SilentOrMissingPeersFailWithinTheTimeLimit) {
    CQORClient a;
    CString error;
    ASSERT_EQ(Start(a, Station(1), nullptr, error), 1) << error.GetString();
    CNetNotification note;
    note.SetType(7);
    // Sending to port 0 is refused before any connection is made, while both pings to port 0
    // return 1.
    EXPECT_EQ(a.SendNotification("127.0.0.1", 0, note, &error), 0);
    EXPECT_EQ(error, "Нельзя отправить сообщение на сессию с нулевым портом!");
    EXPECT_EQ(a.PingSession("127.0.0.1", 0), 1);
    EXPECT_EQ(a.LitePingSession("127.0.0.1", 0), 1);

    const int refused = ClosedPort();
    // A refused connection fails the send with an error naming the address and port, and the light
    // ping returns 0.
    EXPECT_EQ(a.SendNotification("127.0.0.1", refused, note, &error), 0);
    CString expected;
    expected.Format("Не отвечает порт: 127.0.0.1 (%d)", refused);
    EXPECT_EQ(error, expected);
    EXPECT_EQ(a.LitePingSession("127.0.0.1", refused), 0);

    // A listener whose connections are accepted by the system but never answered.
    asio::io_context io;
    // The acceptor is bound but never accepts or reads, so connections wait in the system queue
    // and no answer comes.
    asio::ip::tcp::acceptor silent(io, {asio::ip::make_address("127.0.0.1"), 0});
    const int port = silent.local_endpoint().port();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(a.SendNotification("127.0.0.1", port, note, &error), 0);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(error.Find("Ошибка файла глобальная!\n"), 0) << error.GetString();
    // The send must have waited at least 2.5 seconds, which shows it did not give up at once.
    EXPECT_GE(waited, std::chrono::milliseconds(2500));
    EXPECT_LT(waited, std::chrono::seconds(20));  // the time limit ends it, not the peer
}

TEST_F(ClientDbTest, PingClosesTheSessionsThatDoNotAnswer) {
    CQORClient a;
    CString error;
    ASSERT_EQ(Start(a, Station(1), nullptr, error), 1) << error.GetString();
    const int live = a.GetSession()->GetPort();
    const char* first = "00000000-0000-0000-0000-000000341021";
    const char* dead = "00000000-0000-0000-0000-000000341022";
    const char* after = "00000000-0000-0000-0000-000000341023";
    // Rows first and after point at a's live port and dead at a closed one; the GUIDs sort as
    // first, dead, after.
    AddOpenSession(first, Station(2), "127.0.0.1", live);
    AddOpenSession(dead, Station(2), "127.0.0.1", ClosedPort());
    AddOpenSession(after, Station(2), "127.0.0.1", live);

    int answered = -1;
    EXPECT_EQ(a.PingSessionByID(CGuid(CString(first)), answered, &error), 1);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(IsOpenInDb(first), 1);

    // A query that matches no row still returns 1, with answered 0 and found left null.
    CGuid found(CString{});
    EXPECT_EQ(
        a.PingSessionByQuery("SELECT * FROM rt_Sessions WHERE 1 = 0", found, answered, &error), 1);
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(found.IsNull());

    // The walk goes in GUID order, skips the own session and ends at the first silent one.
    ASSERT_EQ(a.PingAllSessions(&error), 1) << error.GetString();
    EXPECT_EQ(IsOpenInDb(first), 1);
    EXPECT_EQ(IsOpenInDb(dead), 0);
    // after stays open because the walk stopped at dead before reaching it.
    EXPECT_EQ(IsOpenInDb(after), 1);
    EXPECT_EQ(IsOpenInDb(a.GetSession()->GetSessionID2().AsText()), 1);

    // Moving after to a closed port makes a direct ping close it, with answered 0.
    db.ExecuteSQL("UPDATE rt_Sessions SET Port = ? WHERE SessionID = ?",
                  {CDatabaseParam(ClosedPort()), CDatabaseParam(after)});
    EXPECT_EQ(a.PingSessionByID(CGuid(CString(after)), answered, &error), 1);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(IsOpenInDb(after), 0);
}

// Peers that opened connections to a station and sent nothing held up its listener, so the
// pings of another station went unanswered: the live station's session was closed as dead and a
// station it blocks could start beside it. Later a listener closed every connection past 32, so
// 32 silent peers did the same, and peers that each sent most of a large record took its memory.
TEST_F(ClientDbTest, PeersHoldingTheListenerDoNotMakeALiveStationLookDead) {
    CQORClient a;
    CString error;
    ASSERT_EQ(Start(a, Station(1), nullptr, error), 1) << error.GetString();
    const CString live = a.GetSession()->GetSessionID2().AsText();
    const int port = a.GetSession()->GetPort();
    CQORClient b;
    ASSERT_EQ(Start(b, Station(2), nullptr, error), 1) << error.GetString();

    // clang-format off
    struct Row { const char* what; int silent; int trickling; } rows[] = {
        {"5 silent peers",     5,  0},
        {"50 silent peers",    50, 0},
        {"32 trickling peers", 0,  32},
    };
    // clang-format on
    for (const Row& row : rows) {
        asio::io_context io;
        // Silent peers connect to a's port and send nothing; trickling peers each start a 15 MiB
        // record whose last byte is never sent.
        auto silent = NetTest::WaitingPeers(io, port, row.silent);
        NetTest::RecordPeers trickling(io, port, row.trickling, 15 * 1024 * 1024,
                                       NetTest::RecordPeers::lastByteHeldBack);
        // The loop body is empty: each test of the condition sends the next 64 KiB, for at most 48
        // rounds or until Send returns false.
        for (int round = 0; round < 48 && trickling.Send(64 * 1024); ++round) {
        }
        // b's ping of every session must still find a's listener answering, so a's session stays
        // open.
        ASSERT_EQ(b.PingAllSessions(&error), 1) << row.what << ": " << error.GetString();
        EXPECT_EQ(IsOpenInDb(live), 1) << row.what;

        CStationCodeArray blocking;
        blocking.Add(Station(1));
        CQORClient c;
        // While a's session is open, a station blocked by Station(1) must be refused, and the
        // error names a's station and address.
        EXPECT_EQ(Start(c, Station(2), &blocking, error), 0) << row.what;
        EXPECT_NE(error.Find("'Станция ввода' на 127.0.0.1"), -1) << error.GetString();
    }
}

TEST_F(ClientDbTest, MessageGoesToEveryOpenSession) {
    Platform::RecordingNotifier boxes;
    CQORClient a;
    CString error;
    ASSERT_EQ(Start(a, Station(1), nullptr, error), 1) << error.GetString();
    // Its result is not checked; the test waits for the message box recorded on delivery instead.
    a.SendToAllOpenedSessions(&db, DbTest::ConnectValue("Database"), "", &error);
    // The own session gets it too; the listener shows it without waiting for the user.
    for (int i = 0; i < 300 && boxes.Boxes().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes()[0].text,
              "Внимание! Перегружена схема. Для продолжения работы требуется закрыть и заново "
              "открыть приложение!");
}

TEST_F(ClientDbTest, StartRefusedBeforeAnythingRuns) {
    CQORClient client;
    CString title = "Тест";
    CString error;
    int cancel = 0;
    // This call differs from the later ones only in passing 4 where they pass 0, and that alone
    // brings the refusal about unsupported authorisation database types.
    EXPECT_EQ(client.Initialize(title, 1101, 0, cancel, 1, 4, nullptr, &error), 0);
    EXPECT_EQ(error, "Для таких типов БД авторизации пока нет!");

    cancel = 1;
    // With cancel set, Initialize returns 1 but starts nothing.
    EXPECT_EQ(client.Initialize(title, 1101, 0, cancel, 1, 0, nullptr, &error), 1);
    EXPECT_FALSE(client.IsWorking());

    CSettingsDB noPassword;
    DbTest::FillSettings(noPassword);
    noPassword.SetPassword("");
    // Saving settings with an empty password makes the next Initialize refuse with an error asking
    // for all log-in fields.
    ASSERT_EQ(noPassword.SaveRegistry(&error), 1);
    cancel = 0;
    EXPECT_EQ(client.Initialize(title, 1101, 0, cancel, 1, 0, nullptr, &error), 0);
    EXPECT_EQ(error, "Заполните корректно все поля авторизации!");

    // Answering can start on a caller's connection, but no session is registered on it.
    CString opened;
    EXPECT_EQ(client.InitializeWithOpenedDB(title, 1, &opened), 0);
    // The error starts with the initialisation-failure text, and the client stays stopped.
    EXPECT_EQ(opened.Find("Ошибка инициализации!"), 0) << opened.GetString();
    EXPECT_FALSE(client.IsWorking());
}

}  // namespace
}  // namespace ClientDbTest
