#pragma once

#include "Socket/Asio.h"
#include "CString.h"

namespace QorNet::Internal {

/// The listening socket of the listen thread. It lives on the thread's io_context and is only
/// touched from that thread; the io_context never runs out of work, so a stop ends a wait.
class CAnswerSocket {
public:
    explicit CAnswerSocket(boost::asio::io_context& io);

    /// Binds to the address (empty: any IPv4 address) and port, and listens with a backlog of
    /// 5 pending connections. false with the reason in `error`.
    bool Listen(const CString& address, int port, CString& error);
    /// The port the socket is bound to; 0 when it is not.
    int GetPort() const;
    /// Waits for the next connection; false when the io_context was stopped or accepting
    /// failed for good.
    bool Accept(boost::asio::ip::tcp::socket& connection);
    void Close();

private:
    boost::asio::io_context& m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
};

}  // namespace QorNet::Internal
