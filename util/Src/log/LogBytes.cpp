/*
 * Builds the byte layout of log records. The CRC helpers wrap CSimpleCRC, and PutString writes
 * text behind a length prefix. BeginRecord reserves a 26-byte header, the body is appended after
 * it, and EndRecord then fills that header with the body's length and CRC-16. PutMessageBody
 * writes a message's fixed fields ahead of its text. ByteReader::GetString reads PutString's
 * prefix back and rejects any length that runs past the data.
 */
#include "LogBytes.h"

#include "CSimpleCRC.h"

namespace QorUtil::Internal {

uint32_t Crc32(const void* data, size_t length) {
    return CSimpleCRC::GetCrc32(static_cast<const char*>(data), static_cast<unsigned>(length));
}

uint16_t Crc16(const void* data, size_t length) {
    return CSimpleCRC::GetCrc16(static_cast<const char*>(data), static_cast<unsigned>(length));
}

uint32_t NameCrc(const char* name) {
    return name ? Crc32(name, std::strlen(name)) : Crc32(nullptr, 0);
}

// The prefix grows with the text. 200 bytes give the single byte C8, and 300 give FF then 2C 01.
// 70000 give FF, then FF FF, then the four-byte length.
void PutString(std::string& out, std::string_view text) {
    const size_t n = text.size();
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
constexpr size_t kRecordHeaderSize = 26;
constexpr size_t kCrcOffset = 20;
constexpr size_t kLengthOffset = 22;
}  // namespace

size_t BeginRecord(std::string& out, int32_t kind, long long time, int32_t source,
                   int32_t sequence) {
    // Laid out at once: this runs for every message.
    const size_t at = out.size();
    // The CRC and length go in as zeros here. EndRecord must overwrite them, using the same `at`
    // this call returns.
    out.resize(at + kRecordHeaderSize);
    char* p = &out[at];
    const uint16_t crc = 0;
    const int32_t length = 0;
    std::memcpy(p, &kind, 4);
    std::memcpy(p + 4, &time, 8);
    std::memcpy(p + 12, &source, 4);
    std::memcpy(p + 16, &sequence, 4);
    std::memcpy(p + kCrcOffset, &crc, 2);
    std::memcpy(p + kLengthOffset, &length, 4);
    return at;
}

uint16_t EndRecord(std::string& out, size_t at, bool withCrc) {
    const size_t bodyAt = at + kRecordHeaderSize;
    // Everything appended after the header counts as body. Nothing else may be written to out
    // between BeginRecord and EndRecord.
    const int32_t length = static_cast<int32_t>(out.size() - bodyAt);
    const uint16_t crc = withCrc ? Crc16(out.data() + bodyAt, out.size() - bodyAt) : 0;
    std::memcpy(&out[at + kCrcOffset], &crc, sizeof crc);
    std::memcpy(&out[at + kLengthOffset], &length, sizeof length);
    return crc;
}

void PutMessageBody(std::string& out, int32_t level, uint32_t moduleCrc, uint32_t fileCrc,
                    uint32_t functionCrc, int32_t line, std::string_view text) {
    const size_t at = out.size();
    // Five 4-byte fields (level, the three name CRCs and line) take 20 bytes before the text's
    // prefix.
    out.resize(at + 20);
    char* p = &out[at];
    std::memcpy(p, &level, 4);
    std::memcpy(p + 4, &moduleCrc, 4);
    std::memcpy(p + 8, &fileCrc, 4);
    std::memcpy(p + 12, &functionCrc, 4);
    std::memcpy(p + 16, &line, 4);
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
        if (w == 0xFFFE)  // the wide form is never written to a log file
            return false;
    }
    // The reader is already past the prefix when this fails, so a failed read still moves m_pos.
    if (n > Left())
        return false;
    text = CString(m_data.data() + m_pos, static_cast<int>(n));
    m_pos += n;
    return true;
}

}  // namespace QorUtil::Internal
