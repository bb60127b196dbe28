#pragma once

// Peers that connect to a listener over loopback and hold their connections open, each from
// 127.0.0.1 or from an address of its own: Linux takes all of 127/8 as its own, so these stand
// for a network's hosts.
#include <netinet/in.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "CNetNotification.h"
#include "Socket/Asio.h"
#include "WireBytes.h"

namespace NetTest {

namespace asio = boost::asio;
using asio::ip::tcp;

inline tcp::endpoint Loopback(int port) {
    return tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
}

/// Opens the socket on the loopback address `from` (empty: the one the system picks, 127.0.0.1)
/// with a port chosen as it connects, so many connections from one address do not run out of
/// ports to bind.
inline void OpenFrom(tcp::socket& socket, const std::string& from) {
    if (from.empty())
        return;
    socket.open(tcp::v4());
    const int yes = 1;
    setsockopt(socket.native_handle(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    socket.bind(tcp::endpoint(asio::ip::make_address(from), 0));
}

/// Loopback addresses other than 127.0.0.1, each of the `count` peers of a flood its own (and
/// then round again): peers from as many hosts.
inline std::string HostAddress(unsigned peer) {
    peer %= 250 * 250;
    return "127.1." + std::to_string(peer / 250) + "." + std::to_string(peer % 250 + 1);
}

/// Connects one of many peers. A burst of connections past the listener's short queue of
/// pending ones waits for the system's retry a second later: the listener gets a moment to take
/// each one first.
inline void ConnectPeer(tcp::socket& socket, int port, const std::string& from = std::string()) {
    OpenFrom(socket, from);
    socket.connect(Loopback(port));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

/// Connects within `limit`, from `from` (see OpenFrom); false when the listener did not take
/// the connection by then.
inline bool ConnectWithin(asio::io_context& io, tcp::socket& socket, int port,
                          std::chrono::milliseconds limit,
                          const std::string& from = std::string()) {
    boost::system::error_code result = asio::error::would_block;
    try {
        OpenFrom(socket, from);
    } catch (const boost::system::system_error&) {
        return false;
    }
    socket.async_connect(Loopback(port),
                         [&result](const boost::system::error_code& error) { result = error; });
    io.restart();
    io.run_for(limit);
    if (result == asio::error::would_block) {
        boost::system::error_code ignored;
        socket.close(ignored);
        io.restart();
        io.run();  // the cancelled connect ends at once
        return false;
    }
    return !result;
}

/// The first `bytes` bytes of a record of type 5; its remark is long enough that they never make
/// the whole record.
inline std::string RecordStart(size_t bytes) {
    CNetNotification record;
    record.SetType(5);
    record.SetRemark(CString(std::string(std::max<size_t>(bytes, 1), 'x').c_str()));
    return Store(record).substr(0, bytes);
}

/// Connections that open and wait; each first sends `firstBytes` bytes of a record, if any.
/// All connect from `from` (see OpenFrom).
inline std::vector<tcp::socket> WaitingPeers(asio::io_context& io, int port, int count,
                                             size_t firstBytes = 0,
                                             const std::string& from = std::string()) {
    const std::string bytes = RecordStart(firstBytes);
    std::vector<tcp::socket> peers;
    for (int i = 0; i < count; ++i) {
        peers.emplace_back(io);
        ConnectPeer(peers.back(), port, from);
        if (!bytes.empty())
            asio::write(peers.back(), asio::buffer(bytes));
    }
    return peers;
}

/// Reads what the listener sends until it closes the connection; waits for that only as a guard
/// against a listener that never does.
inline std::string ReadUntilClosed(tcp::socket& socket) {
    std::string bytes;
    char piece[4096];
    for (;;) {
        pollfd watched{socket.native_handle(), POLLIN, 0};
        if (poll(&watched, 1, 20000) != 1)
            return bytes;
        boost::system::error_code ec;
        const size_t count = socket.read_some(asio::buffer(piece), ec);
        bytes.append(piece, count);
        if (ec)
            return bytes;
    }
}

/// Peers that each send a record of type 5 whose buffer holds `bufferBytes` zero bytes, piece by
/// piece, side by side; the whole record, or all of it but its last byte. The bytes are made as
/// they go out: a test that measures memory holds no copy of them.
class RecordPeers {
public:
    /// withinRemark: the zero bytes are the record's remark instead, all but its last byte sent;
    /// wholeRemark: they are its remark, and the whole record is sent.
    enum Ending { wholeRecord, lastByteHeldBack, withinRemark, wholeRemark };

    /// Each peer connects from `from` (see OpenFrom).
    RecordPeers(asio::io_context& io, int port, int count, size_t bufferBytes,
                Ending ending = wholeRecord, const std::string& from = std::string()) {
        // The fields up to the buffer, then as many zero bytes as its size says.
        CNetNotification record;
        record.SetType(5);
        record.SetBuffer(new BYTE[1]());
        record.SetBufSize(1);
        m_fields = Store(record);
        m_fields.pop_back();
        const auto size = static_cast<int32_t>(bufferBytes);
        m_fields.replace(9, 4, reinterpret_cast<const char*>(&size), 4);  // after type, param, ""
        // Type, param, then a length past 16 bits; after the remark the other fields are all
        // zero bytes too (15 of them, the buffer empty).
        if (ending == withinRemark || ending == wholeRemark)
            m_fields.replace(8, std::string::npos, "\xFF\xFF\xFF", 3)
                .append(reinterpret_cast<const char*>(&size), 4);
        m_toSend = m_fields.size() + bufferBytes;
        if (ending == wholeRemark)
            m_toSend += 15;
        else if (ending != wholeRecord)
            m_toSend -= 1;
        for (int i = 0; i < count; ++i) {
            m_peers.emplace_back(io);
            ConnectPeer(m_peers.back(), port, from);
            m_sent.push_back(0);
            Send(m_peers.size() - 1, 1024);  // the first bytes come at once, as a sender's do
        }
    }

    /// Sends the next piece on every connection the listener has not closed; false when it has
    /// closed them all.
    bool Send(size_t pieceBytes) {
        bool open = false;
        for (size_t i = 0; i < m_peers.size(); ++i)
            open = Send(i, pieceBytes) || open;
        return open;
    }
    /// Whether every open peer has sent all it is to send.
    bool Done() const {
        for (size_t i = 0; i < m_peers.size(); ++i)
            if (m_peers[i].is_open() && m_sent[i] < m_toSend)
                return false;
        return true;
    }
    /// What the listener sent each peer before it closed the connection; empty for a peer it
    /// closed while the peer was sending.
    std::vector<std::string> Answers() {
        std::vector<std::string> answers;
        for (tcp::socket& socket : m_peers)
            answers.push_back(socket.is_open() ? ReadUntilClosed(socket) : std::string());
        return answers;
    }

private:
    bool Send(size_t peer, size_t pieceBytes) {
        static const std::string zeros(64 * 1024, '\0');
        tcp::socket& socket = m_peers[peer];
        if (!socket.is_open())
            return false;
        size_t& sent = m_sent[peer];
        const size_t end = std::min(m_toSend, sent + pieceBytes);
        boost::system::error_code ec;
        while (sent < end && !ec) {
            const char* from = sent < m_fields.size() ? m_fields.data() + sent : zeros.data();
            const size_t limit = sent < m_fields.size() ? m_fields.size() - sent : zeros.size();
            sent += asio::write(socket, asio::buffer(from, std::min(limit, end - sent)), ec);
        }
        if (ec) {
            socket.close(ec);
            return false;
        }
        return true;
    }

    std::string m_fields;
    size_t m_toSend = 0;
    std::vector<tcp::socket> m_peers;
    std::vector<size_t> m_sent;
};

/// Whether the listener closed the connection without a byte; waits for that only as a guard
/// against a listener that never does.
inline bool ClosedByListener(tcp::socket& socket) {
    pollfd watched{socket.native_handle(), POLLIN, 0};
    if (poll(&watched, 1, 20000) != 1)
        return false;
    char byte;
    boost::system::error_code ec;
    socket.read_some(asio::buffer(&byte, 1), ec);
    return ec == asio::error::eof || ec == asio::error::connection_reset;
}

/// Whether the connection is open and the listener has sent nothing on it.
inline bool StillWaiting(tcp::socket& socket) {
    socket.non_blocking(true);
    char byte;
    boost::system::error_code ec;
    socket.read_some(asio::buffer(&byte, 1), ec);
    socket.non_blocking(false);
    return ec == asio::error::would_block;
}

/// Peers that come one after another from `threads` threads, `gap` apart on each, send the first
/// `firstBytes` bytes of a record and then nothing: `count` of them on each thread, or with a
/// count of 0 as many as come until Stop. Each holds its connection until the listener closes
/// it or the flood stops; a flood ends by itself after a minute or kMostPeers peers a thread.
/// With `eachFromItsOwn` every peer connects from an address of its own (HostAddress).
class StalledFlood {
public:
    static constexpr int kMostPeers = 20000;

    StalledFlood(int port, int threads, std::chrono::microseconds gap, int count,
                 size_t firstBytes = 9, bool eachFromItsOwn = false)
        : m_bytes(RecordStart(firstBytes)), m_eachFromItsOwn(eachFromItsOwn) {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this, port, gap, count] { Run(port, gap, count); });
    }
    ~StalledFlood() { Stop(); }
    StalledFlood(const StalledFlood&) = delete;
    StalledFlood& operator=(const StalledFlood&) = delete;

    /// Closes every peer and waits for the threads.
    void Stop() {
        m_stop = true;
        for (std::thread& thread : m_threads)
            if (thread.joinable())
                thread.join();
    }
    /// The peers that have connected so far.
    int Connected() const { return m_connected; }
    /// Whether every thread has connected all its peers (never, for a count of 0).
    bool AllCame() const { return m_threadsDone == static_cast<int>(m_threads.size()); }

private:
    void Run(int port, std::chrono::microseconds gap, int count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        auto next = std::chrono::steady_clock::now();
        asio::io_context io;
        std::vector<tcp::socket> held;
        const int most = count == 0 ? kMostPeers : count;
        for (int sent = 0; !m_stop && std::chrono::steady_clock::now() < end;) {
            if (sent < most) {
                tcp::socket peer(io);
                const std::string from = m_eachFromItsOwn ? HostAddress(m_nextAddress++) : "";
                if (ConnectWithin(io, peer, port, std::chrono::seconds(5), from)) {
                    boost::system::error_code ec;
                    asio::write(peer, asio::buffer(m_bytes), ec);
                    held.push_back(std::move(peer));
                    ++m_connected;
                }
                if (++sent == most)
                    ++m_threadsDone;
            }
            // Those the listener closed are let go: a long flood must not run out of handles.
            std::vector<pollfd> watched;
            for (tcp::socket& peer : held)
                watched.push_back({peer.native_handle(), POLLIN, 0});
            poll(watched.data(), watched.size(), 0);
            for (size_t i = held.size(); i-- > 0;)
                if (watched[i].revents != 0)
                    held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
            // Paced by the clock, so the time a connection takes is part of the gap; a thread that
            // fell behind goes on from now rather than making up in a burst.
            next = std::max(next + gap, std::chrono::steady_clock::now());
            if (sent < most)
                std::this_thread::sleep_until(next);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const std::string m_bytes;
    const bool m_eachFromItsOwn;
    std::atomic<unsigned> m_nextAddress{0};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connected{0};
    std::atomic<int> m_threadsDone{0};
    std::vector<std::thread> m_threads;
};

}  // namespace NetTest
