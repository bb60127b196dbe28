#pragma once

// The memory a process keeps, as its own code sees it: with a sanitizer, what the sanitizer keeps
// for itself is left out. Its allocator holds freed blocks back in a quarantine, and its shadow
// keeps, for every address the program has touched, an eighth as much; neither is memory the
// program kept. Counted from the process's mappings page by page: the kernel's running total in
// /proc/self/status is kept per processor and may lag by megabytes.
#include <fstream>
#include <string>

#include "ChildRun.h"

#ifdef QOR_TEST_SANITIZED
extern "C" void __sanitizer_purge_allocator();
#endif

namespace QorTest {

/// Lets a sanitizer's allocator give back the blocks it holds in its quarantine; nothing without
/// one. A test that measures the peak of a load freeing large blocks as it goes calls it as it
/// frees them, or the quarantine, hundreds of MiB, is what it measures.
inline void EmptyQuarantine() {
#ifdef QOR_TEST_SANITIZED
    __sanitizer_purge_allocator();
#endif
}

/// The resident memory of the process in KiB; with a sanitizer, after its quarantine is emptied
/// and without its shadow.
inline long ResidentKiB() {
#ifdef QOR_TEST_SANITIZED
    __sanitizer_purge_allocator();
    // The shadow of x86-64 from the start of its low part to the end of its high part.
    const unsigned long shadowFrom = 0x7fff8000UL, shadowTo = 0x10007fff8000UL;
    std::ifstream maps("/proc/self/smaps");
    long kib = 0;
    bool shadow = false;
    for (std::string line; std::getline(maps, line);) {
        const size_t dash = line.find('-');
        const size_t blank = line.find(' ');
        if (dash != std::string::npos && blank != std::string::npos && dash < blank &&
            line.find(':') > blank) {
            const unsigned long from = std::stoul(line.substr(0, dash), nullptr, 16);
            shadow = from >= shadowFrom && from < shadowTo;
        } else if (!shadow && line.compare(0, 4, "Rss:") == 0) {
            kib += std::stol(line.substr(4));
        }
    }
    return kib;
#else
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.compare(0, 4, "Rss:") == 0)
            return std::stol(line.substr(4));
    return ProcStatusKiB("VmRSS");
#endif
}

}  // namespace QorTest
