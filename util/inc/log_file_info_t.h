#pragma once

#include "WinTypes.h"

namespace QorUtilLibrary::Logging {

/// One file of a log's listing. Times are Windows file times (100 ns since 1601, UTC).
struct log_file_info_t {
    char name[260] = {};  // name only, no folder
    ULONGLONG creation_time = 0;
    ULONGLONG last_write_time = 0;
    ULONGLONG size = 0;
};

}  // namespace QorUtilLibrary::Logging
