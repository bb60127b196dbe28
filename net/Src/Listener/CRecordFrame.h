#pragma once

#include <cstddef>
#include <vector>

#include "WinTypes.h"

namespace QorNet::Internal {

/// Finds where one notification record ends in the bytes a connection has received so far, so
/// the listener can wait for the rest without holding a thread. Each field is read once, in
/// the order the record's Serialize reads them; a text whose bytes have not all arrived is
/// refused by its length alone, so nothing is copied twice however the bytes come in.
class CRecordFrame {
public:
    enum Result { incomplete, complete, malformed };

    explicit CRecordFrame(size_t maxRecordBytes);

    /// Looks at `bytes`, everything received so far (it only grows between calls). complete:
    /// the record takes the first GetLength() bytes; malformed: the bytes cannot start a record
    /// within the limit.
    Result Next(std::vector<BYTE>& bytes);
    size_t GetLength() const { return m_length; }

private:
    size_t m_maxRecordBytes;
    size_t m_field = 0;   // fields read so far
    size_t m_offset = 0;  // where the next field starts
    long m_bufferSize = 0;
    size_t m_length = 0;
};

}  // namespace QorNet::Internal
