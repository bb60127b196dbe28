#include "CListenThread.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildRun.h"
#include "CNetNotification.h"
#include "CQORClient.h"
#include "MessageTarget.h"
#include "HostQueue.h"
#include "Listener/CAnswerPlaces.h"
#include "Notifier.h"
#include "PeerSockets.h"
#include "ResidentMemory.h"
#include "SpawnedSelf.h"
#include "Socket/Asio.h"
#include "WireBytes.h"

namespace CListenThreadTest {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using NetTest::Loopback;

const UINT kHostMessage = 0x8001;
// Only a guard against a hung listener: no test waits this long when things work.
const auto kGuard = std::chrono::seconds(20);

/// Records the boxes the listener shows; called from the listen thread.
class BoxRecorder : public Platform::INotifier {
public:
    BoxRecorder() { Platform::SetNotifier(this); }
    ~BoxRecorder() override { Platform::SetNotifier(nullptr); }
    int MessageBox(const CString& text, const CString&, UINT type) override {
        ShowLater(text, CString(), type);
        return IDOK;
    }
    void ShowLater(const CString& text, const CString&, UINT type) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_boxes.push_back({text, type});
    }
    std::vector<std::pair<CString, UINT>> Boxes() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_boxes;
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<CString, UINT>> m_boxes;
};

/// Holds the listen thread in each box it shows while held, as a user's box once did.
class HeldBoxes : public Platform::INotifier {
public:
    HeldBoxes() { Platform::SetNotifier(this); }
    ~HeldBoxes() override {
        Release();
        Platform::SetNotifier(nullptr);
    }
    int MessageBox(const CString& text, const CString&, UINT type) override {
        ShowLater(text, CString(), type);
        return IDOK;
    }
    void ShowLater(const CString&, const CString&, UINT) override {
        std::unique_lock<std::mutex> guard(m_lock);
        m_showing = true;
        m_changed.notify_all();
        m_changed.wait(guard, [this] { return !m_holding; });
        m_showing = false;
    }
    void Hold() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_holding = true;
    }
    /// Whether the listen thread is held in a box within the guard's time.
    bool WaitHeld() {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, kGuard, [this] { return m_showing; });
    }
    void Release() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_holding = false;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_showing = false;
};

/// Sends the bytes as one sender would and gives back everything the listener answered before
/// it closed the connection. `endSending` tells the listener no more bytes come.
std::string Exchange(int port, const std::string& bytes, bool endSending = false) {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(Loopback(port));
    boost::system::error_code ec;
    asio::write(socket, asio::buffer(bytes), ec);
    if (endSending)
        socket.shutdown(tcp::socket::shutdown_send, ec);
    std::string answer;
    asio::read(socket, asio::dynamic_buffer(answer), ec);
    return answer;
}

std::string Wire(CNetNotification n) {
    return NetTest::Store(n);
}

CNetNotification Request(long type, long param = 0, const CString& remark = CString()) {
    CNetNotification n;
    n.SetType(type);
    n.SetParam(param);
    n.SetRemark(remark);
    return n;
}

std::string AnswerTo(long type) {
    return Wire(Request(type).MakeAnswer());
}

/// A ping sent and answered over a connection of its own from `from` (see NetTest::OpenFrom),
/// each step waited for only as a guard.
bool RawPinged(int port, const std::string& from = std::string()) {
    asio::io_context io;
    tcp::socket socket(io);
    if (!NetTest::ConnectWithin(io, socket, port, std::chrono::seconds(10), from))
        return false;
    boost::system::error_code ec;
    asio::write(socket, asio::buffer(Wire(Request(CNetNotification::kPing))), ec);
    return !ec && NetTest::ReadUntilClosed(socket) == AnswerTo(CNetNotification::kPing);
}

// Started as a child with this variable set, the program only starts a listener, frees a heap's
// worth of blocks and reports on its standard output whether the heap kept them; the tests never
// run in it.
const char kTrimVariable[] = "QOR_TEST_LISTENER_TRIM";

const bool g_trimChild = [] {
    if (!std::getenv(kTrimVariable))
        return false;
    CListenThread listener;
    listener.SetListenAddress("127.0.0.1", 0);
    const bool listening = listener.Start() && listener.WaitReady(10000) == 1;
    // Blocks the heap serves, each below the size the C library maps for itself.
    const size_t kBlock = 64 * 1024;
    std::vector<char*> blocks;
    blocks.reserve(160);  // nothing of its own above them in the heap
    for (int i = 0; i < 160; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        std::memset(blocks.back(), 1, kBlock);
    }
    // The heap's own count of what it holds from the system allocates nothing on it.
    const size_t held = mallinfo2().arena;
    for (size_t i = blocks.size(); i-- > 0;)
        std::free(blocks[i]);
    const bool kept = held - mallinfo2().arena < kBlock;
    const char* said = !listening ? "not listening\n" : kept ? "kept\n" : "given back\n";
    (void)!::write(STDOUT_FILENO, said, std::strlen(said));
    listener.Stop();
    _exit(0);
}();

/// What this program says when started with `variables` added to its environment.
std::string SpawnedSays(const std::vector<std::string>& variables) {
    const QorTest::SpawnedSelf child = QorTest::SpawnSelf(variables);
    if (!child.pid)
        return "not started";
    std::string said;
    char buffer[64];
    for (ssize_t n; (n = ::read(child.out, buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    ::close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return said;
}

/// In a forked child: starts `child` on loopback with a record limit and answers one ping, so
/// what the thread and its first connection take is in place before the caller measures. Empty
/// when it listens; otherwise what went wrong.
std::string StartAndPing(CListenThread& child, size_t recordLimit) {
    child.SetListenAddress("127.0.0.1", 0);
    child.SetLimits(recordLimit, 120000);
    if (!child.Start() || child.WaitReady(10000) != 1)
        return "not listening";
    if (Exchange(child.GetPort(), Wire(Request(1))) != AnswerTo(1))
        return "no answer to a ping";
    return std::string();
}

class CListenThreadTest : public ::testing::Test {
protected:
    void Start() {
        listener.SetListenAddress("127.0.0.1", 0);
        ASSERT_TRUE(listener.Start());
        CString error;
        ASSERT_EQ(listener.WaitReady(10000, &error), 1) << error.GetString();
        port = listener.GetPort();
        ASSERT_GT(port, 0);
    }

    // The listener goes first, so nothing it still handles reaches a target already gone.
    HostQueue host;
    BoxRecorder boxes;
    CListenThread listener;
    int port = 0;
};

TEST_F(CListenThreadTest, EachRecordTypeIsAnsweredAndHandledWhereItBelongs) {
    listener.SetThreadCommand(&host, kHostMessage);
    Start();

    EXPECT_EQ(NetTest::Hex(Exchange(port, Wire(Request(1)))),
              "41 42 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Exchange(port, Wire(Request(2, 0, "Сохраните работу"))), AnswerTo(2));

    CNetNotification sent = Request(5, 3, "для программы");
    auto* buffer = new BYTE[3]{1, 2, 3};
    sent.SetBuffer(buffer);
    sent.SetBufSize(3);
    sent.SetStationCode(1101);
    sent.SetStationName("Станция ввода");
    sent.SetUserName("ivanov (Иванов И.И.)");
    sent.SetComputerName("127.0.0.1");
    sent.SetFromPort(40000);
    EXPECT_EQ(Exchange(port, Wire(sent)), AnswerTo(5));

    ASSERT_TRUE(host.WaitFor(1));
    ASSERT_EQ(host.Records().size(), 1u);  // neither the ping nor the message
    const HostQueue::Posted& posted = host.Records()[0];
    EXPECT_EQ(posted.message, kHostMessage);
    EXPECT_EQ(posted.wParam, static_cast<WPARAM>(-1));
    EXPECT_EQ(*posted.record, sent);
    EXPECT_EQ(posted.record->GetStationName(), "Станция ввода");
    EXPECT_EQ(posted.record->GetUserName(), "ivanov (Иванов И.И.)");
    EXPECT_EQ(posted.record->GetFromPort(), 40000);

    // The message was shown before the record after it was read.
    auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Сохраните работу");
    EXPECT_EQ(shown[0].second, UINT(MB_OK | MB_ICONINFORMATION));
}

TEST_F(CListenThreadTest, BadRecordsCloseTheirConnectionOnlyAndTheListenerGoesOn) {
    listener.SetThreadCommand(&host, kHostMessage);
    listener.SetLimits(1024, 300);
    Start();

    const std::string whole = Wire(Request(5, 1, "x"));
    std::string negativeSize = whole;
    negativeSize.replace(10, 4, "\xFF\xFF\xFF\xFF");
    // clang-format off
    struct Case { const char* what; std::string bytes; } cases[] = {
        {"truncated", whole.substr(0, 10)},
        {"empty", std::string()},
        {"oversize text", Wire(Request(5, 1, CString(std::string(5000, 'y'))))},
        {"oversize buffer", whole.substr(0, 10) + std::string("\x00\x00\x01\x00", 4) +
                            whole.substr(14) + std::string(70000, 'z')},
        {"negative buffer size", negativeSize},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(Exchange(port, c.bytes, true), "") << c.what;

    {
        // A peer that stops sending half-way holds the listener only until the time-out.
        asio::io_context io;
        tcp::socket stalled(io);
        stalled.connect(Loopback(port));
        asio::write(stalled, asio::buffer(whole.substr(0, 5)));
        EXPECT_EQ(Exchange(port, Wire(Request(6, 2))), AnswerTo(6));
    }

    ASSERT_TRUE(host.WaitFor(1));
    ASSERT_EQ(host.Records().size(), 1u);
    EXPECT_EQ(host.Records()[0].record->GetType(), 6);
}

TEST_F(CListenThreadTest, RecordsNobodyTakesAreFreed) {
    Start();  // no host target yet
    // A record is handled after its answer went out; the answer to the next connection
    // tells that it has been.
    auto sendAndSettle = [this](long type) {
        EXPECT_EQ(Exchange(port, Wire(Request(type))), AnswerTo(type));
        EXPECT_EQ(Exchange(port, Wire(Request(1))), AnswerTo(1));
    };
    sendAndSettle(5);
    HostQueue refusing(false);
    listener.SetThreadCommand(&refusing, kHostMessage);
    sendAndSettle(5);
    listener.SetThreadCommand(&host, 0);  // no message id: nothing is posted either
    sendAndSettle(5);
    listener.SetThreadCommand(&host, kHostMessage);  // the running listener takes the new target
    sendAndSettle(8);
    ASSERT_TRUE(host.WaitFor(1));
    EXPECT_EQ(host.Records().size(), 1u);
    EXPECT_EQ(host.Records()[0].record->GetType(), 8);
}

// The listener answered one connection after another, each with its own time-out: a peer that
// opened a connection and sent nothing held up every later one, and a live station missed the
// pings of the others and was taken for dead.
TEST_F(CListenThreadTest, SilentPeersHoldUpNoOtherConnection) {
    listener.SetThreadCommand(&host, kHostMessage);
    Start();  // the default time-out per connection, far above a ping's
    asio::io_context io;
    auto silent = NetTest::WaitingPeers(io, port, 3);
    auto stalled = NetTest::WaitingPeers(io, port, 2, 9);

    CQORClient pinger;
    EXPECT_EQ(pinger.PingSession("127.0.0.1", port), 1);
    EXPECT_EQ(Exchange(port, Wire(Request(5, 2))), AnswerTo(5));
    ASSERT_TRUE(host.WaitFor(1));
    EXPECT_EQ(host.Records()[0].record->GetParam(), 2);
}

// Read side by side, a record is put together from whatever pieces the connection brings.
TEST_F(CListenThreadTest, RecordArrivingInPiecesIsReadWhole) {
    listener.SetThreadCommand(&host, kHostMessage);
    Start();
    CNetNotification sent = Request(9, 4, CString(std::string(300, 'r')));  // a long length form
    const long size = 70000;
    auto* buffer = new BYTE[size];
    for (long i = 0; i < size; ++i)
        buffer[i] = static_cast<BYTE>(i * 7);
    sent.SetBuffer(buffer);
    sent.SetBufSize(size);
    sent.SetStationName("Станция ввода");
    sent.SetFromPort(40000);
    const std::string bytes = Wire(sent) + "past the record";

    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(Loopback(port));
    socket.set_option(tcp::no_delay(true));
    // One byte at a time up to the buffer, then the buffer in uneven pieces.
    const size_t header = bytes.size() - size - 15;
    for (size_t at = 0, piece = 1; at < bytes.size(); at += piece) {
        piece = at < header ? 1 : std::min<size_t>(997, bytes.size() - at);
        asio::write(socket, asio::buffer(bytes.data() + at, piece));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::string answer;
    boost::system::error_code ec;
    asio::read(socket, asio::dynamic_buffer(answer), ec);
    EXPECT_EQ(answer, AnswerTo(9));
    ASSERT_TRUE(host.WaitFor(1));
    EXPECT_EQ(*host.Records()[0].record, sent);
    EXPECT_EQ(host.Records()[0].record->GetStationName(), "Станция ввода");
    EXPECT_EQ(host.Records()[0].record->GetFromPort(), 40000);
}

// A record is framed by the length form of each text, as the record reads it: the one-, three-
// and seven-byte narrow forms, and the wide form, whose length counts UTF-16 characters.
TEST_F(CListenThreadTest, EveryTextLengthFormIsFramedAsTheRecordReadsIt) {
    listener.SetThreadCommand(&host, kHostMessage);
    Start();
    const std::string x254(254, 'x'), x300(300, 'x'), y70000(70000, 'y');
    std::string wide300;
    for (char c : x300)
        wide300 += std::string{c, '\0'};
    // clang-format off
    const struct { const char* what; std::string remark; CString expected; } cases[] = {
        {"one byte",          "\xFE" + x254,                                           x254},
        {"three bytes",       "\xFF\x2C\x01" + x300,                                   x300},
        {"seven bytes",       std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7) + y70000, y70000},
        {"wide, one byte",    std::string("\xFF\xFE\xFF\x02\x14\x04\x30\x04", 8),      "Да"},
        {"wide, three bytes", "\xFF\xFE\xFF\xFF\x2C\x01" + wide300,                    x300},
    };
    // clang-format on
    // Type 5, parameter 0, the remark, a buffer of 3 bytes, station 0, three empty texts, port 0.
    const std::string head("\x05\0\0\0\0\0\0\0", 8);
    const std::string tail = std::string("\x03\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 15) + "abc";
    for (const auto& c : cases)
        EXPECT_EQ(Exchange(port, head + c.remark + tail), AnswerTo(5)) << c.what;
    ASSERT_TRUE(host.WaitFor(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CNetNotification& record = *host.Records()[i].record;
        EXPECT_EQ(record.GetRemark(), cases[i].expected) << cases[i].what;
        ASSERT_EQ(record.GetBufSize(), 3) << cases[i].what;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.GetBuffer()), 3), "abc");
    }
}

// A connection past the bound was closed at once, so peers that held every place shut a live
// station out of its pings. Each of these peers has sent a few bytes: the one whose last byte
// came longest ago makes room.
TEST_F(CListenThreadTest, FullPlacesClosedTheNewConnectionNotTheLongestWaiting) {
    // A time-out far beyond the test: no connection ends on its own.
    listener.SetLimits(16 * 1024 * 1024, 120000);
    Start();
    asio::io_context io;
    auto stalled = NetTest::WaitingPeers(io, port, CListenThread::kMaxConnections, 9);

    CQORClient pinger;
    EXPECT_EQ(pinger.PingSession("127.0.0.1", port), 1);
    EXPECT_TRUE(NetTest::ClosedByListener(stalled[0]));
    EXPECT_TRUE(NetTest::StillWaiting(stalled[1]));
    EXPECT_TRUE(NetTest::StillWaiting(stalled.back()));
}

// A new connection past the bound closed the connection that had waited longest, whether or
// not its peer had sent anything: a station sending a large record slowly was cut off by peers
// that connected after it and said nothing, or a few bytes, and then nothing.
TEST_F(CListenThreadTest, SlowSenderWasClosedForPeersThatSentLess) {
    listener.SetThreadCommand(&host, kHostMessage);
    listener.SetLimits(16 * 1024 * 1024, 120000);  // nobody is closed by a record time-out
    Start();
    const size_t kRecordBytes = 4 * 1024 * 1024;
    const size_t kPieceBytes = 64 * 1024;
    const int kPeers = 40;  // more than the places
    // clang-format off
    const struct { const char* what; size_t firstBytes; } cases[] = {
        {"silent peers",                        0},
        {"peers stalled after a partial header", 9},
    };
    // clang-format on
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        asio::io_context io;
        NetTest::RecordPeers sender(io, port, 1, kRecordBytes);
        std::vector<tcp::socket> others;
        // A piece of the record between one peer and the next, so the sender is always the one
        // that sent last.
        for (int k = 0; k < kPeers; ++k) {
            ASSERT_TRUE(sender.Send(kPieceBytes)) << k;
            auto next = NetTest::WaitingPeers(io, port, 1, cases[i].firstBytes);
            others.push_back(std::move(next[0]));
        }
        while (!sender.Done() && sender.Send(kPieceBytes)) {
        }
        EXPECT_EQ(sender.Answers()[0], AnswerTo(5));
        ASSERT_TRUE(host.WaitFor(i + 1));
        const CNetNotification& record = *host.Records()[i].record;
        EXPECT_EQ(record.GetType(), 5);
        EXPECT_EQ(record.GetBufSize(), static_cast<long>(kRecordBytes));
    }
}

// A full set of places closed the peer whose last byte came longest ago: a station sending a large
// record piece by piece was cut off whenever peers that each sent a few bytes and stopped came
// within one of its pauses, and a ping accepted but not yet read went before any of them. The
// sender keeps its own pace while the peers come in a burst or as a steady flood.
TEST_F(CListenThreadTest, PeersThatSentLessCutASenderWithinItsPauseAndTookPings) {
    listener.SetThreadCommand(&host, kHostMessage);
    listener.SetLimits(16 * 1024 * 1024, 120000);  // nobody is closed by a record time-out
    Start();
    const size_t kRecordBytes = 1024 * 1024;
    const size_t kPieceBytes = 64 * 1024;
    const auto kPause = std::chrono::milliseconds(100);
    using ms = std::chrono::milliseconds;
    // A burst at once comes from a few threads. When the listener's queue of pending connections
    // was short it held back one thread's, and the client's pings, which give up after three
    // seconds, could miss the system's retry: here that row pings raw (the flood table below
    // pings through the client in bursts too).
    // clang-format off
    const struct { const char* what; int threads; ms gap; int peers; bool clientPings; } cases[] = {
        {"40 peers at once",    4, ms(0), 10, false},
        {"40 peers 1 ms apart", 1, ms(1), 40, true},
        {"40 peers 2 ms apart", 1, ms(2), 40, true},
        {"40 peers 5 ms apart", 1, ms(5), 40, true},
        {"a steady flood",      2, ms(2), 0,  true},
    };
    // clang-format on
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        std::atomic<int> pieces{0};
        std::atomic<bool> sent{false};
        std::string answer;
        std::thread sender([&] {
            asio::io_context io;
            NetTest::RecordPeers peer(io, port, 1, kRecordBytes);
            while (!peer.Done() && peer.Send(kPieceBytes)) {
                ++pieces;
                std::this_thread::sleep_for(kPause);
            }
            answer = peer.Answers()[0];
            sent = true;
        });
        // The peers start coming as the sender starts a pause.
        while (pieces < 2 && !sent)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        NetTest::StalledFlood flood(port, c.threads, c.gap, c.peers);
        // Pings all the while the sender sends, a few through the client as a station pings, with
        // room between them for the peers to come.
        CQORClient pinger;
        int pings = 0, lost = 0;
        while (!sent) {
            ++pings;
            const bool answered = c.clientPings && pings % 10 == 0
                                      ? pinger.PingSession("127.0.0.1", port) == 1
                                      : RawPinged(port);
            lost += answered ? 0 : 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        sender.join();
        const int flooding = flood.Connected();
        flood.Stop();
        EXPECT_EQ(answer, AnswerTo(5)) << flooding << " peers came";
        EXPECT_EQ(lost, 0) << pings << " pings, " << flooding << " peers came";
        ASSERT_TRUE(host.WaitFor(i + 1));
        EXPECT_EQ(host.Records()[i].record->GetBufSize(), static_cast<long>(kRecordBytes));
    }
}

// A full set of places counted a fresh connection nothing had been read from as the smallest
// whole record: peers that had each sent a few bytes more than a ping and stopped closed a ping
// whose bytes had not come in yet when one more peer came.
TEST_F(CListenThreadTest, PingNotYetReadWasClosedForPeersThatSentMoreThanAPing) {
    listener.SetLimits(16 * 1024 * 1024, 120000);  // nobody is closed by a record time-out
    Start();
    const std::string ping = Wire(Request(CNetNotification::kPing));
    // clang-format off
    const struct { const char* what; size_t firstBytes; } cases[] = {
        {"peers stalled after a partial header",      9},
        {"peers that sent one byte more than a ping", 25},
        {"peers stalled within a long remark",        4000},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asio::io_context io;
        auto stalled =
            NetTest::WaitingPeers(io, port, CListenThread::kMaxConnections, c.firstBytes);
        // Long enough for the peers to be judged by what they have sent.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(2 * QorNet::Internal::CAnswerPlaces::kFreshMilliseconds));
        tcp::socket pinger(io);
        NetTest::ConnectPeer(pinger, port);
        auto next = NetTest::WaitingPeers(io, port, 1);  // comes before the ping's bytes
        asio::write(pinger, asio::buffer(ping));
        EXPECT_EQ(NetTest::ReadUntilClosed(pinger), AnswerTo(CNetNotification::kPing));
        EXPECT_TRUE(NetTest::StillWaiting(next[0]));
    }
}

// A ping whose bytes came in the same moment as those of peers that had each sent a byte more than
// a ping and stopped was closed for them: it was counted as the smallest whole record until its
// bytes, already taken from the system, were looked at, and a peer placed after it took its place.
// The listen thread is held on a message box while they all connect and send, so that it finds
// their bytes together.
TEST_F(CListenThreadTest, PingReadWithOthersWasClosedForPeersThatSentMoreThanAPing) {
    listener.SetLimits(16 * 1024 * 1024, 120000);  // nobody is closed by a record time-out
    Start();
    const std::string stall = NetTest::RecordStart(25);
    asio::io_context io;
    std::vector<tcp::socket> stalled;
    for (int i = 0; i < CListenThread::kMaxConnections; ++i) {
        stalled.emplace_back(io);
        NetTest::ConnectPeer(stalled.back(), port, NetTest::HostAddress(i));
        asio::write(stalled.back(), asio::buffer(stall));
    }
    // Long enough for them to be judged by what they have sent.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(2 * QorNet::Internal::CAnswerPlaces::kFreshMilliseconds));
    HeldBoxes held;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        tcp::socket pinger(io);
        NetTest::ConnectPeer(pinger, port, "127.0.0.9");
        std::vector<tcp::socket> more;
        for (unsigned k = 0; k < 3; ++k) {
            more.emplace_back(io);
            NetTest::ConnectPeer(more.back(), port, NetTest::HostAddress(1000 + round * 3 + k));
        }
        // Once they wait for their first bytes, the listen thread is held while they all send.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.Hold();
        EXPECT_EQ(Exchange(port, Wire(Request(CNetNotification::kMessage, 0, "x"))),
                  AnswerTo(CNetNotification::kMessage));
        ASSERT_TRUE(held.WaitHeld());
        asio::write(pinger, asio::buffer(Wire(Request(CNetNotification::kPing))));
        for (tcp::socket& peer : more)
            asio::write(peer, asio::buffer(stall));
        held.Release();
        EXPECT_EQ(NetTest::ReadUntilClosed(pinger), AnswerTo(CNetNotification::kPing));
        for (tcp::socket& peer : more)
            stalled.push_back(std::move(peer));
    }
}

// A record read whole kept its place until its answer went out on a later turn of the listen
// thread: pings whose bytes came in the same moment, more of them than there are places (or than
// their host's share while others held the places), found every place taken by a ping already
// answered and were closed unanswered. The listen thread is held on a message box while they all
// send, so that it finds their bytes together.
TEST_F(CListenThreadTest, AnsweredPingsHeldTheirPlacesAndShutOutPingsThatCameWithThem) {
    listener.SetLimits(16 * 1024 * 1024, 120000);  // nobody is closed by a record time-out
    Start();
    const std::string stall = NetTest::RecordStart(25);
    const std::string ping = Wire(Request(CNetNotification::kPing));
    const int kMany = CListenThread::kMaxConnections + 8;
    const int kPastShare = CListenThread::kMaxConnections / 4 + 4;
    HeldBoxes held;
    // clang-format off
    const struct { const char* what; bool placesTaken; int pingers; bool oneHost; } cases[] = {
        {"more pings than places, from as many hosts",          false, kMany,      false},
        {"places held by stallers, pings from as many hosts",   true,  kMany,      false},
        {"places held by stallers, pings past one host's share", true, kPastShare, true},
    };
    // clang-format on
    unsigned nextHost = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asio::io_context io;
        std::vector<tcp::socket> stalled;
        if (c.placesTaken) {
            for (int i = 0; i < CListenThread::kMaxConnections; ++i) {
                stalled.emplace_back(io);
                NetTest::ConnectPeer(stalled.back(), port, NetTest::HostAddress(nextHost++));
                asio::write(stalled.back(), asio::buffer(stall));
            }
            // Long enough for them to be judged by what they have sent.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(2 * QorNet::Internal::CAnswerPlaces::kFreshMilliseconds));
        }
        std::vector<tcp::socket> pingers;
        for (int i = 0; i < c.pingers; ++i) {
            pingers.emplace_back(io);
            NetTest::ConnectPeer(pingers.back(), port,
                                 c.oneHost ? "127.0.0.9" : NetTest::HostAddress(nextHost++));
        }
        // Once they wait for their first bytes, the listen thread is held while they all send.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.Hold();
        EXPECT_EQ(Exchange(port, Wire(Request(CNetNotification::kMessage, 0, "x"))),
                  AnswerTo(CNetNotification::kMessage));
        ASSERT_TRUE(held.WaitHeld());
        for (tcp::socket& pinger : pingers)
            asio::write(pinger, asio::buffer(ping));
        held.Release();
        int answered = 0;
        for (tcp::socket& pinger : pingers)
            answered += NetTest::ReadUntilClosed(pinger) == AnswerTo(CNetNotification::kPing);
        EXPECT_EQ(answered, c.pingers);
    }
}

// Beside the ping above: silent peers coming fast, however long each may be taken for a ping on
// its way, do not close a sender that has sent less than a first read.
TEST_F(CListenThreadTest, SlowSenderOutlastsSilentPeersComingFast) {
    listener.SetThreadCommand(&host, kHostMessage);
    listener.SetLimits(16 * 1024 * 1024, 120000);  // nobody is closed by a record time-out
    Start();
    std::string answer;
    std::thread sender([&] {
        asio::io_context io;
        NetTest::RecordPeers peer(io, port, 1, 100 * 1024);
        while (!peer.Done() && peer.Send(8 * 1024))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        answer = peer.Answers()[0];
    });
    // Once the sender is past the moment a connection is not judged in.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(2 * QorNet::Internal::CAnswerPlaces::kFreshMilliseconds));
    {
        NetTest::StalledFlood flood(port, 2, std::chrono::milliseconds(2), 0, 0);
        sender.join();
    }
    EXPECT_EQ(answer, AnswerTo(5));
    ASSERT_TRUE(host.WaitFor(1));
    EXPECT_EQ(host.Records()[0].record->GetBufSize(), 100 * 1024);
}

// One host's peers, each stalled after a few bytes, closed another host's connection that had
// sent fewer: a host's flood displaces only its own connections once it holds its share.
TEST_F(CListenThreadTest, OneHostsStallersClosedAnotherHostsConnection) {
    listener.SetLimits(16 * 1024 * 1024, 120000);  // nobody is closed by a record time-out
    Start();
    asio::io_context io;
    auto stalled = NetTest::WaitingPeers(io, port, CListenThread::kMaxConnections, 9, "127.0.0.2");
    auto other = NetTest::WaitingPeers(io, port, 1, 1, "127.0.0.3");
    // Long enough for the other host's connection to be judged by what it has sent.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(2 * QorNet::Internal::CAnswerPlaces::kFreshMilliseconds));
    auto more = NetTest::WaitingPeers(io, port, CListenThread::kMaxConnections, 9, "127.0.0.2");
    EXPECT_TRUE(RawPinged(port, "127.0.0.4"));
    EXPECT_TRUE(NetTest::StillWaiting(other[0]));
    EXPECT_TRUE(NetTest::StillWaiting(more.back()));
}

// A peer of another host whose first bytes were slow to come was closed by one host's silent
// peers coming after it: in the room where peers wait for their first bytes too, a host's flood
// displaces only its own once it holds its share.
TEST_F(CListenThreadTest, OneHostsSilentPeersClosedAnotherHostsPeerBeforeItsBytes) {
    listener.SetLimits(16 * 1024 * 1024, 120000);
    Start();
    asio::io_context io;
    tcp::socket slow(io);
    NetTest::ConnectPeer(slow, port, "127.0.0.3");
    // More than the room holds, well within the time a peer is given for its first bytes.
    auto silent = NetTest::WaitingPeers(io, port, CListenThread::kMaxWaiting + 20, 0, "127.0.0.2");
    asio::write(slow, asio::buffer(Wire(Request(CNetNotification::kPing))));
    EXPECT_EQ(NetTest::ReadUntilClosed(slow), AnswerTo(CNetNotification::kPing));
    EXPECT_TRUE(NetTest::ClosedByListener(silent[0]));
    EXPECT_TRUE(NetTest::StillWaiting(silent.back()));
}

// A peer that connected and said nothing held its place until the record time-out.
TEST_F(CListenThreadTest, SilentPeerHeldItsPlaceForTheWholeRecordTimeOut) {
    listener.SetLimits(16 * 1024 * 1024, 120000);
    Start();
    asio::io_context io;
    auto silent = NetTest::WaitingPeers(io, port, 1);
    auto started = NetTest::WaitingPeers(io, port, 1, 1);
    EXPECT_TRUE(NetTest::ClosedByListener(silent[0]));
    EXPECT_TRUE(NetTest::StillWaiting(started[0]));
}

// Peers that each sent most of a large record and stopped pushed the listener's memory towards
// their number times the record limit.
TEST_F(CListenThreadTest, TricklingPeersTookTheListenersMemory) {
    listener.SetLimits(16 * 1024 * 1024, 120000);  // the peers hold what they got to the end
    Start();
    asio::io_context io;
    // Together they send far more than may be held.
    NetTest::RecordPeers trickling(io, port, CListenThread::kMaxConnections, 15 * 1024 * 1024,
                                   NetTest::RecordPeers::lastByteHeldBack);
    CQORClient pinger;
    size_t held = 0;
    for (int round = 1; round <= 48 && trickling.Send(64 * 1024); ++round) {
        held = std::max(held, listener.GetHeldBytes());
        if (round % 16 == 0) {
            EXPECT_EQ(pinger.PingSession("127.0.0.1", port), 1) << round;
        }
    }
    // The listener reads on after the peers have sent: watched until it holds still a while.
    for (size_t last = 0, still = 0, look = 0; still < 50 && look < 1000; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const size_t now = listener.GetHeldBytes();
        still = now == last ? still + 1 : 0;
        last = now;
        held = std::max(held, now);
    }
    EXPECT_LE(held, CListenThread::kMaxHeldBytes);
    EXPECT_EQ(pinger.PingSession("127.0.0.1", port), 1);
}

// The bound counted the room a connection asked for, while its buffer doubled, the old buffer
// lived on while it was copied into the new one and the record was loaded from a copy beside it:
// records at the limit side by side took about twice the memory the bound allows. Measured as
// the process grows, not by the listener's own count.
TEST_F(CListenThreadTest, RecordsAtTheLimitTookTwiceTheMemoryBound) {
    const size_t kLimit = 16 * 1024 * 1024;
    const int kRecords = 3;  // as many as the bound has room for
    // A sanitizer marks every byte freed in memory of its own, an eighth as large.
    const long kMostGrowthMiB = static_cast<long>(CListenThread::kMaxHeldBytes * 9 / 8 >> 20);
    const QorTest::ChildRun run = QorTest::RunInChild(
        [&] {
            const long startKiB = QorTest::ProcStatusKiB("VmRSS");
            CListenThread child;  // without a host: each record is freed once answered
            if (const std::string failed = StartAndPing(child, kLimit); !failed.empty())
                return failed;
            // What the thread and its first connection take is no part of the records'.
            const long setUpKiB = QorTest::ProcStatusKiB("VmRSS") - startKiB;
            asio::io_context io;
            NetTest::RecordPeers peers(io, child.GetPort(), kRecords, kLimit - 4096);
            while (!peers.Done() && peers.Send(256 * 1024)) {
            }
            int answered = 0;
            for (const std::string& answer : peers.Answers())
                answered += answer == AnswerTo(5) ? 1 : 0;
            return std::to_string(setUpKiB) + " answered " + std::to_string(answered);
        },
        1024);
    ASSERT_TRUE(run.finished);
    const size_t blank = run.text.find(' ');
    ASSERT_NE(blank, std::string::npos) << run.text;
    EXPECT_EQ(run.text.substr(blank + 1), "answered " + std::to_string(kRecords));
    EXPECT_LT(run.peakGrowthMiB - std::stol(run.text.substr(0, blank)) / 1024, kMostGrowthMiB);
}

// A threshold for trimming the heap set in the station's environment was overridden by the
// listener's own as it started: a station told to keep its freed heap gave it back. Only a
// threshold for mapping set there was left alone.
TEST_F(CListenThreadTest, ListenerOverrodeTheTrimThresholdSetInTheEnvironment) {
#ifdef QOR_TEST_SANITIZED
    GTEST_SKIP() << "a sanitizer's allocator stands in for the C library's";
#endif
    // clang-format off
    const struct { const char* what; const char* variable; } cases[] = {
        {"as a variable of its own", "MALLOC_TRIM_THRESHOLD_=1073741824"},
        {"as a tunable",             "GLIBC_TUNABLES=glibc.malloc.trim_threshold=1073741824"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SpawnedSays({std::string(kTrimVariable) + "=1", c.variable}), "kept\n");
    }
}

// Records that were gone left their memory with the process: once the C library had freed a few
// large blocks it raised its threshold for mapping, and later record buffers, and the bytes of
// long texts still being received, came from its heap, which kept them; so did the long remark of
// a whole record, loaded into a string of its own. Round after round peers each send most of a
// large record, or a whole one with a long remark, and leave, a few side by side, in sizes that
// differ; the process grows no more than the listener's bound and falls back after each round.
TEST_F(CListenThreadTest, RecordsOfPeersThatLeftStayedWithTheProcess) {
    const size_t kLimit = 16 * 1024 * 1024;
    const int kRounds = 3;
    const int kPeersInARound = 100;
    const size_t kSideBySide = 4;  // well within the bound together
    // A sanitizer's shadow adds an eighth; its quarantine of freed blocks counts in the peak.
    const long kMostGrowthMiB = static_cast<long>(CListenThread::kMaxHeldBytes * 9 / 8 >> 20);
    // With the records gone, what stays is far less than one record (what a sanitizer keeps for
    // itself left out).
    const long kMostKeptMiB = static_cast<long>(CListenThread::kMaxHeldBytes / 8 >> 20);
    // clang-format off
    const struct { const char* what; NetTest::RecordPeers::Ending ending; } cases[] = {
        {"peers that stop short of a buffer's end", NetTest::RecordPeers::lastByteHeldBack},
        {"peers that stop short of a remark's end", NetTest::RecordPeers::withinRemark},
        {"whole records with long remarks",         NetTest::RecordPeers::wholeRemark},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QorTest::ChildRun run = QorTest::RunInChild(
            [&] {
                const long startKiB = QorTest::ProcStatusKiB("VmRSS");
                CListenThread child;
                if (const std::string failed = StartAndPing(child, kLimit); !failed.empty())
                    return failed;
                const long setUpKiB = QorTest::ProcStatusKiB("VmRSS") - startKiB;
                const long keptFromKiB = QorTest::ResidentKiB();
                std::string kept;
                int answered = 0;
                for (int round = 0; round < kRounds; ++round) {
                    asio::io_context io;
                    std::vector<std::unique_ptr<NetTest::RecordPeers>> peers;
                    for (int came = 0; came < kPeersInARound || !peers.empty();) {
                        for (; peers.size() < kSideBySide && came < kPeersInARound; ++came) {
                            const size_t bytes = (1 + came * 7 % 12) << 20;  // 1 to 12 MiB
                            peers.push_back(std::make_unique<NetTest::RecordPeers>(
                                io, child.GetPort(), 1, bytes, c.ending));
                        }
                        // A peer that has sent all it sends leaves, with its answer if its record
                        // is whole.
                        for (size_t i = peers.size(); i-- > 0;)
                            if (!peers[i]->Send(256 * 1024) || peers[i]->Done()) {
                                if (c.ending == NetTest::RecordPeers::wholeRemark)
                                    answered += peers[i]->Answers()[0] == AnswerTo(5) ? 1 : 0;
                                peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(i));
                                // A whole record's remark is freed to the allocator.
                                QorTest::EmptyQuarantine();
                            }
                    }
                    for (int look = 0; look < 2000 && child.GetHeldBytes() > 0; ++look)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    // A record is handed on, and here freed, just after its connection closes:
                    // once a ping after it is answered, the last one is gone.
                    if (!RawPinged(child.GetPort()))
                        return std::string("no answer to a ping");
                    kept += " " + std::to_string((QorTest::ResidentKiB() - keptFromKiB) / 1024);
                }
                return std::to_string(setUpKiB) + " " + std::to_string(answered) + kept;
            },
            1024);
        ASSERT_TRUE(run.finished);
        std::printf("%s: set up %s\n", c.what, run.text.c_str());  // KiB, answered, MiB kept
        std::istringstream figures(run.text);
        long setUpKiB = 0;
        int answered = 0;
        ASSERT_TRUE(figures >> setUpKiB >> answered) << run.text;
        EXPECT_EQ(answered,
                  c.ending == NetTest::RecordPeers::wholeRemark ? kRounds * kPeersInARound : 0)
            << run.text;
        EXPECT_LT(run.peakGrowthMiB - setUpKiB / 1024, kMostGrowthMiB) << run.text;
        int rounds = 0;
        for (long keptMiB = 0; figures >> keptMiB; ++rounds)
            EXPECT_LT(keptMiB, kMostKeptMiB) << "after round " << rounds + 1 << ":" << run.text;
        EXPECT_EQ(rounds, kRounds) << run.text;
    }
}

// The floods the places have been tried with, as one table, each run first with every peer from
// an address of its own and then with all from one. A burst of silent peers more than the places
// within a moment counted each of them as a ping on its way and closed a sender that had sent
// less than a first read. In every row four senders are on their way when the flood comes, at
// 32 KiB and at 1 MiB, one sending on and one paused three seconds, and pings go raw and through
// the client all the while: every record and every ping is answered.
class CListenThreadFloodTable : public CListenThreadTest {};

TEST_F(CListenThreadFloodTable, BurstOfSilentPeersClosedASenderThatHadSentLittle) {
    listener.SetThreadCommand(&host, kHostMessage);
    listener.SetLimits(16 * 1024 * 1024, 120000);  // nobody is closed by a record time-out
    Start();
    using us = std::chrono::microseconds;
    // clang-format off
    const struct { const char* what; int threads; us gap; int peers; size_t firstBytes; } floods[] = {
        {"40 silent peers at once from 4 threads", 4, us(0),    10, 0},
        {"80 silent peers at once from 8 threads", 8, us(0),    10, 0},
        {"silent peers, 700 a second",             2, us(2857), 0,  0},
        {"9-byte stallers back to back",           1, us(0),    0,  9},
        {"9-byte stallers 1 ms apart",             1, us(1000), 0,  9},
        {"9-byte stallers 2 ms apart",             1, us(2000), 0,  9},
        {"9-byte stallers 5 ms apart",             1, us(5000), 0,  9},
        {"24-byte stallers back to back",          1, us(0),    0,  24},
        {"24-byte stallers 2 ms apart",            1, us(2000), 0,  24},
        {"1-byte stallers from 4 threads",         4, us(0),    0,  1},
    };
    const struct { size_t sentBefore; bool paused; } senders[] = {
        {32 * 1024,   false},
        {32 * 1024,   true},
        {1024 * 1024, false},
        {1024 * 1024, true},
    };
    // clang-format on
    const size_t kRestBytes = 160 * 1024;  // sent in 8 KiB pieces 100 ms apart, or after the pause
    const auto kPause = std::chrono::seconds(3);
    size_t records = 0;
    for (const bool eachFromItsOwn : {true, false}) {
        for (const auto& flood : floods) {
            SCOPED_TRACE(std::string(flood.what) +
                         (eachFromItsOwn ? ", each peer from its own address" : ", all from one"));
            std::atomic<int> ready{0};
            std::atomic<bool> flooding{false};
            std::atomic<int> finished{0};
            std::vector<std::string> answers(std::size(senders));
            std::vector<std::thread> sending;
            for (size_t i = 0; i < std::size(senders); ++i)
                sending.emplace_back([&, i] {
                    const auto& sender = senders[i];
                    asio::io_context io;
                    const std::string from =
                        eachFromItsOwn ? "127.0.0." + std::to_string(2 + i) : std::string();
                    NetTest::RecordPeers peer(io, port, 1, sender.sentBefore + kRestBytes,
                                              NetTest::RecordPeers::wholeRecord, from);
                    peer.Send(sender.sentBefore - 1024);  // the first 1024 came with the connection
                    ++ready;
                    while (!flooding)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    if (sender.paused)
                        std::this_thread::sleep_for(kPause);
                    while (!peer.Done() && peer.Send(sender.paused ? 64 * 1024 : 8 * 1024))
                        if (!sender.paused)
                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    answers[i] = peer.Answers()[0];
                    ++finished;
                });
            while (ready < static_cast<int>(std::size(senders)))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            NetTest::StalledFlood peers(port, flood.threads, flood.gap, flood.peers,
                                        flood.firstBytes, eachFromItsOwn);
            flooding = true;
            CQORClient pinger;
            int pings = 0, lost = 0;
            while (finished < static_cast<int>(std::size(senders))) {
                ++pings;
                const bool answered = pings % 10 == 0
                                          ? pinger.PingSession("127.0.0.1", port) == 1
                                          : RawPinged(port, eachFromItsOwn ? "127.0.0.9" : "");
                lost += answered ? 0 : 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (std::thread& thread : sending)
                thread.join();
            const int came = peers.Connected();
            peers.Stop();
            for (size_t i = 0; i < std::size(senders); ++i)
                EXPECT_EQ(answers[i], AnswerTo(5))
                    << "sender " << i << "; " << came << " peers came, " << pings << " pings";
            EXPECT_EQ(lost, 0) << pings << " pings, " << came << " peers came";
            int cut = 0;
            for (const std::string& answer : answers)
                cut += answer == AnswerTo(5) ? 0 : 1;
            std::printf(
                "%-40s %-6s senders cut %d of %zu, pings answered %d of %d, %d peers came\n",
                flood.what, eachFromItsOwn ? "hosts" : "one", cut, std::size(senders), pings - lost,
                pings, came);
            // The rows go on after a fault, so that each tells its own.
            records += std::size(senders) - static_cast<size_t>(cut);
            EXPECT_TRUE(host.WaitFor(records));
        }
    }
    // Each record whole: as many of each sender's size as rows, for each kind of sender.
    const size_t rows = 2 * std::size(floods);
    ASSERT_TRUE(host.WaitFor(rows * std::size(senders)));
    std::map<long, size_t> sizes;
    for (const HostQueue::Posted& posted : host.Records())
        ++sizes[posted.record->GetBufSize()];
    for (const auto& sender : senders)
        EXPECT_EQ(sizes[static_cast<long>(sender.sentBefore + kRestBytes)], rows * 2);
}

// Peers that took every handle the process may open made accepting fail, and the listener took
// that for good and stopped listening: once the handles were free again, no station reached it.
TEST_F(CListenThreadTest, RunningOutOfHandlesStoppedTheListener) {
    const QorTest::ChildRun run = QorTest::RunInChild(
        [&] {
            CListenThread child;
            if (const std::string failed = StartAndPing(child, 1024 * 1024); !failed.empty())
                return failed;
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            const rlim_t open = static_cast<rlim_t>(
                std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                              std::filesystem::directory_iterator()));
            rlimit low = limit;
            low.rlim_cur = open + 16;
            setrlimit(RLIMIT_NOFILE, &low);
            {
                // Each peer takes a handle here and, once accepted, one in the listener; the
                // last ones wait in the listener's queue for a handle that does not come.
                asio::io_context io;
                std::vector<tcp::socket> peers;
                for (int i = 0; i < 16; ++i) {
                    tcp::socket peer(io);
                    boost::system::error_code ec;
                    peer.connect(Loopback(child.GetPort()), ec);
                    if (ec)
                        break;
                    peers.push_back(std::move(peer));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            setrlimit(RLIMIT_NOFILE, &limit);
            return std::string(RawPinged(child.GetPort()) ? "answered" : "not answered");
        },
        1024);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.text, "answered");
}

TEST_F(CListenThreadTest, StopEndsTheThreadEvenWhileAPeerStalls) {
    Start();
    asio::io_context io;
    tcp::socket stalled(io);
    stalled.connect(Loopback(port));
    asio::write(stalled, asio::buffer(std::string("\x05\0", 2)));
    listener.Stop();  // the default time-out is far away: Stop must not wait for it
    EXPECT_FALSE(listener.IsListening());
    EXPECT_EQ(listener.GetPort(), 0);
    listener.Stop();

    // The same object listens again after a stop.
    Start();
    EXPECT_EQ(Exchange(port, Wire(Request(1))), AnswerTo(1));
}

// A record whose answer had gone out waited for the listen thread's next turn to be handed on;
// a stop in between dropped it, while its sender took it as delivered. Senders go on sending
// while the listener stops, at a different moment each round.
TEST_F(CListenThreadTest, RecordAnsweredJustBeforeStopWasNotHandedOn) {
    listener.SetThreadCommand(&host, kHostMessage);
    std::atomic<long> next{0};
    std::mutex lock;
    std::vector<long> answered;
    for (int round = 0; round < 20; ++round) {
        Start();
        std::atomic<bool> sending{true};
        std::vector<std::thread> senders;
        for (int i = 0; i < 4; ++i)
            senders.emplace_back([&] {
                while (sending) {
                    asio::io_context io;
                    tcp::socket socket(io);
                    boost::system::error_code ec;
                    socket.connect(Loopback(port), ec);
                    const long param = next++;
                    if (!ec)
                        asio::write(socket, asio::buffer(Wire(Request(5, param))), ec);
                    if (ec)
                        return;
                    if (NetTest::ReadUntilClosed(socket) == AnswerTo(5)) {
                        std::lock_guard<std::mutex> guard(lock);
                        answered.push_back(param);
                    }
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 7 * round));
        listener.Stop();
        sending = false;
        for (std::thread& sender : senders)
            sender.join();
    }
    std::map<long, int> handed;
    for (const HostQueue::Posted& posted : host.Records())
        ++handed[posted.record->GetParam()];
    int lost = 0;
    for (long param : answered)
        lost += handed.count(param) == 0;
    int twice = 0;
    for (const auto& [param, count] : handed)
        twice += count > 1;
    EXPECT_EQ(lost, 0) << "of " << answered.size() << " answered";
    EXPECT_EQ(twice, 0);
    EXPECT_LE(host.Records().size(), static_cast<size_t>(next));
}

TEST_F(CListenThreadTest, BindFailureIsReportedNotHiddenBehindPortZero) {
    Start();
    CListenThread second;
    second.SetListenAddress("127.0.0.1", port);
    ASSERT_TRUE(second.Start());
    CString error;
    EXPECT_EQ(second.WaitReady(10000, &error), 0);
    EXPECT_NE(error.Find("Не удалось открыть порт"), -1) << error.GetString();
    EXPECT_EQ(second.GetPort(), 0);

    CListenThread wrongAddress;
    wrongAddress.SetListenAddress("станция", 0);
    ASSERT_TRUE(wrongAddress.Start());
    EXPECT_EQ(wrongAddress.WaitReady(10000, &error), 0);
    EXPECT_EQ(error, "Неверный адрес для приёма сообщений: станция");

    // Once the address is mended the same object starts again; a running one refuses.
    wrongAddress.SetListenAddress("127.0.0.1", 0);
    ASSERT_TRUE(wrongAddress.Start());
    EXPECT_EQ(wrongAddress.WaitReady(10000, &error), 1);
    EXPECT_FALSE(wrongAddress.Start(&error));
    EXPECT_EQ(error, "Нить ответа уже запущена!");
}

}  // namespace
}  // namespace CListenThreadTest
