#include "CAnswerConnection.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "CArchive.h"
#include "CException.h"
#include "CListenThread.h"
#include "CMemFile.h"
#include "CNetNotification.h"

namespace QorNet::Internal {

namespace asio = boost::asio;

namespace {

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
                                     DWORD timeoutMilliseconds, CAnswerPlaces& places,
                                     RecordHandler onRecord)
    : m_socket(std::move(socket)),
      m_deadline(m_socket.get_executor()),
      m_maxRecordBytes(maxRecordBytes),
      m_timeoutMilliseconds(timeoutMilliseconds),
      m_places(places),
      m_onRecord(std::move(onRecord)),
      m_frame(maxRecordBytes) {}

CAnswerConnection::~CAnswerConnection() {
    // Left behind by a stopped io_context: the socket and the timer close themselves.
    Release();
}

void CAnswerConnection::Start() {
    m_places.Enter(*this);
    const Clock::time_point now = Clock::now();
    m_recordDeadline = now + std::chrono::milliseconds(m_timeoutMilliseconds);
    ArmDeadline(std::min(now + std::chrono::milliseconds(CListenThread::kFirstByteMilliseconds),
                         m_recordDeadline));
    Read();
}

void CAnswerConnection::ArmDeadline(Clock::time_point at) {
    m_deadline.expires_at(at);
    m_deadline.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
        // A wait that ended just as the deadline moved on does not count.
        if (error != asio::error::operation_aborted && self->m_deadline.expiry() <= Clock::now())
            self->Close();
    });
}

bool CAnswerConnection::Grow() {
    const size_t held = m_firstReadBytes + m_moreBytes;
    if (held >= m_maxRecordBytes)
        return false;
    if (held == 0) {
        m_firstReadBytes = std::min(CAnswerPlaces::kReadBytes, m_maxRecordBytes);
        m_places.Take(m_firstReadBytes, true);
    } else {
        // Doubling keeps the copies few; what is reserved counts, not only what arrived.
        const size_t wanted = std::min(held * 2, m_maxRecordBytes);
        if (!m_places.Take(wanted - held, false))
            return false;
        m_moreBytes += wanted - held;
    }
    m_received.reserve(m_firstReadBytes + m_moreBytes);
    return true;
}

void CAnswerConnection::Read() {
    const size_t at = m_received.size();
    // The room held is filled before more is asked for: a small record that comes in pieces
    // never needs more than its first read, which every place is granted.
    if (at == m_firstReadBytes + m_moreBytes && !Grow()) {
        Close();
        return;
    }
    const size_t step = std::min(CAnswerPlaces::kReadBytes, m_firstReadBytes + m_moreBytes - at);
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
    if (!m_heard) {
        m_heard = true;
        ArmDeadline(m_recordDeadline);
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
    Release();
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
    Release();
}

void CAnswerConnection::Release() {
    m_places.Leave(*this);
    m_places.GiveBack(m_firstReadBytes, true);
    m_places.GiveBack(m_moreBytes, false);
    m_firstReadBytes = 0;
    m_moreBytes = 0;
}

}  // namespace QorNet::Internal
