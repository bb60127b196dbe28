/*
 * Measures machine-wide CPU load from /proc/stat. TakeSample reads the cumulative times and keeps
 * the previous reading, and GetCPULoad turns the difference into a busy fraction. The first sample
 * takes two readings 250 ms apart. Each later sample covers the time since the call before it.
 * AppendBody writes only the latest cumulative times and the text.
 */
#include "t_logger_cpu_info.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "LogBytes.h"

namespace QorUtilLibrary::Logging {

using namespace QorUtil::Internal;

namespace {

// The machine's times from the first line of /proc/stat, in 100 ns units: idle (with waiting for
// input and output), kernel (idle included) and user.
bool ReadSystemTimes(ULONGLONG& idle, ULONGLONG& kernel, ULONGLONG& user) {
    FILE* f = std::fopen("/proc/stat", "re");
    if (!f)
        return false;
    unsigned long long t[8] = {};
    const int n = std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &t[0], &t[1], &t[2],
                              &t[3], &t[4], &t[5], &t[6], &t[7]);
    std::fclose(f);
    // At least the first four counters are needed. Any later fields that are missing stay zero.
    if (n < 4)
        return false;
    const long ticks = sysconf(_SC_CLK_TCK);
    // At 100 ticks a second, each tick is 100000 units of 100 ns. If the tick rate cannot be read,
    // that value is assumed.
    const ULONGLONG unit = ticks > 0 ? 10000000ULL / static_cast<ULONGLONG>(ticks) : 100000ULL;
    // user nice system idle iowait irq softirq steal
    idle = (t[3] + t[4]) * unit;
    kernel = (t[2] + t[3] + t[4] + t[5] + t[6]) * unit;
    user = (t[0] + t[1]) * unit;
    return true;
}

}  // namespace

t_logger_cpu_info::t_logger_cpu_info(const CString& recordText)
    : t_logger_base_message(CpuKind), text(recordText) {}

int t_logger_cpu_info::TakeSample() {
    if (!has_previous) {
        if (!ReadSystemTimes(previous_idle_time, previous_kernel_time, previous_user_time)) {
            times_read = false;
            load = GetCPULoad();
            return 0;
        }
        has_previous = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    } else {
        previous_idle_time = idle_time;
        previous_kernel_time = kernel_time;
        previous_user_time = user_time;
    }
    times_read = ReadSystemTimes(idle_time, kernel_time, user_time);
    load = GetCPULoad();
    return times_read ? 1 : 0;
}

float t_logger_cpu_info::GetCPULoad() const {
    if (!times_read)
        return -1.0f;
    const double idle = static_cast<double>(idle_time) - static_cast<double>(previous_idle_time);
    const double busy = static_cast<double>(kernel_time + user_time) -
                        static_cast<double>(previous_kernel_time + previous_user_time);
    if (busy <= 0.0)
        return 1.0f;
    // Busy is the whole elapsed time, because kernel already includes idle. An idle delta of 750
    // out of 1000 gives a load of 0.25.
    return static_cast<float>(1.0 - idle / busy);
}

void t_logger_cpu_info::AppendBody(std::string& out) const {
    Put<ULONGLONG>(out, idle_time);
    Put<ULONGLONG>(out, kernel_time);
    Put<ULONGLONG>(out, user_time);
    PutString(out, text.str());
}

}  // namespace QorUtilLibrary::Logging
