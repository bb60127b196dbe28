#include "CRecordFrame.h"

#include <climits>
#include <cstdint>
#include <iterator>

namespace QorNet::Internal {

namespace {

// The fields before the buffer, as CNetNotification::Serialize reads them.
enum Field { number, text, bufferSize };
const Field kFields[] = {number, number, text, bufferSize, number, text, text, text, number};

uint64_t LittleEndian(const BYTE* bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = count; i > 0; --i)
        value = value << 8 | bytes[i - 1];
    return value;
}

/// A text's length prefix as the archive reads it: a byte below 0xFF; else 0xFF and 16 bits below
/// 0xFFFF, then 32 bits below 0xFFFFFFFF, then 64 bits. 0xFF 0xFFFE marks a wide text, whose
/// length follows in the same way. false when the bytes end inside the prefix.
bool TextLength(const BYTE* bytes, size_t count, size_t& prefix, uint64_t& length, bool& wide) {
    size_t at = 0;
    auto take = [&](size_t size) {
        if (count - at < size)
            return false;
        length = LittleEndian(bytes + at, size);
        at += size;
        return true;
    };
    wide = false;
    if (!take(1))
        return false;
    if (length == 0xFF) {
        if (!take(2))
            return false;
        if (length == 0xFFFE) {
            wide = true;
            if (!take(1))
                return false;
            if (length == 0xFF && !take(2))
                return false;
        }
        if (length == 0xFFFF && (!take(4) || (length == 0xFFFFFFFF && !take(8))))
            return false;
    }
    prefix = at;
    return true;
}

}  // namespace

CRecordFrame::CRecordFrame(size_t maxRecordBytes) : m_maxRecordBytes(maxRecordBytes) {}

bool CRecordFrame::FieldsRead() const {
    return m_field == std::size(kFields);
}

CRecordFrame::Result CRecordFrame::Short(size_t size) const {
    return m_needed > m_maxRecordBytes || size >= m_maxRecordBytes ? malformed : incomplete;
}

CRecordFrame::Result CRecordFrame::Next(const BYTE* bytes, size_t size) {
    while (!FieldsRead()) {
        const BYTE* at = size == 0 ? nullptr : bytes + m_offset;
        const size_t left = size - m_offset;
        size_t length = 4;
        if (kFields[m_field] == text) {
            size_t prefix;
            uint64_t count;
            bool wide;
            if (!TextLength(at, left, prefix, count, wide)) {
                m_needed = size + 1;
                return Short(size);
            }
            // The archive's checks, in its order: a length no text can have is malformed.
            if (wide && count > UINT64_MAX / 2)
                return malformed;
            const uint64_t textBytes = wide ? count * 2 : count;
            if (textBytes > static_cast<uint64_t>(INT_MAX))
                return malformed;
            length = prefix + static_cast<size_t>(textBytes);
            m_needed = m_offset + length;
            if (length > left)
                return Short(size);
            // A wide text is read, widened into as many characters and narrowed into a third
            // copy before the first two go.
            m_loadBytes += static_cast<size_t>(wide ? count * 5 : count);
        } else {
            m_needed = m_offset + length;
            if (length > left)
                return Short(size);
            if (kFields[m_field] == bufferSize) {
                m_bufferSize = static_cast<int32_t>(LittleEndian(at, length));
                m_bufferSizeAt = m_offset;
            }
        }
        m_offset += length;
        ++m_field;
    }
    if (m_bufferSize < 0)
        return malformed;
    m_length = m_offset + static_cast<size_t>(m_bufferSize);
    m_needed = m_length;
    if (m_length > m_maxRecordBytes)
        return malformed;
    return size >= m_length ? complete : incomplete;
}

}  // namespace QorNet::Internal
