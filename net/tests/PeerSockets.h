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

/// Peers that each send a record with a buffer of `bufferBytes` piece by piece and never its last
/// byte.
class TricklingPeers {
public:
    TricklingPeers(asio::io_context& io, int port, int count, size_t bufferBytes) {
        // The fields up to the buffer, then as many zero bytes as its size says.
        CNetNotification record;
        record.SetType(5);
        record.SetBuffer(new BYTE[1]());
        record.SetBufSize(1);
        m_record = Store(record);
        m_record.pop_back();
        const auto size = static_cast<int32_t>(bufferBytes);
        m_record.replace(9, 4, reinterpret_cast<const char*>(&size), 4);  // after type, param, ""
        m_record.append(bufferBytes, '\0');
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

private:
    bool Send(size_t peer, size_t pieceBytes) {
        tcp::socket& socket = m_peers[peer];
        if (!socket.is_open())
            return false;
        const size_t piece = std::min(pieceBytes, m_record.size() - 1 - m_sent[peer]);
        boost::system::error_code ec;
        asio::write(socket, asio::buffer(m_record.data() + m_sent[peer], piece), ec);
        if (ec) {
            socket.close(ec);
            return false;
        }
        m_sent[peer] += piece;
        return true;
    }

    std::string m_record;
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
