/*
 * Handles what every record shares. Serialize frames AppendBody's bytes with the 26-byte header
 * and keeps the crc and length it wrote. CalculateCRC sets both from a given body. CaluclateCRC
 * recomputes the body's CRC-16 without changing any field.
 */
#include "t_logger_base_message.h"

#include <ctime>

#include "LogBytes.h"

namespace QorUtilLibrary::Logging {

using namespace QorUtil::Internal;

t_logger_base_message::t_logger_base_message(int32_t recordKind)
    : kind(recordKind), time(static_cast<LONGLONG>(::time(nullptr))) {}

t_logger_base_message::~t_logger_base_message() = default;

unsigned short t_logger_base_message::CalculateCRC(const void* data, ULONGLONG bodyLength) {
    crc = Crc16(data, static_cast<size_t>(bodyLength));
    length = static_cast<int32_t>(bodyLength);
    return crc;
}

unsigned short t_logger_base_message::CaluclateCRC() const {
    std::string body;
    AppendBody(body);
    return Crc16(body.data(), body.size());
}

std::string t_logger_base_message::Serialize(bool withCrc) {
    std::string out;
    const size_t at = BeginRecord(out, kind, time, source, sequence);
    AppendBody(out);
    crc = EndRecord(out, at, withCrc);
    length = static_cast<int32_t>(out.size() - kHeaderSize);
    return out;
}

}  // namespace QorUtilLibrary::Logging
