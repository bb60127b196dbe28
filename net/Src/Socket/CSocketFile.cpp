/*
 * Adapts a borrowed TCP socket to the CFile interface by turning each read and write into an
 * asynchronous operation and pumping the borrowed io_context one handler at a time until that
 * operation reports back. Read and Write each allocate a shared Outcome, start the operation with
 * a handler that fills it, and pass it to Wait. Wait enforces the single deadline set at
 * construction, which covers the object's whole life rather than each call. Reads add to a running
 * byte count that is checked against the limit before each call. Seeking and asking for length or
 * position throw.
 */
#include "CSocketFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "CArchiveException.h"
#include "CException.h"
#include "CFileException.h"

namespace QorNet::Internal {

namespace asio = boost::asio;

CSocketFile::CSocketFile(asio::io_context& io, asio::ip::tcp::socket& socket,
                         Clock::time_point deadline, uint64_t readLimit)
    : m_io(io), m_socket(socket), m_deadline(deadline), m_readLimit(readLimit) {
    m_strFileName = "socket";
}

void CSocketFile::Wait(const Outcome& outcome) {
    while (!outcome.done) {
        // Checked before each run, so a deadline that has already passed fails without running any
        // handler. Closing the socket cancels the pending operation, whose handler may still run
        // later into the shared Outcome.
        if (m_io.stopped() || Clock::now() >= m_deadline) {
            boost::system::error_code ignored;
            m_socket.close(ignored);
            AfxThrowFileException(CFileException::hardIO, ETIMEDOUT, m_strFileName);
        }
        m_io.run_one_until(m_deadline);
    }
}

UINT CSocketFile::Read(void* buffer, UINT count) {
    if (count == 0)
        return 0;
    if (m_read >= m_readLimit)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    // Clamps the request to what remains: with a limit of 100 and 90 already read, a count of 50
    // asks for only 10 bytes.
    const uint64_t allowed = std::min<uint64_t>(count, m_readLimit - m_read);
    auto outcome = std::make_shared<Outcome>();
    m_socket.async_read_some(asio::buffer(buffer, static_cast<size_t>(allowed)),
                             [outcome](const boost::system::error_code& ec, size_t n) {
                                 outcome->error = ec;
                                 outcome->bytes = n;
                                 outcome->done = true;
                             });
    Wait(*outcome);
    // End of stream is reported as 0 rather than thrown, so the archive sees a finished peer as a
    // short read.
    if (outcome->error == asio::error::eof)
        return 0;
    if (outcome->error)
        AfxThrowFileException(CFileException::hardIO, outcome->error.value(), m_strFileName);
    // Only bytes actually received count toward the limit.
    m_read += outcome->bytes;
    return static_cast<UINT>(outcome->bytes);
}

void CSocketFile::Write(const void* buffer, UINT count) {
    auto outcome = std::make_shared<Outcome>();
    asio::async_write(m_socket, asio::buffer(buffer, count),
                      [outcome](const boost::system::error_code& ec, size_t n) {
                          outcome->error = ec;
                          outcome->bytes = n;
                          outcome->done = true;
                      });
    Wait(*outcome);
    if (outcome->error)
        AfxThrowFileException(CFileException::hardIO, outcome->error.value(), m_strFileName);
}

ULONGLONG CSocketFile::Seek(LONGLONG, UINT) {
    AfxThrowNotSupportedException();
}

ULONGLONG CSocketFile::GetLength() const {
    AfxThrowNotSupportedException();
}

ULONGLONG CSocketFile::GetPosition() const {
    AfxThrowNotSupportedException();
}

void CSocketFile::SetLength(ULONGLONG) {
    AfxThrowNotSupportedException();
}

void CSocketFile::Flush() {}

void CSocketFile::Close() {
    boost::system::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
}

void CSocketFile::Abort() {
    boost::system::error_code ignored;
    m_socket.close(ignored);
}

}  // namespace QorNet::Internal
