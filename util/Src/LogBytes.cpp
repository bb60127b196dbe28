/*
 * Builds and reads the bytes of binary log records. A record is written as BeginRecord, then its
 * body (PutMessageBody or other Put calls), then EndRecord, which fills in the body length and a
 * CRC-16 left empty in the header. Strings carry a 1, 3 or 7 byte length prefix, and
 * ByteReader::GetString reads that prefix back. Name CRCs come from zlib's CRC-32.
 */
#include "LogBytes.h"

#include <zlib.h>

#include <array>

namespace QorUtilLibrary::Logging::Internal {

uint32_t Crc32(const void* data, size_t length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* p = static_cast<const Bytef*>(data);
    while (length > 0) {
        // zlib's crc32 takes a uInt length, so the data goes in chunks of at most 1 GiB: 3 GiB
        // takes three calls, with the same result as one pass.
        const uInt chunk = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        crc = crc32(crc, p, chunk);
        p += chunk;
        length -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

namespace {
// A table-driven CRC-16, least significant bit first: each entry is its byte value run through
// eight shift-and-XOR steps.
constexpr std::array<uint16_t, 256> MakeCrc16Table() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint16_t, 256> kCrc16Table = MakeCrc16Table();
}  // namespace

uint16_t Crc16(const void* data, size_t length) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Starts at 0 with no final XOR, so an empty body gives 0.
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ p[i]) & 0xFF]);
    return crc;
}

uint32_t NameCrc(const char* name) {
    // A null name and an empty name both give 0, the CRC-32 of no bytes.
    return name ? Crc32(name, std::strlen(name)) : Crc32(nullptr, 0);
}

void PutString(std::string& out, std::string_view text) {
    const size_t n = text.size();
    // Below 255 one byte; up to 0xFFFD the marker 0xFF and a 16-bit length (300 takes 3 bytes);
    // longer ones 0xFF, 0xFFFF and a 32-bit length. 0xFFFE is never written.
    if (n < 255) {
        Put<uint8_t>(out, static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        Put<uint8_t>(out, 0xFF);
        Put<uint16_t>(out, static_cast<uint16_t>(n));
    } else {
        Put<uint8_t>(out, 0xFF);
        Put<uint16_t>(out, 0xFFFF);
        Put<uint32_t>(out, static_cast<uint32_t>(n));
    }
    out.append(text);
}

namespace {
// The header is kind 4, time 8, source 4, sequence 4, CRC 2 and length 4 bytes, 26 in all, so the
// CRC sits at 20 and the length at 22.
constexpr size_t kRecordHeaderSize = 26;
constexpr size_t kCrcOffset = 20;
constexpr size_t kLengthOffset = 22;
}  // namespace

size_t BeginRecord(std::string& out, int32_t kind, long long time, int32_t source,
                   int32_t sequence) {
    const size_t at = out.size();
    Put<int32_t>(out, kind);
    Put<long long>(out, time);
    Put<int32_t>(out, source);
    Put<int32_t>(out, sequence);
    Put<uint16_t>(out, 0);
    Put<int32_t>(out, 0);
    return at;
}

uint16_t EndRecord(std::string& out, size_t at, bool withCrc) {
    const size_t bodyAt = at + kRecordHeaderSize;
    // The length counts only the body written after the header.
    const int32_t length = static_cast<int32_t>(out.size() - bodyAt);
    const uint16_t crc = withCrc ? Crc16(out.data() + bodyAt, out.size() - bodyAt) : 0;
    // The placeholder bytes left by BeginRecord are overwritten here, so EndRecord must get the
    // offset BeginRecord returned.
    std::memcpy(&out[at + kCrcOffset], &crc, sizeof crc);
    std::memcpy(&out[at + kLengthOffset], &length, sizeof length);
    return crc;
}

void PutMessageBody(std::string& out, int32_t level, uint32_t moduleCrc, uint32_t fileCrc,
                    uint32_t functionCrc, int32_t line, std::string_view text) {
    Put<int32_t>(out, level);
    Put<uint32_t>(out, moduleCrc);
    Put<uint32_t>(out, fileCrc);
    Put<uint32_t>(out, functionCrc);
    Put<int32_t>(out, line);
    PutString(out, text);
}

bool ByteReader::GetString(CString& text) {
    uint8_t b = 0;
    if (!Get(b))
        return false;
    uint32_t n = b;
    if (b == 0xFF) {
        uint16_t w = 0;
        if (!Get(w))
            return false;
        n = w;
        if (w == 0xFFFF && !Get(n))
            return false;
        // A 0xFFFE marker is rejected as well as a length that runs past the data.
        if (w == 0xFFFE)  // the wide form is never written to a log file
            return false;
    }
    if (n > Left())
        return false;
    text = CString(m_data.data() + m_pos, static_cast<int>(n));
    m_pos += n;
    return true;
}

}  // namespace QorUtilLibrary::Logging::Internal
