/*
 * Runs one client exchange on a private io_context. A local Connect resolves the name and connects
 * asynchronously, driving the context one handler at a time until a deadline. Run then sends the
 * request through a CSocketFile and reads one answer record back through it. Each failure maps to
 * a Result value, and file or archive cause codes are kept for GetCause and GetOsError.
 */
#include "Exchange.h"

#include <chrono>
#include <memory>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CFileException.h"
#include "CNetNotification.h"
#include "Socket/CSocketFile.h"

namespace asio = boost::asio;

namespace QorNet::Internal {

namespace {

/// The largest answer taken: an answer is a bare record, far below this.
const uint64_t kMaxAnswerBytes = 1024 * 1024;

/// Connects within the time limit; false when no address of the name accepted in time.
bool Connect(asio::io_context& io, asio::ip::tcp::socket& socket, const CString& address, long port,
             CSocketFile::Clock::time_point deadline) {
    boost::system::error_code ec;
    asio::ip::tcp::resolver resolver(io);
    auto endpoints = resolver.resolve(address.GetString(), std::to_string(port),
                                      asio::ip::tcp::resolver::numeric_service, ec);
    if (ec)
        return false;
    // Shared with the handler, so it stays valid even if the handler runs after Connect has
    // returned.
    auto outcome = std::make_shared<CSocketFile::Outcome>();
    asio::async_connect(
        socket, endpoints,
        [outcome](const boost::system::error_code& error, const asio::ip::tcp::endpoint&) {
            outcome->error = error;
            outcome->done = true;
        });
    // run_one_until can return after any single handler, so the loop checks both the flag and the
    // deadline again.
    while (!outcome->done && CSocketFile::Clock::now() < deadline)
        io.run_one_until(deadline);
    if (!outcome->done) {
        // Closing cancels the pending connect, and the restarted context lets its aborted handler
        // run.
        socket.close(ec);
        io.restart();
        io.run_for(std::chrono::milliseconds(100));  // lets the cancelled handler finish
        return false;
    }
    return !outcome->error;
}

}  // namespace

Exchange::Result Exchange::Run(const CString& address, long port, CNetNotification* request,
                               CNetNotification* answer, DWORD timeoutMilliseconds) {
    m_cause = 0;
    m_osError = 0;
    asio::io_context io;
    // Without the guard, the run calls would return at once whenever no operation is pending, and
    // the loop would spin instead of waiting.
    auto work = asio::make_work_guard(io);
    asio::ip::tcp::socket socket(io);
    const auto limit = std::chrono::milliseconds(timeoutMilliseconds);
    if (!Connect(io, socket, address, port, CSocketFile::Clock::now() + limit))
        return notConnected;
    // With no request the exchange is only a connection check, and a successful connect counts as
    // answered.
    if (!request)
        return answered;

    // The deadline restarts after the connect, so sending and reading share one full limit, and
    // the answer is capped at kMaxAnswerBytes.
    CSocketFile file(io, socket, CSocketFile::Clock::now() + limit, kMaxAnswerBytes);
    try {
        CArchive out(&file, CArchive::store, 4096);
        request->Serialize(out);
        out.Close();
    } catch (CFileException* e) {
        m_cause = e->m_cause;
        m_osError = e->m_lOsError;
        e->Delete();
        return writeFailed;
    } catch (CException* e) {
        e->Delete();
        return writeFailed;
    }
    try {
        CArchive in(&file, CArchive::load, 4096);
        CNetNotification received;
        received.Serialize(in);
        in.Abort();
        // The answer is copied only after a whole record has loaded, so a failed read leaves it
        // unchanged.
        if (answer)
            *answer = received;
    } catch (CFileException* e) {
        m_cause = e->m_cause;
        m_osError = e->m_lOsError;
        e->Delete();
        return readFailed;
    } catch (CArchiveException* e) {
        m_cause = e->m_cause;  // the answer ended before a whole record
        e->Delete();
        return readFailed;
    } catch (CException* e) {
        e->Delete();
        return readFailed;
    }
    file.Close();
    return answered;
}

}  // namespace QorNet::Internal
