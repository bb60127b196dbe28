#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CAnswerPlaces.h"
#include "CRecordFrame.h"
#include "Socket/Asio.h"
#include "WinTypes.h"

class CNetNotification;

namespace QorNet::Internal {

/// One accepted connection of the listener: reads one record, answers it and hands it on, all
/// without blocking, so that a peer that sends slowly or not at all holds up only its own
/// connection. The whole exchange has one deadline, and the first byte a shorter one; a record
/// that is malformed, larger than the limit or than the bytes left to hold, or not complete by
/// then closes the connection without an answer. It holds a place until its record is whole.
class CAnswerConnection : public std::enable_shared_from_this<CAnswerConnection> {
public:
    /// Takes a record read and answered; called on the io_context's thread after the connection
    /// was closed.
    using RecordHandler = std::function<void(CNetNotification*)>;

    /// `places` must outlive the connection.
    CAnswerConnection(boost::asio::ip::tcp::socket socket, DWORD maxRecordBytes,
                      DWORD timeoutMilliseconds, CAnswerPlaces& places, RecordHandler onRecord);
    ~CAnswerConnection();
    CAnswerConnection(const CAnswerConnection&) = delete;
    CAnswerConnection& operator=(const CAnswerConnection&) = delete;

    /// Takes a place, arms the deadlines and starts reading; the pending operations keep the
    /// object alive.
    void Start();
    /// Ends the exchange without an answer; the place and the bytes held go back at once.
    void Close();

private:
    using Clock = std::chrono::steady_clock;

    void ArmDeadline(Clock::time_point at);
    /// More room for the record; false past its limit or when the places grant no more.
    bool Grow();
    void Read();
    void Received(const boost::system::error_code& error, size_t count);
    void Answer();
    /// Gives back the place and the bytes held.
    void Release();

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_deadline;
    Clock::time_point m_recordDeadline;
    const size_t m_maxRecordBytes;
    const DWORD m_timeoutMilliseconds;
    CAnswerPlaces& m_places;
    RecordHandler m_onRecord;
    CRecordFrame m_frame;
    std::vector<BYTE> m_received;
    // Taken from the places for m_received.
    size_t m_firstReadBytes = 0;
    size_t m_moreBytes = 0;
    bool m_heard = false;
    std::unique_ptr<CNetNotification> m_record;
    std::string m_answer;
    bool m_closed = false;
};

}  // namespace QorNet::Internal
