/*
 * Takes a snapshot of running processes from /proc and serialises it as a record body.
 * GetProcessList walks the numeric /proc entries and calls ReadProcess for each one. ReadProcess
 * takes the name from stat or the exe link, the counts from stat and the memory sizes from status.
 * GetProcessModules separately lists a process's executable file mappings. AppendBody writes
 * whatever processes holds, so gathering must come before serialising.
 */
#include "t_log_process_list.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "CodePage.h"
#include "LogBytes.h"

namespace QorUtilLibrary::Logging {

using namespace QorUtil::Internal;

namespace {

// Saturates values that do not fit in 32 bits: 5 GiB is written as 0xFFFFFFFF instead of wrapping.
uint32_t Cap32(unsigned long long value) {
    return value > 0xFFFFFFFFULL ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

bool ReadSmallFile(const std::string& path, std::string& text) {
    FILE* f = std::fopen(path.c_str(), "re");
    if (!f)
        return false;
    char buffer[4096];
    size_t n;
    text.clear();
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return true;
}

unsigned long long StatusBytes(const std::string& status, const char* name) {
    // The leading newline ties the key to the start of a line. "VmRSS:   2048 kB" yields 2097152,
    // and a missing key yields 0.
    const std::string key = std::string("\n") + name + ":";
    const size_t at = status.find(key);
    if (at == std::string::npos)
        return 0;
    return std::strtoull(status.c_str() + at + key.size(), nullptr, 10) * 1024;
}

// One process from /proc/<pid>; false when it has gone meanwhile.
bool ReadProcess(unsigned long pid, t_log_process_info& info) {
    const std::string dir = "/proc/" + std::to_string(pid);
    std::string stat;
    if (!ReadSmallFile(dir + "/stat", stat))
        return false;
    const size_t open = stat.find('(');
    // The name sits in parentheses and may itself contain spaces or ')'. The last ')' therefore
    // marks its end, and the numeric fields are parsed after it.
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    std::string name = stat.substr(open + 1, close - open - 1);
    char exe[4096];
    const ssize_t n = readlink((dir + "/exe").c_str(), exe, sizeof exe - 1);
    // A readable exe link replaces the stat name with the executable's file name. When the link
    // cannot be read, the stat name stays.
    if (n > 0) {
        exe[n] = '\0';
        const char* slash = std::strrchr(exe, '/');
        name = slash ? slash + 1 : exe;
    }
    info.exe_file = CodePage::Utf8ToCp1251(name);
    info.process_id = static_cast<uint32_t>(pid);

    // Fields after the name: state ppid pgrp session tty tpgid flags minflt cminflt majflt
    // cmajflt utime stime cutime cstime priority nice num_threads ...
    char state = 0;
    int ppid = 0;
    long long skip = 0;
    unsigned long long minflt = 0, majflt = 0;
    long long nice = 0, threads = 0;
    // If fewer than 18 fields parse, the process is still kept, with only its name and id filled
    // in.
    if (std::sscanf(stat.c_str() + close + 1,
                    " %c %d %lld %lld %lld %lld %lld %llu %lld %llu %lld %lld %lld %lld %lld %lld "
                    "%lld %lld",
                    &state, &ppid, &skip, &skip, &skip, &skip, &skip, &minflt, &skip, &majflt,
                    &skip, &skip, &skip, &skip, &skip, &skip, &nice, &threads) != 18)
        return true;
    info.parent_process_id = static_cast<uint32_t>(ppid);
    info.threads = static_cast<uint32_t>(threads);
    // Nice -20 becomes 40, 0 becomes 20, and 19 becomes 1.
    info.base_priority = static_cast<uint32_t>(20 - nice);  // higher is more urgent, as there

    std::string status;
    // Processes without a VmRSS line keep their memory and fault fields as constructed.
    if (ReadSmallFile(dir + "/status", status) && status.find("\nVmRSS:") != std::string::npos) {
        info.page_fault_count = Cap32(minflt + majflt);
        info.peak_working_set_size = Cap32(StatusBytes(status, "VmHWM"));
        info.working_set_size = Cap32(StatusBytes(status, "VmRSS"));
        info.page_file_usage = Cap32(StatusBytes(status, "VmData"));
        info.peak_page_file_usage = Cap32(StatusBytes(status, "VmPeak"));
    }
    return true;
}

}  // namespace

t_log_process_list::t_log_process_list() : t_logger_base_message(ProcessListKind) {}

int t_log_process_list::GetProcessList(char*) {
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0')
            continue;
        t_log_process_info info;
        // A process that exits before its stat is read is skipped. New entries are appended to
        // whatever processes already holds.
        if (ReadProcess(pid, info))
            processes.push_back(std::move(info));
    }
    closedir(proc);
    return 1;
}

int t_log_process_list::GetProcessModules(unsigned long pid, t_log_process_info& info) {
    std::string maps;
    // An unreadable maps file still returns 1, with no modules added.
    if (!ReadSmallFile("/proc/" + std::to_string(pid) + "/maps", maps))
        return 1;
    std::set<std::string> seen;
    size_t start = 0;
    while (start < maps.size()) {
        size_t end = maps.find('\n', start);
        if (end == std::string::npos)
            end = maps.size();
        const std::string line = maps.substr(start, end - start);
        start = end + 1;
        // address perms offset dev inode path
        const size_t path = line.find('/');
        // Only lines that map a file with read and execute permission count. The path runs from
        // the first slash to the end of the line.
        if (path == std::string::npos || line.find(" r-xp ") == std::string::npos)
            continue;
        // The set drops repeated paths, since one file can have several executable mappings.
        // modules keeps the order in which paths first appear.
        if (seen.insert(line.substr(path)).second)
            info.modules.push_back(CodePage::Utf8ToCp1251(line.substr(path)));
    }
    return 1;
}

void t_log_process_list::AppendBody(std::string& out) const {
    Put<uint32_t>(out, static_cast<uint32_t>(processes.size()));
    for (const t_log_process_info& p : processes) {
        Put<int32_t>(out, p.entry_size);
        PutString(out, p.exe_file.str());
        // These 17 values follow the name in this fixed order, which is the file layout. Fields
        // that ReadProcess does not set are written as they stand.
        for (uint32_t v :
             {p.threads, p.usage, p.flags, p.base_priority, p.default_heap_id, p.module_id,
              p.parent_process_id, p.process_id, p.page_fault_count, p.peak_working_set_size,
              p.working_set_size, p.quota_peak_paged_pool_usage, p.quota_paged_pool_usage,
              p.quota_peak_non_paged_pool_usage, p.quota_non_paged_pool_usage, p.page_file_usage,
              p.peak_page_file_usage})
            Put<uint32_t>(out, v);
    }
}

}  // namespace QorUtilLibrary::Logging
