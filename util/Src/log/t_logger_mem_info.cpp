/*
 * Takes a snapshot of memory figures, in bytes, when the record is built. They come from
 * /proc/meminfo, the process's address-space limit and its own status. AppendBody writes them in a
 * fixed order, followed by the text.
 */
#include "t_logger_mem_info.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "LogBytes.h"

namespace QorUtilLibrary::Logging {

using namespace QorUtil::Internal;

namespace {

// The "Name:   123 kB" lines of a /proc status file, in bytes; false when the name is missing.
bool ReadKiloBytes(const char* path, const char* name, ULONGLONG& bytes) {
    FILE* f = std::fopen(path, "re");
    if (!f)
        return false;
    char line[256];
    const size_t nameLength = std::strlen(name);
    bool found = false;
    while (std::fgets(line, sizeof line, f)) {
        // Only a line that starts with the exact name followed by a colon counts. The first match
        // ends the search even if its number fails to parse. bytes is left untouched when nothing
        // is found.
        if (std::strncmp(line, name, nameLength) == 0 && line[nameLength] == ':') {
            unsigned long long kb = 0;
            if (std::sscanf(line + nameLength + 1, "%llu", &kb) == 1) {
                bytes = kb * 1024;
                found = true;
            }
            break;
        }
    }
    std::fclose(f);
    return found;
}

}  // namespace

t_logger_mem_info::t_logger_mem_info(const CString& recordText)
    : t_logger_base_message(MemoryKind), text(recordText) {
    ULONGLONG swapTotal = 0;
    ULONGLONG swapFree = 0;
    ReadKiloBytes("/proc/meminfo", "MemTotal", total_phys);
    // MemAvailable is preferred, and MemFree is read only when MemAvailable cannot be.
    if (!ReadKiloBytes("/proc/meminfo", "MemAvailable", avail_phys))
        ReadKiloBytes("/proc/meminfo", "MemFree", avail_phys);
    ReadKiloBytes("/proc/meminfo", "SwapTotal", swapTotal);
    ReadKiloBytes("/proc/meminfo", "SwapFree", swapFree);
    if (total_phys > 0 && avail_phys <= total_phys)
        memory_load = static_cast<uint32_t>((total_phys - avail_phys) * 100 / total_phys);
    // The page-file figures add swap to physical memory.
    total_page_file = total_phys + swapTotal;
    avail_page_file = avail_phys + swapFree;

    // The user address space: the limit when one is set, else the 47 bits of x86-64 user space.
    rlimit limit{};
    total_virtual = (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
                        ? static_cast<ULONGLONG>(limit.rlim_cur)
                        : (1ULL << 47);
    ULONGLONG used = 0;
    ReadKiloBytes("/proc/self/status", "VmSize", used);
    // A VmSize above the limit gives 0 rather than wrapping.
    avail_virtual = used < total_virtual ? total_virtual - used : 0;
}

void t_logger_mem_info::AppendBody(std::string& out) const {
    Put<uint32_t>(out, status_size);
    Put<uint32_t>(out, memory_load);
    Put<ULONGLONG>(out, total_phys);
    Put<ULONGLONG>(out, avail_phys);
    Put<ULONGLONG>(out, total_page_file);
    Put<ULONGLONG>(out, avail_page_file);
    Put<ULONGLONG>(out, total_virtual);
    Put<ULONGLONG>(out, avail_virtual);
    Put<ULONGLONG>(out, avail_extended_virtual);
    PutString(out, text.str());
}

}  // namespace QorUtilLibrary::Logging
