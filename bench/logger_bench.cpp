// 100,000 Trace calls to a text log and to a binary log, beside spdlog's basic file sink flushing
// every message; prints how long each of ours takes against spdlog (the goal is at most 1.0).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "Logging.h"

#ifdef QOR_HAVE_SPDLOG
#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#endif

namespace {

using namespace QorUtilLibrary::Logging;

// Each timed pass writes this many messages, and the items processed are iterations times this, so
// one pass of 100,000 counts as 100,000 items.
constexpr int kMessages = 100000;
// Set by main before any benchmark runs; the text log, the binary log and the spdlog file all go
// into it, and main removes the folder at the end.
std::string g_folder;

// The whole timed loop runs against one logger set up here; if no logger can be initialized, the
// run is skipped with an error and reports no items.
void TraceToLog(benchmark::State& state, int mode, const char* application) {
    t_logger_config_t config;
    // snprintf cuts an overlong folder or application name to the fixed field and always ends it
    // with a null.
    std::snprintf(config.folder, sizeof config.folder, "%s", g_folder.c_str());
    std::snprintf(config.application, sizeof config.application, "%s", application);
    config.mode = mode;
    config.min_level = 0;
    // With minimum level 0, no message is filtered out before it is written.
    config.rotate_at_start = 1;
    if (!InitializeLogger(config)) {
        state.SkipWithError("no logger slot");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i)
            Trace(Level::Info, "QorDat", "CScheme.cpp", "LoadFile", 128,
                  "Loaded element %d of the scheme '%s'\r\n", i, "Quillet");
    }
    // This runs after the loop has ended, so closing the log is not part of the timed time.
    DeinitializeLogger();
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_TraceTextLog(benchmark::State& state) {
    TraceToLog(state, 1, "text");
}
void BM_TraceBinaryLog(benchmark::State& state) {
    TraceToLog(state, 2, "binary");
}
// One pass of 100,000 messages per repetition; the repetition count comes from the flags passed in
// main.
BENCHMARK(BM_TraceTextLog)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceBinaryLog)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef QOR_HAVE_SPDLOG
void BM_SpdlogBasicFile(benchmark::State& state) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(g_folder + "/spdlog.log");
    spdlog::logger logger("bench", sink);
    logger.set_level(spdlog::level::trace);
    // Flushing from the lowest level on means every message is flushed, as the comparison
    // requires.
    logger.flush_on(spdlog::level::trace);
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i)
            logger.info("Loaded element {} of the scheme '{}'", i, "Quillet");
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_SpdlogBasicFile)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

// Keeps the median of each benchmark's repetitions for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the usual table first, then keeps the median aggregate of each benchmark unless it
    // had an error; these aggregates exist only because main asks for repetitions.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred)
                median[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> median;
};

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/qorlogbenchXXXXXX";
    // mkdtemp replaces the XXXXXX in place with a fresh name, and a failure ends the program with
    // 1 before anything runs.
    if (!mkdtemp(pattern))
        return 1;
    g_folder = pattern;
    QorBench::InitializeInterleaved(
        argc, argv, {"--benchmark_repetitions=9", "--benchmark_display_aggregates_only=true"});
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto spd = reporter.median.find("BM_SpdlogBasicFile");
    // Without spdlog, or with a zero median, there is nothing to divide by; for example, a text
    // median of 120 ms against spdlog's 150 ms prints 0.80.
    if (spd != reporter.median.end() && spd->second > 0) {
        for (const char* ours : {"BM_TraceTextLog", "BM_TraceBinaryLog"}) {
            const auto it = reporter.median.find(ours);
            if (it != reporter.median.end())
                std::printf("%s / BM_SpdlogBasicFile: %.2f\n", ours, it->second / spd->second);
        }
    } else {
        std::printf("spdlog not found: no ratio\n");
    }
    std::filesystem::remove_all(g_folder);
    return 0;
}
