#pragma once

#include <functional>

#include "Socket/Asio.h"
#include "CString.h"

namespace QorNet::Internal {

/// The listening socket of the listen thread. It lives on the thread's io_context and is only
/// touched from that thread.
class CAnswerSocket {
public:
    /// Gets each accepted connection.
    using ConnectionHandler = std::function<void(boost::asio::ip::tcp::socket)>;
    /// Called when accepting failed for good.
    using FailureHandler = std::function<void()>;

    explicit CAnswerSocket(boost::asio::io_context& io);

    /// Binds to the address (empty: any IPv4 address) and port, and listens with a queue of
    /// pending connections deep enough for a burst of peers. false with the reason in `error`.
    bool Listen(const CString& address, int port, CString& error);
    /// The port the socket is bound to; 0 when it is not.
    int GetPort() const;
    /// Accepts connections one after another while the io_context runs, handing each over at
    /// once; a connection that went away while queued is passed over, and a moment without
    /// handles or memory is waited out.
    void StartAccepting(ConnectionHandler onConnection, FailureHandler onFailure);
    void Close();

private:
    void AcceptNext();

    boost::asio::io_context& m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_retry;
    ConnectionHandler m_onConnection;
    FailureHandler m_onFailure;
};

}  // namespace QorNet::Internal
