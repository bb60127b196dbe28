#include "CNetNotification.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"

namespace {

// The buffer is taken in steps of this size: the size field alone allocates nothing.
const size_t kBufferStep = 64 * 1024;

// A 32-bit number of the wire; the archive refuses a value that does not fit.
long Load32(CArchive& ar) {
    int value;
    ar >> value;
    return value;
}

// A buffer of `size` bytes (above 0), as new[] gives one: out of memory throws.
CRecordBuffer MakeBuffer(size_t size) {
    CRecordBuffer buffer = CRecordBuffer::Make(size);
    if (!buffer)
        throw std::bad_alloc();
    return buffer;
}

}  // namespace

CNetNotification::CNetNotification() = default;

CNetNotification::CNetNotification(const CNetNotification& other) {
    CopyFrom(other);
}

CNetNotification& CNetNotification::operator=(const CNetNotification& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CNetNotification::~CNetNotification() = default;

void CNetNotification::CopyFrom(const CNetNotification& other) {
    CRecordBuffer copy;
    if (other.m_buffer && other.m_nBufSize > 0) {
        copy = MakeBuffer(static_cast<size_t>(other.m_nBufSize));
        std::memcpy(copy.Get(), other.m_buffer.Get(), static_cast<size_t>(other.m_nBufSize));
    }
    m_buffer = std::move(copy);
    m_nType = other.m_nType;
    m_nParam = other.m_nParam;
    m_strRemark = other.m_strRemark;
    m_nBufSize = other.m_nBufSize;
    m_nStationCode = other.m_nStationCode;
    m_strStationName = other.m_strStationName;
    m_strUserName = other.m_strUserName;
    m_strComputerName = other.m_strComputerName;
    m_nFromPort = other.m_nFromPort;
}

bool CNetNotification::operator==(const CNetNotification& other) const {
    if (m_nType != other.m_nType || m_nParam != other.m_nParam ||
        m_strRemark != other.m_strRemark || m_nBufSize != other.m_nBufSize)
        return false;
    if (m_nBufSize <= 0 || m_buffer.Get() == other.m_buffer.Get())
        return true;
    if (!m_buffer || !other.m_buffer)
        return false;
    return std::memcmp(m_buffer.Get(), other.m_buffer.Get(), static_cast<size_t>(m_nBufSize)) == 0;
}

void CNetNotification::SetBuffer(BYTE* buffer) {
    if (buffer != m_buffer.Get())
        m_buffer = CRecordBuffer::Adopt(buffer);
}

void CNetNotification::SetBuffer(CRecordBuffer buffer) {
    m_buffer = std::move(buffer);
}

CMemFile* CNetNotification::AttachFile() {
    return new CMemFile(m_buffer.Get(), static_cast<UINT>(std::max(m_nBufSize, 0L)), 0);
}

CNetNotification CNetNotification::MakeAnswer() const {
    CNetNotification answer;
    answer.m_nType = m_nType + kAnswerOffset;
    return answer;
}

void CNetNotification::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // A size the buffer cannot back would put a record on the wire that no reader can
        // frame.
        if (m_nBufSize < 0 || (m_nBufSize > 0 && !m_buffer))
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        ar << static_cast<int>(m_nType) << static_cast<int>(m_nParam) << m_strRemark
           << static_cast<int>(m_nBufSize) << static_cast<int>(m_nStationCode) << m_strStationName
           << m_strUserName << m_strComputerName << static_cast<int>(m_nFromPort);
        if (m_nBufSize > 0)
            ar.Write(m_buffer.Get(), static_cast<UINT>(m_nBufSize));
        return;
    }

    m_buffer = CRecordBuffer();
    m_nBufSize = 0;
    m_nType = Load32(ar);
    m_nParam = Load32(ar);
    ar >> m_strRemark;
    const long size = Load32(ar);
    m_nStationCode = Load32(ar);
    ar >> m_strStationName >> m_strUserName >> m_strComputerName;
    m_nFromPort = Load32(ar);
    // A negative size would stay in the record and make every later copy allocate a negative
    // array: the record is malformed.
    if (size < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    if (size == 0)
        return;
    std::vector<BYTE> bytes;
    while (bytes.size() < static_cast<size_t>(size)) {
        const size_t at = bytes.size();
        const size_t step = std::min(static_cast<size_t>(size) - at, kBufferStep);
        bytes.resize(at + step);
        if (ar.Read(bytes.data() + at, static_cast<UINT>(step)) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
    m_buffer = MakeBuffer(bytes.size());
    std::memcpy(m_buffer.Get(), bytes.data(), bytes.size());
    m_nBufSize = size;
}
