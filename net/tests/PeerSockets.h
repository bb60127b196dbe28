#pragma once

// Peers that connect to a listener over loopback and hold their connections open.
#include <poll.h>

#include <algorithm>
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

/// Connects one of many peers. A burst of connections past the listener's short queue of
/// pending ones waits for the system's retry a second later: the listener gets a moment to take
/// each one first.
inline void ConnectPeer(tcp::socket& socket, int port) {
    socket.connect(Loopback(port));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

/// Connections that open and wait; each first sends `firstBytes` bytes of a record, if any.
inline std::vector<tcp::socket> WaitingPeers(asio::io_context& io, int port, int count,
                                             size_t firstBytes = 0) {
    CNetNotification record;
    record.SetType(5);
    record.SetRemark("x");
    const std::string bytes = Store(record).substr(0, firstBytes);
    std::vector<tcp::socket> peers;
    for (int i = 0; i < count; ++i) {
        peers.emplace_back(io);
        ConnectPeer(peers.back(), port);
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
    enum Ending { wholeRecord, lastByteHeldBack };

    RecordPeers(asio::io_context& io, int port, int count, size_t bufferBytes,
                Ending ending = wholeRecord) {
        // The fields up to the buffer, then as many zero bytes as its size says.
        CNetNotification record;
        record.SetType(5);
        record.SetBuffer(new BYTE[1]());
        record.SetBufSize(1);
        m_fields = Store(record);
        m_fields.pop_back();
        const auto size = static_cast<int32_t>(bufferBytes);
        m_fields.replace(9, 4, reinterpret_cast<const char*>(&size), 4);  // after type, param, ""
        m_toSend = m_fields.size() + bufferBytes - (ending == lastByteHeldBack ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            m_peers.emplace_back(io);
            ConnectPeer(m_peers.back(), port);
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

}  // namespace NetTest
