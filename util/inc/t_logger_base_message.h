#pragma once

#include <cstdint>
#include <string>

#include "QorUtilExport.h"
#include "WinTypes.h"
#include "t_log_header_t.h"

namespace QorUtilLibrary::Logging {

/// The 26-byte header every binary log record starts with; each record kind adds its body.
class QOR_UTIL_API t_logger_base_message {
public:
    static constexpr int kHeaderSize = 26;

    /// Stamps the current time.
    explicit t_logger_base_message(int32_t kind);
    virtual ~t_logger_base_message();

    /// Appends the record's body in the file layout.
    virtual void AppendBody(std::string& out) const = 0;

    /// CRC-16 of `length` bytes at `data`, stored with the length into the header.
    unsigned short CalculateCRC(const void* data, ULONGLONG length);
    /// CRC-16 of the record's body.
    unsigned short CaluclateCRC() const;
    /// Header and body as they go to the file; the body's CRC-16 goes into the header when
    /// `withCrc` is set, 0 otherwise.
    std::string Serialize(bool withCrc);

    int32_t kind;
    LONGLONG time;       // seconds since 1970-01-01 UTC
    int32_t source = 0;  // counter number, or the caller's number
    int32_t sequence = 0;
    uint16_t crc = 0;
    int32_t length = 0;  // of the body in bytes
};

}  // namespace QorUtilLibrary::Logging
