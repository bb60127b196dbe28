#pragma once

#include <cstdint>

#include "CString.h"
#include "Logging.h"
#include "QorUtilExport.h"
#include "t_logger_base_message.h"

namespace QorUtilLibrary::Logging {

/// A message record of the binary log; the names stand as their CRC-32 numbers, which the name
/// base resolves.
class QOR_UTIL_API t_logger_message : public t_logger_base_message {
public:
    t_logger_message(Level::Codes level, uint32_t module_crc, uint32_t file_crc,
                     uint32_t function_crc, unsigned long line, const CString& text);
    /// Takes the CRC-32 of each name (a null name counts as empty).
    t_logger_message(Level::Codes level, const char* module, const char* source_file,
                     const char* function, unsigned long line, const CString& text);

    void AppendBody(std::string& out) const override;

    int32_t level;
    uint32_t module_crc;
    uint32_t file_crc;
    uint32_t function_crc;
    int32_t line;
    CString text;
};

}  // namespace QorUtilLibrary::Logging
