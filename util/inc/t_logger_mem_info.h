#pragma once

#include <cstdint>

#include "CString.h"
#include "QorUtilExport.h"
#include "WinTypes.h"
#include "t_logger_base_message.h"

namespace QorUtilLibrary::Logging {

/// A memory record: the machine's memory status when the record was made (from /proc), in the
/// layout of the extended memory status, and the caller's text.
class QOR_UTIL_API t_logger_mem_info : public t_logger_base_message {
public:
    /// Takes the current memory status.
    explicit t_logger_mem_info(const CString& text);

    void AppendBody(std::string& out) const override;

    uint32_t status_size = 64;
    uint32_t memory_load = 0;  // per cent
    ULONGLONG total_phys = 0;
    ULONGLONG avail_phys = 0;
    ULONGLONG total_page_file = 0;  // physical memory and swap together
    ULONGLONG avail_page_file = 0;
    ULONGLONG total_virtual = 0;  // the process's address space
    ULONGLONG avail_virtual = 0;
    ULONGLONG avail_extended_virtual = 0;
    CString text;
};

}  // namespace QorUtilLibrary::Logging
