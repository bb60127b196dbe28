/*
 * Builds a log record from a severity, checksums of the module, file and function names, a source
 * line and text, and writes it out on request. The name-taking constructor hashes each name and
 * delegates, so both constructors fill the same fields.
 */
#include "t_logger_message.h"

#include "LogBytes.h"

namespace QorUtilLibrary::Logging {

using namespace QorUtil::Internal;

// The source line is narrowed to a signed 32-bit value to match the stored field.
t_logger_message::t_logger_message(Level::Codes messageLevel, uint32_t moduleCrc, uint32_t fileCrc,
                                   uint32_t functionCrc, unsigned long sourceLine,
                                   const CString& messageText)
    : t_logger_base_message(MessageKind),
      level(messageLevel),
      module_crc(moduleCrc),
      file_crc(fileCrc),
      function_crc(functionCrc),
      line(static_cast<int32_t>(sourceLine)),
      text(messageText) {}

// Each name is reduced with NameCrc before delegating to the checksum constructor.
t_logger_message::t_logger_message(Level::Codes messageLevel, const char* module,
                                   const char* source_file, const char* function,
                                   unsigned long sourceLine, const CString& messageText)
    : t_logger_message(messageLevel, NameCrc(module), NameCrc(source_file), NameCrc(function),
                       sourceLine, messageText) {}

void t_logger_message::AppendBody(std::string& out) const {
    PutMessageBody(out, level, module_crc, file_crc, function_crc, line, text.str());
}

}  // namespace QorUtilLibrary::Logging
