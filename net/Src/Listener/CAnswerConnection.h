#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "CAnswerPlaces.h"
#include "CReceivedBytes.h"
#include "CRecordBuffer.h"
#include "CRecordFrame.h"
#include "Socket/Asio.h"
#include "WinTypes.h"

class CNetNotification;

namespace QorNet::Internal {

/// One accepted connection of the listener: reads one record, answers it and hands it on, all
/// without blocking, so that a peer that sends slowly or not at all holds up only its own
/// connection. The whole exchange has one deadline, and the first byte a shorter one; a record
/// that is malformed, larger than the limit or than the bytes left to hold, or not complete by
/// then closes the connection without an answer. It waits for its first bytes in the places'
/// room, then holds a place until the record is handed on (CAnswerPlaces).
///
/// What it holds is counted in the places before it is taken: the buffer the fields come into,
/// old and new while it grows, the texts loaded from it, and the record's buffer, which is read
/// straight into the array the record keeps. That array is made at its full size once the size
/// is known, but a large one is mapped for itself and the system gives it memory only page by
/// page as bytes are read into it, so it is counted as the reads reach into it: a peer holds no
/// more than it has sent, and what it held goes back to the system when the record goes.
class CAnswerConnection : public std::enable_shared_from_this<CAnswerConnection> {
public:
    using Clock = std::chrono::steady_clock;
    /// Takes a record read and answered; called on the io_context's thread after the connection
    /// was closed.
    using RecordHandler = std::function<void(CNetNotification*)>;

    /// `places` must outlive the connection.
    CAnswerConnection(boost::asio::ip::tcp::socket socket, DWORD maxRecordBytes,
                      DWORD timeoutMilliseconds, CAnswerPlaces& places, RecordHandler onRecord);
    ~CAnswerConnection();
    CAnswerConnection(const CAnswerConnection&) = delete;
    CAnswerConnection& operator=(const CAnswerConnection&) = delete;

    /// Takes room among those that have sent nothing, arms the deadlines and waits for the first
    /// bytes, then takes a place and reads; the pending operations keep the object alive.
    void Start();
    /// Ends the exchange without an answer; the place and the bytes held go back at once.
    void Close();

    /// Whether its record is still being read (not yet whole, not closed).
    bool IsReading() const { return !m_closed && !m_whole; }
    /// When the connection was accepted, and when it got its place.
    Clock::time_point AcceptedAt() const { return m_acceptedAt; }
    Clock::time_point PlacedAt() const { return m_placedAt; }
    /// The peer's address (unspecified when the system no longer knows it).
    const boost::asio::ip::address& PeerAddress() const { return m_peer; }
    /// The bytes of its peer read so far.
    size_t ReadBytes() const { return m_readBytes; }
    /// The bytes its peer has sent that wait unread in the system.
    size_t WaitingBytes() const;

private:
    void ArmDeadline(Clock::time_point at);
    /// The first bytes have come: to a place, and reading.
    void Readable();
    /// Counts `bytes` held in all; false, with nothing changed, when the places grant no more.
    bool HoldInAll(size_t bytes);
    /// More room for the fields; false past the limit or when the places grant no more.
    bool GrowFields();
    /// Reads the next bytes; `now`: those already waiting at once, before anything else is done.
    void Read(bool now = false);
    /// Counts `count` bytes come of a read of `step`.
    void Took(size_t step, size_t count);
    void Received(const boost::system::error_code& error, size_t count);
    /// Loads the fields once they are all in and moves to reading the buffer into its array.
    bool LoadFields();
    void Complete();
    void Answer();
    /// The answer is out: the connection ends and the record is handed on.
    void Answered();
    /// Gives back the place and what is held, and lets the buffers go.
    void Release();

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_deadline;
    Clock::time_point m_recordDeadline;
    const size_t m_maxRecordBytes;
    const DWORD m_timeoutMilliseconds;
    CAnswerPlaces& m_places;
    RecordHandler m_onRecord;
    CRecordFrame m_frame;
    size_t m_held = 0;          // counted in the places
    CReceivedBytes m_received;  // the fields, and whatever came with them
    // Made once the fields are loaded; the buffer is then read into m_buffer.
    std::unique_ptr<CNetNotification> m_record;
    size_t m_loadBytes = 0;  // taken for the record's texts
    CRecordBuffer m_buffer;
    size_t m_bufferSize = 0;
    size_t m_bufferRead = 0;
    Clock::time_point m_acceptedAt;
    Clock::time_point m_placedAt;
    boost::asio::ip::address m_peer;
    size_t m_readBytes = 0;
    bool m_whole = false;
    std::string m_answer;
    bool m_closed = false;
};

}  // namespace QorNet::Internal
