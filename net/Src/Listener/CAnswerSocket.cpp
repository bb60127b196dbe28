#include "CAnswerSocket.h"

#include <memory>

#include "Socket/CSocketFile.h"

namespace QorNet::Internal {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

const int kBacklog = 5;

}  // namespace

CAnswerSocket::CAnswerSocket(asio::io_context& io) : m_io(io), m_acceptor(io) {}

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

bool CAnswerSocket::Accept(tcp::socket& connection) {
    for (;;) {
        auto outcome = std::make_shared<CSocketFile::Outcome>();
        m_acceptor.async_accept(connection, [outcome](const boost::system::error_code& ec) {
            outcome->error = ec;
            outcome->done = true;
        });
        while (!outcome->done && m_io.run_one() > 0) {
        }
        if (!outcome->done)
            return false;  // stopped
        const boost::system::error_code error = outcome->error;
        if (!error)
            return true;
        // A connection that went away while queued is no reason to stop listening.
        if (error != asio::error::connection_aborted && error != asio::error::connection_reset)
            return false;
    }
}

void CAnswerSocket::Close() {
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
}

}  // namespace QorNet::Internal
