#include "CAnswerSocket.h"

#include <cerrno>
#include <chrono>
#include <utility>

namespace QorNet::Internal {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// The queue a burst of peers waits in while the listener takes them: a connection dropped from
// a full queue comes again only after the system's retry, a second later, which a pinging
// station may not wait for.
const int kBacklog = 128;
// A pause before accepting again when the process is out of handles or memory for a moment.
const auto kRetryAfter = std::chrono::milliseconds(100);

bool Passing(const boost::system::error_code& error) {
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
           error == asio::error::no_memory ||
           error == boost::system::error_code(ENFILE, boost::system::system_category());
}

}  // namespace

CAnswerSocket::CAnswerSocket(asio::io_context& io) : m_io(io), m_acceptor(io), m_retry(io) {}

bool CAnswerSocket::Listen(const CString& address, int port, CString& error) {
    boost::system::error_code ec;
    asio::ip::address ip = asio::ip::address_v4::any();
    if (!address.IsEmpty()) {
        ip = asio::ip::make_address(address.GetString(), ec);
        if (ec) {
            error.Format("Неверный адрес для приёма сообщений: %s", address.GetString());
            return false;
        }
    }
    if (port < 0 || port > 65535) {
        error.Format("Неверный порт для приёма сообщений: %d", port);
        return false;
    }
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    if (!m_acceptor.open(endpoint.protocol(), ec) && !m_acceptor.bind(endpoint, ec) &&
        !m_acceptor.listen(kBacklog, ec))
        return true;
    error.Format("Не удалось открыть порт %s:%d для приёма сообщений: %s", ip.to_string().c_str(),
                 port, ec.message().c_str());
    Close();
    return false;
}

int CAnswerSocket::GetPort() const {
    boost::system::error_code ec;
    const tcp::endpoint endpoint = m_acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

void CAnswerSocket::StartAccepting(ConnectionHandler onConnection, FailureHandler onFailure) {
    m_onConnection = std::move(onConnection);
    m_onFailure = std::move(onFailure);
    AcceptNext();
}

void CAnswerSocket::AcceptNext() {
    m_acceptor.async_accept(m_io,
                            [this](const boost::system::error_code& error, tcp::socket connection) {
                                if (error == asio::error::operation_aborted)
                                    return;  // closed
                                if (Passing(error)) {
                                    m_retry.expires_after(kRetryAfter);
                                    m_retry.async_wait([this](const boost::system::error_code& e) {
                                        if (!e)
                                            AcceptNext();
                                    });
                                    return;
                                }
                                // A connection that went away while queued is no reason to stop
                                // listening.
                                if (error && error != asio::error::connection_aborted &&
                                    error != asio::error::connection_reset) {
                                    m_onFailure();
                                    return;
                                }
                                if (!error)
                                    m_onConnection(std::move(connection));
                                AcceptNext();
                            });
}

void CAnswerSocket::Close() {
    boost::system::error_code ignored;
    m_retry.cancel();
    m_acceptor.close(ignored);
}

}  // namespace QorNet::Internal
