#pragma once

#include <cstdint>

#include "QorUtilExport.h"
#include "WinTypes.h"

namespace QorUtilLibrary::Logging {

/// A logger slot's configuration; a slot keeps its own copy. Texts are zero-terminated 1251.
struct QOR_UTIL_API t_logger_config_t {
    t_logger_config_t();

    int32_t csidl;            // special folder of the log folder (5 documents, 26 application data)
    char sub_path[260];       // log folder below "Norvell" in the special folder
    uint32_t process_id;      // filled in by InitializeLogger
    uint32_t thread_id;       // filled in by InitializeLogger
    HINSTANCE instance;       // filled in by InitializeLogger
    char application[100];    // base name of every log file
    int32_t enabled;          // 0 turns Trace off
    int32_t system_logs;      // memory, processor and process-list records
    int32_t counters;         // counter records
    int32_t crc;              // records carry a CRC-16 of their body
    int32_t mode;             // 1 text log (.qrlg), 2 binary log (.qrlb with the name base .qrld)
    int32_t min_level;        // lowest level written; negative writes nothing
    char folder[260];         // log folder; made from csidl and sub_path when empty
    int32_t rotate_at_start;  // rotate the log's files when the slot is initialised
    int32_t max_size_mb;      // size limit of the current log file in MiB; 0 or less: none
    int32_t max_old_files;    // highest number of a rotated file kept; 0 or less: no limit
    int32_t max_total;        // limit in MiB on the log's files together at a size rotation
};

}  // namespace QorUtilLibrary::Logging
