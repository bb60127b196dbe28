/*
 * Sets the logger's defaults. Logging is enabled, system and counter records are off, max_size_mb
 * is 10, max_total is 200, and the application name is QorApplication.
 */
#include "t_logger_config_t.h"

#include <cstring>

namespace QorUtilLibrary::Logging {

t_logger_config_t::t_logger_config_t()
    : csidl(5),
      sub_path(),
      process_id(0),
      thread_id(0),
      instance(nullptr),
      application(),
      enabled(1),
      system_logs(0),
      counters(0),
      crc(0),
      mode(0),
      min_level(3),
      folder(),
      rotate_at_start(0),
      max_size_mb(10),
      max_old_files(0),
      max_total(200) {
    std::strcpy(application, "QorApplication");
}

}  // namespace QorUtilLibrary::Logging
