#pragma once

#include <vector>

#include "QorUtilExport.h"
#include "t_log_process_info.h"
#include "t_logger_base_message.h"

namespace QorUtilLibrary::Logging {

/// A process-list record: every running process with its memory counters.
class QOR_UTIL_API t_log_process_list : public t_logger_base_message {
public:
    t_log_process_list();

    /// Fills the list from /proc (the argument is not used): 1, or 0 when /proc cannot be read.
    int GetProcessList(char* unused);
    /// Adds the files mapped into the process as executable code to the entry; 1.
    int GetProcessModules(unsigned long pid, t_log_process_info& info);

    void AppendBody(std::string& out) const override;

    std::vector<t_log_process_info> processes;
};

}  // namespace QorUtilLibrary::Logging
