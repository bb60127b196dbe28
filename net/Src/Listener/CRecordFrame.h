#pragma once

#include <cstddef>
#include <vector>

#include "WinTypes.h"

namespace QorNet::Internal {

/// Finds where one notification record ends in the bytes a connection has received so far, so
/// the listener can wait for the rest without holding a thread. Each field is looked at once, in
/// the order the record's Serialize reads them, and with the archive's checks; a text is passed
/// over by its length, never copied, so framing takes no memory of its own.
class CRecordFrame {
public:
    enum Result { incomplete, complete, malformed };

    explicit CRecordFrame(size_t maxRecordBytes);

    /// Looks at the `size` bytes received so far (they only grow between calls). complete:
    /// the record takes the first GetLength() bytes; malformed: the bytes cannot start a record
    /// within the limit.
    Result Next(const BYTE* bytes, size_t size);
    Result Next(const std::vector<BYTE>& bytes) { return Next(bytes.data(), bytes.size()); }
    size_t GetLength() const { return m_length; }

    /// Whether every field before the buffer has been looked at (and the record's length is
    /// known); the getters below hold from then on.
    bool FieldsRead() const;
    /// Where the buffer starts.
    size_t GetFieldsLength() const { return m_offset; }
    size_t GetBufferSize() const { return static_cast<size_t>(m_bufferSize); }
    /// Where the buffer size lies among the fields.
    size_t GetBufferSizeAt() const { return m_bufferSizeAt; }
    /// The fewest bytes that get the record past the field it stands at now.
    size_t GetNeededBytes() const { return m_needed; }
    /// The most memory the texts take while the record loads them: a wide text is read, widened
    /// and narrowed again.
    size_t GetLoadBytes() const { return m_loadBytes; }

private:
    /// incomplete, or malformed once the record cannot end within the limit.
    Result Short(size_t size) const;

    size_t m_maxRecordBytes;
    size_t m_field = 0;   // fields read so far
    size_t m_offset = 0;  // where the next field starts
    long m_bufferSize = 0;
    size_t m_bufferSizeAt = 0;
    size_t m_needed = 0;
    size_t m_loadBytes = 0;
    size_t m_length = 0;
};

}  // namespace QorNet::Internal
