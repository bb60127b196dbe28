#pragma once

// Benchmark flags with the repetitions of all benchmarks interleaved at random, so that other
// programs' load on the machine (its processors, its disk) weighs on every side of a ratio alike.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace QorBench {

/// benchmark::Initialize with interleaved repetitions and `flags`; flags given on the command line
/// come later and win.
inline void InitializeInterleaved(int argc, char** argv, std::vector<std::string> flags = {}) {
    // The flags outlive the call, as the command line's own do.
    static std::vector<std::string> kept;
    kept = std::move(flags);
    kept.insert(kept.begin(), "--benchmark_enable_random_interleaving=true");
    std::vector<char*> args(argv, argv + argc);
    for (size_t i = 0; i < kept.size(); ++i)
        args.insert(args.begin() + 1 + long(i), kept[i].data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

}  // namespace QorBench
