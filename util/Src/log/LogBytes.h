#pragma once

// Little-endian writing and reading of the binary log files, and the checksums of their names
// and bodies.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "CString.h"

namespace QorUtil::Internal {

static_assert(std::endian::native == std::endian::little, "log files are little-endian");

/// CRC-32 of zip, for names; bodies and names of a log never reach 4 GiB.
uint32_t Crc32(const void* data, size_t length);
/// CRC-16/ARC (reflected 0xA001, initial value 0).
uint16_t Crc16(const void* data, size_t length);
/// CRC-32 of a name; a null name counts as empty.
uint32_t NameCrc(const char* name);

template <class T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// The framework's archive string: length prefix, then the 1251 bytes.
void PutString(std::string& out, std::string_view text);

/// Appends a record header whose length and CRC are filled in by EndRecord; returns where the
/// record starts.
size_t BeginRecord(std::string& out, int32_t kind, long long time, int32_t source,
                   int32_t sequence);
/// Fills in the body length of the record begun at `at` and, when asked, the body's CRC-16;
/// returns the CRC written (0 without).
uint16_t EndRecord(std::string& out, size_t at, bool withCrc);
/// The body of a message record.
void PutMessageBody(std::string& out, int32_t level, uint32_t moduleCrc, uint32_t fileCrc,
                    uint32_t functionCrc, int32_t line, std::string_view text);

/// Reads what PutString and Put wrote, refusing to go past the end.
class ByteReader {
public:
    explicit ByteReader(std::string_view data) : m_data(data) {}

    template <class T>
    bool Get(T& value) {
        if (m_data.size() - m_pos < sizeof value)
            return false;
        std::memcpy(&value, m_data.data() + m_pos, sizeof value);
        m_pos += sizeof value;
        return true;
    }
    bool GetString(CString& text);
    size_t Left() const { return m_data.size() - m_pos; }

private:
    std::string_view m_data;
    size_t m_pos = 0;
};

}  // namespace QorUtil::Internal
