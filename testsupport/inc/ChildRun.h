#pragma once

// Runs part of a test in a forked child and reports how far the child's resident memory rose at
// its peak. A load that ought to stay small is measured on its own, not against the peak of the
// tests that ran before it, and one that does not stay small cannot take the test program with
// it. Without a sanitizer the child's address space is also capped; a sanitizer reserves
// terabytes of address space up front, so there only the peak is measured.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define QOR_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_TEST_SANITIZED 1
#endif
#endif

namespace QorTest {

struct ChildRun {
    bool finished = false;   // `body` returned and the child reported back
    std::string text;        // what `body` returned
    long peakGrowthMiB = 0;  // the child's peak resident memory above what it started with
};

/// A field of /proc/self/status in KiB ("VmRSS", "VmHWM", "VmSize"); 0 when missing.
inline long ProcStatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

/// Runs `body` in a child whose address space may grow by `capMiB` at most (unless sanitized).
inline ChildRun RunInChild(const std::function<std::string()>& body, long capMiB) {
    ChildRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return run;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return run;
    }
    if (pid == 0) {
        close(pipeFds[0]);
#ifndef QOR_TEST_SANITIZED
        const rlim_t cap = (static_cast<rlim_t>(ProcStatusKiB("VmSize")) << 10) +
                           (static_cast<rlim_t>(capMiB) << 20);
        const rlimit limit{cap, cap};
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)capMiB;
#endif
        const long start = ProcStatusKiB("VmRSS");
        std::string report = body();
        const long peak = ProcStatusKiB("VmHWM");
        report = std::to_string((peak - start) / 1024) + "\n" + report;
        for (size_t at = 0; at < report.size();) {
            const ssize_t n = write(pipeFds[1], report.data() + at, report.size() - at);
            if (n <= 0)
                break;
            at += static_cast<size_t>(n);
        }
        // No destructors or leak checks of the parent's objects in the child.
        _exit(0);
    }
    close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t line = report.find('\n');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line == std::string::npos)
        return run;
    run.finished = true;
    run.peakGrowthMiB = std::stol(report.substr(0, line));
    run.text = report.substr(line + 1);
    return run;
}

}  // namespace QorTest
