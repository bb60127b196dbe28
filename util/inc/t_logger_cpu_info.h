#pragma once

#include "CString.h"
#include "QorUtilExport.h"
#include "WinTypes.h"
#include "t_logger_base_message.h"

namespace QorUtilLibrary::Logging {

/// A processor record: the system's idle, kernel (idle included) and user times in 100 ns units,
/// and the caller's text. The previous sample and the load stay in memory.
class QOR_UTIL_API t_logger_cpu_info : public t_logger_base_message {
public:
    explicit t_logger_cpu_info(const CString& text);

    /// Reads the system times; without a previous sample it reads them, waits a quarter of a
    /// second and reads them again. Then computes the load. 0 when the times cannot be read.
    int TakeSample();
    /// 1 minus the idle time passed over the kernel and user time passed between the previous
    /// and the current sample; 1 when no time passed, -1 when the times could not be read.
    float GetCPULoad() const;

    void AppendBody(std::string& out) const override;

    ULONGLONG idle_time = 0;
    ULONGLONG kernel_time = 0;
    ULONGLONG user_time = 0;
    ULONGLONG previous_idle_time = 0;
    ULONGLONG previous_kernel_time = 0;
    ULONGLONG previous_user_time = 0;
    bool has_previous = false;
    bool times_read = true;
    float load = 0.0f;
    CString text;
};

}  // namespace QorUtilLibrary::Logging
