#include "CAnswerConnection.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "CArchive.h"
#include "CException.h"
#include "CMemFile.h"
#include "CNetNotification.h"

namespace QorNet::Internal {

namespace asio = boost::asio;

namespace {

// Bytes asked for at a time: the buffer grows with what really arrives.
const size_t kReadStep = 64 * 1024;

std::string AnswerBytes(const CNetNotification& record) {
    CNetNotification answer = record.MakeAnswer();
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        answer.Serialize(out);
        out.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    std::string bytes(reinterpret_cast<const char*>(data), length);
    free(data);
    return bytes;
}

}  // namespace

CAnswerConnection::CAnswerConnection(asio::ip::tcp::socket socket, DWORD maxRecordBytes,
                                     DWORD timeoutMilliseconds, RecordHandler onRecord,
                                     std::function<void()> onClosed)
    : m_socket(std::move(socket)),
      m_deadline(m_socket.get_executor()),
      m_maxRecordBytes(maxRecordBytes),
      m_timeoutMilliseconds(timeoutMilliseconds),
      m_onRecord(std::move(onRecord)),
      m_onClosed(std::move(onClosed)),
      m_frame(maxRecordBytes) {}

CAnswerConnection::~CAnswerConnection() {
    // Left behind by a stopped io_context: the socket and the timer close themselves.
    if (!m_closed && m_onClosed)
        m_onClosed();
}

void CAnswerConnection::Start() {
    m_deadline.expires_after(std::chrono::milliseconds(m_timeoutMilliseconds));
    m_deadline.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
        if (error != asio::error::operation_aborted)
            self->Close();
    });
    Read();
}

void CAnswerConnection::Read() {
    const size_t at = m_received.size();
    const size_t step = std::min(kReadStep, m_maxRecordBytes - at);
    if (step == 0) {
        Close();
        return;
    }
    m_received.resize(at + step);
    m_socket.async_read_some(
        asio::buffer(m_received.data() + at, step),
        [self = shared_from_this(), at](const boost::system::error_code& error, size_t count) {
            self->m_received.resize(at + count);
            self->Received(error, count);
        });
}

void CAnswerConnection::Received(const boost::system::error_code& error, size_t count) {
    if (m_closed)
        return;
    // The end of the stream before a whole record is as bad as an error.
    if (error || count == 0) {
        Close();
        return;
    }
    switch (m_frame.Next(m_received)) {
        case CRecordFrame::incomplete:
            Read();
            return;
        case CRecordFrame::malformed:
            Close();
            return;
        case CRecordFrame::complete:
            break;
    }
    m_record = std::make_unique<CNetNotification>();
    try {
        // Bytes past the record are the sender's business.
        CMemFile file(m_received.data(), static_cast<UINT>(m_frame.GetLength()));
        CArchive in(&file, CArchive::load);
        m_record->Serialize(in);
        in.Abort();
        m_answer = AnswerBytes(*m_record);
    } catch (CException* e) {
        e->Delete();
        Close();
        return;
    }
    m_received.clear();
    m_received.shrink_to_fit();
    Answer();
}

void CAnswerConnection::Answer() {
    // The sender gets its answer before the record is looked at.
    asio::async_write(m_socket, asio::buffer(m_answer),
                      [self = shared_from_this()](const boost::system::error_code& error, size_t) {
                          if (error || self->m_closed) {
                              self->Close();
                              return;
                          }
                          boost::system::error_code ignored;
                          self->m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                          self->Close();
                          self->m_onRecord(self->m_record.release());
                      });
}

void CAnswerConnection::Close() {
    if (m_closed)
        return;
    m_closed = true;
    boost::system::error_code ignored;
    m_deadline.cancel();
    m_socket.close(ignored);
    if (m_onClosed)
        m_onClosed();
}

}  // namespace QorNet::Internal
