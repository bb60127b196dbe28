#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "CRecordBuffer.h"
#include "WinTypes.h"

namespace QorNet::Internal {

/// The bytes a connection has received, in room that grows only when asked to. The room is a
/// record buffer's, so a large one goes back to the system the moment it is freed; bytes the
/// room gains are not cleared, as they are read into before they are looked at.
class CReceivedBytes {
public:
    const BYTE* data() const { return m_room.Get(); }
    BYTE* data() { return m_room.Get(); }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }

    /// Room for `bytes` at least, the bytes kept; false when the system has none.
    bool reserve(size_t bytes) {
        if (bytes <= m_capacity)
            return true;
        CRecordBuffer room = CRecordBuffer::Make(bytes);
        if (!room)
            return false;
        if (m_size > 0)
            std::memcpy(room.Get(), m_room.Get(), m_size);
        m_room = std::move(room);
        m_capacity = bytes;
        return true;
    }
    /// Within the room.
    void resize(size_t bytes) { m_size = bytes; }
    /// Gives the room back.
    void Free() {
        m_room = CRecordBuffer();
        m_size = m_capacity = 0;
    }

private:
    CRecordBuffer m_room;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

}  // namespace QorNet::Internal
