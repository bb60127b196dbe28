#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CRecordFrame.h"
#include "Socket/Asio.h"
#include "WinTypes.h"

class CNetNotification;

namespace QorNet::Internal {

/// One accepted connection of the listener: reads one record, answers it and hands it on, all
/// without blocking, so that a peer that sends slowly or not at all holds up only its own
/// connection. The whole exchange has one deadline; a record that is malformed, larger than
/// the limit or not complete by then closes the connection without an answer.
class CAnswerConnection : public std::enable_shared_from_this<CAnswerConnection> {
public:
    /// Takes a record read and answered; called on the io_context's thread after the connection
    /// was closed.
    using RecordHandler = std::function<void(CNetNotification*)>;

    /// `onClosed` is called once, when the connection is closed for whatever reason.
    CAnswerConnection(boost::asio::ip::tcp::socket socket, DWORD maxRecordBytes,
                      DWORD timeoutMilliseconds, RecordHandler onRecord,
                      std::function<void()> onClosed);
    ~CAnswerConnection();
    CAnswerConnection(const CAnswerConnection&) = delete;
    CAnswerConnection& operator=(const CAnswerConnection&) = delete;

    /// Arms the deadline and starts reading; the pending operations keep the object alive.
    void Start();

private:
    void Read();
    void Received(const boost::system::error_code& error, size_t count);
    void Answer();
    void Close();

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_deadline;
    const size_t m_maxRecordBytes;
    const DWORD m_timeoutMilliseconds;
    RecordHandler m_onRecord;
    std::function<void()> m_onClosed;
    CRecordFrame m_frame;
    std::vector<BYTE> m_received;
    std::unique_ptr<CNetNotification> m_record;
    std::string m_answer;
    bool m_closed = false;
};

}  // namespace QorNet::Internal
