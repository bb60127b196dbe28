#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"

namespace QorUtilLibrary::Logging {

/// One process of a process-list record, in the layout of the process entry and its memory
/// counters. Memory sizes are bytes, capped at 0xFFFFFFFF.
struct t_log_process_info {
    int32_t entry_size = 296;
    CString exe_file;
    uint32_t threads = 0;
    uint32_t usage = 0;
    uint32_t flags = 0;
    uint32_t base_priority = 0;
    uint32_t default_heap_id = 0;
    uint32_t module_id = 0;
    uint32_t parent_process_id = 0;
    uint32_t process_id = 0;
    // Memory counters; all 0 when they could not be read.
    uint32_t page_fault_count = 0;
    uint32_t peak_working_set_size = 0;
    uint32_t working_set_size = 0;
    uint32_t quota_peak_paged_pool_usage = 0;
    uint32_t quota_paged_pool_usage = 0;
    uint32_t quota_peak_non_paged_pool_usage = 0;
    uint32_t quota_non_paged_pool_usage = 0;
    uint32_t page_file_usage = 0;
    uint32_t peak_page_file_usage = 0;
    std::vector<CString> modules;  // kept in memory only
};

}  // namespace QorUtilLibrary::Logging
