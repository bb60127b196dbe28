#pragma once

#include <chrono>
#include <cstdint>

#include "Asio.h"
#include "CFile.h"

namespace QorNet::Internal {

/// A connected socket as the file an archive reads and writes, as the framework's socket file
/// was. It runs the socket's io_context itself, so every read and write ends by the deadline
/// or when the io_context is stopped (its owner keeps it from running out of work); reading
/// stops with an archive error once the byte limit has been read. The file cannot tell its
/// length or position, so an archive reads it without either.
class CSocketFile : public CFile {
public:
    using Clock = std::chrono::steady_clock;

    CSocketFile(boost::asio::io_context& io, boost::asio::ip::tcp::socket& socket,
                Clock::time_point deadline, uint64_t readLimit);

    /// Up to `count` bytes as they arrive; 0 at the end of the stream. Throws CFileException on
    /// a time-out or a socket error, CArchiveException (badIndex) past the byte limit.
    UINT Read(void* buffer, UINT count) override;
    /// All bytes or CFileException.
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG newLength) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    /// What an operation's handler reports. Handlers hold it shared: one left behind by a
    /// stopped io_context writes into nothing of a finished caller.
    struct Outcome {
        bool done = false;
        boost::system::error_code error;
        size_t bytes = 0;
    };

private:
    /// Runs the io_context until the operation is done; at the deadline or on a stop the socket
    /// is closed and CFileException thrown.
    void Wait(const Outcome& outcome);

    boost::asio::io_context& m_io;
    boost::asio::ip::tcp::socket& m_socket;
    Clock::time_point m_deadline;
    uint64_t m_readLimit;
    uint64_t m_read = 0;
};

}  // namespace QorNet::Internal
