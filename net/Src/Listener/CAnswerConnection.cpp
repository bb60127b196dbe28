#include "CAnswerConnection.h"

#include <algorithm>
#include <chrono>
#include <cstring>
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
    const Clock::time_point now = Clock::now();
    m_acceptedAt = now;
    boost::system::error_code ec;
    const asio::ip::tcp::endpoint peer = m_socket.remote_endpoint(ec);
    if (!ec)
        m_peer = peer.address();
    if (!m_places.Arrive(*this)) {
        Close();
        return;
    }
    m_recordDeadline = now + std::chrono::milliseconds(m_timeoutMilliseconds);
    ArmDeadline(std::min(now + std::chrono::milliseconds(CListenThread::kFirstByteMilliseconds),
                         m_recordDeadline));
    m_socket.async_wait(asio::ip::tcp::socket::wait_read,
                        [self = shared_from_this()](const boost::system::error_code& error) {
                            if (self->m_closed)
                                return;
                            if (error)
                                self->Close();
                            else
                                self->Readable();
                        });
}

void CAnswerConnection::Readable() {
    // A peer that went away without a byte must not take a place from one still sending.
    if (WaitingBytes() == 0 || !m_places.Enter(*this)) {
        Close();
        return;
    }
    m_placedAt = Clock::now();
    // Its first bytes are read and looked at now, before any other connection is weighed: once
    // taken from the system they would count for nothing until read, and a ping that came whole
    // would give way to peers that each sent a byte more and stopped.
    Read(true);
}

size_t CAnswerConnection::WaitingBytes() const {
    boost::system::error_code ec;
    const size_t waiting = m_socket.available(ec);
    return ec ? 0 : waiting;
}

void CAnswerConnection::ArmDeadline(Clock::time_point at) {
    m_deadline.expires_at(at);
    m_deadline.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
        // A wait that ended just as the deadline moved on does not count.
        if (error != asio::error::operation_aborted && self->m_deadline.expiry() <= Clock::now())
            self->Close();
    });
}

bool CAnswerConnection::HoldInAll(size_t bytes) {
    if (!m_places.Hold(m_held, bytes))
        return false;
    m_held = bytes;
    return true;
}

bool CAnswerConnection::GrowFields() {
    const size_t room = m_received.capacity();
    if (room >= m_maxRecordBytes)
        return false;
    // The first read of a place; then the field being read and a read beyond it, so a long text
    // is copied once rather than at every doubling.
    const size_t wanted =
        std::min(room == 0 ? CAnswerPlaces::kReadBytes
                           : std::max(m_frame.GetNeededBytes(), room) + CAnswerPlaces::kReadBytes,
                 m_maxRecordBytes);
    // While the bytes move across, the old room and the new are both taken.
    if (!HoldInAll(room + wanted))
        return false;
    if (!m_received.reserve(wanted)) {
        HoldInAll(room);
        return false;
    }
    HoldInAll(wanted);
    return true;
}

void CAnswerConnection::Read(bool now) {
    BYTE* into;
    size_t step;
    if (!m_record) {
        // The room held is filled before more is asked for: a small record that comes in pieces
        // never needs more than its first read, which every place is granted.
        if (m_received.size() == m_received.capacity() && !GrowFields()) {
            Close();
            return;
        }
        const size_t at = m_received.size();
        step = std::min(CAnswerPlaces::kReadBytes, m_received.capacity() - at);
        m_received.resize(at + step);
        into = m_received.data() + at;
    } else {
        step = std::min(CAnswerPlaces::kReadBytes, m_bufferSize - m_bufferRead);
        if (!HoldInAll(m_loadBytes + m_bufferRead + step)) {
            Close();
            return;
        }
        into = m_buffer.Get() + m_bufferRead;
    }
    if (now) {
        boost::system::error_code error;
        m_socket.non_blocking(true, error);
        const size_t count = error ? 0 : m_socket.read_some(asio::buffer(into, step), error);
        if (error != asio::error::would_block) {
            Took(step, count);
            Received(error, count);
            return;
        }
    }
    m_socket.async_read_some(
        asio::buffer(into, step),
        [self = shared_from_this(), step](const boost::system::error_code& error, size_t count) {
            if (self->m_closed)
                return;  // the buffers are gone
            self->Took(step, count);
            self->Received(error, count);
        });
}

void CAnswerConnection::Took(size_t step, size_t count) {
    if (m_record)
        m_bufferRead += count;
    else
        m_received.resize(m_received.size() - step + count);
}

void CAnswerConnection::Received(const boost::system::error_code& error, size_t count) {
    // The end of the stream before a whole record is as bad as an error.
    if (error || count == 0) {
        Close();
        return;
    }
    if (m_readBytes == 0)
        ArmDeadline(m_recordDeadline);
    m_readBytes += count;
    if (!m_record) {
        switch (m_frame.Next(m_received.data(), m_received.size())) {
            case CRecordFrame::malformed:
                Close();
                return;
            case CRecordFrame::incomplete:
                if (!m_frame.FieldsRead()) {
                    Read();
                    return;
                }
                break;
            case CRecordFrame::complete:
                break;
        }
        if (!LoadFields()) {
            Close();
            return;
        }
    }
    if (m_bufferRead == m_bufferSize)
        Complete();
    else
        Read();
}

bool CAnswerConnection::LoadFields() {
    const size_t fields = m_frame.GetFieldsLength();
    m_bufferSize = m_frame.GetBufferSize();
    // Bytes past the record are the sender's business.
    const size_t arrived = std::min(m_bufferSize, m_received.size() - fields);
    m_loadBytes = m_frame.GetLoadBytes();
    // The texts and the buffer's first bytes are taken before the received bytes go.
    if (!HoldInAll(m_received.capacity() + m_loadBytes + arrived))
        return false;
    auto record = std::make_unique<CNetNotification>();
    try {
        // The record loads its own fields; with the size zeroed it reads no buffer, which comes
        // into an array of its own and is copied nowhere.
        std::memset(m_received.data() + m_frame.GetBufferSizeAt(), 0, 4);
        CMemFile file(m_received.data(), static_cast<UINT>(fields));
        CArchive in(&file, CArchive::load);
        record->Serialize(in);
        in.Abort();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    if (m_bufferSize > 0) {
        m_buffer = CRecordBuffer::Make(m_bufferSize);
        if (!m_buffer)
            return false;
        std::memcpy(m_buffer.Get(), m_received.data() + fields, arrived);
    }
    m_bufferRead = arrived;
    m_record = std::move(record);
    m_received.Free();
    HoldInAll(m_loadBytes + m_bufferRead);
    return true;
}

void CAnswerConnection::Complete() {
    if (m_buffer) {
        m_record->SetBuffer(std::move(m_buffer));
        m_record->SetBufSize(static_cast<long>(m_bufferSize));
    }
    m_whole = true;
    try {
        m_answer = AnswerBytes(*m_record);
    } catch (CException* e) {
        e->Delete();
        Close();
        return;
    }
    Answer();
}

void CAnswerConnection::Answer() {
    // The sender gets its answer before the record is looked at. The answer is a few bytes on a
    // connection that has sent nothing else, so it goes out at once and the place is free before
    // the next connection is weighed: a record waiting only for its answer shuts nobody out.
    boost::system::error_code error;
    m_socket.non_blocking(true, error);
    const size_t sent = error ? 0 : m_socket.write_some(asio::buffer(m_answer), error);
    if (error && error != asio::error::would_block) {
        Close();
        return;
    }
    if (sent == m_answer.size()) {
        Answered();
        return;
    }
    asio::async_write(m_socket, asio::buffer(m_answer) + sent,
                      [self = shared_from_this()](const boost::system::error_code& error, size_t) {
                          if (self->m_closed)
                              return;
                          if (error)
                              self->Close();
                          else
                              self->Answered();
                      });
}

void CAnswerConnection::Answered() {
    boost::system::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    std::unique_ptr<CNetNotification> record = std::move(m_record);
    Close();
    m_onRecord(record.release());
}

void CAnswerConnection::Close() {
    if (m_closed)
        return;
    m_closed = true;
    boost::system::error_code ignored;
    m_deadline.cancel();
    m_socket.close(ignored);
    // Nothing is read into the buffers once the socket is closed: they can go now.
    Release();
}

void CAnswerConnection::Release() {
    m_places.Leave(*this);
    m_record.reset();
    m_buffer = CRecordBuffer();
    m_received.Free();
    m_places.Hold(m_held, 0);
    m_held = 0;
}

}  // namespace QorNet::Internal
