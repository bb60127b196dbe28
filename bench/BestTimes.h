#pragma once

// A console reporter that also keeps the best real time of each benchmark over its repetitions,
// for the ratios a benchmark program prints after its table.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace QorBench {

// Repetitions for a benchmark that runs once per repetition (a long run, or one set up afresh
// each time): on a shared machine one run swings several-fold, and the best of three does not
// settle.
constexpr int kSingleRunRepetitions = 12;

class BestTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double time = run.GetAdjustedRealTime();
            auto it = m_best.find(name);
            if (it == m_best.end() || time < it->second)
                m_best[name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>& Best() const { return m_best; }

private:
    std::map<std::string, double> m_best;
};

}  // namespace QorBench
