// The appeals manager finding the sheets of 200 items in a projects tree of 20,000 files, as one
// processing does (a new finder, so the tree is read once), beside one plain recursive walk of
// the same tree. After the table it prints the finder's best time over the walk's: the goal is
// 1.5 or less.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BestTimes.h"
#include "CString.h"
#include "SheetFinder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;
constexpr int kItems = 200;

const fs::path& Tree() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "qor-am-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        const fs::path project = fs::path(pattern) / "projects" / "Math2026";
        for (int folder = 0; folder < kFolders; ++folder) {
            char name[32];
            std::snprintf(name, sizeof name, "Batch%03d", folder);
            fs::create_directories(project / name);
            for (int file = 0; file < kFilesPerFolder; ++file) {
                char file_name[32];
                std::snprintf(file_name, sizeof file_name, "%08d.TIF",
                              folder * kFilesPerFolder + file);
                std::ofstream(project / name / file_name) << "x";
            }
        }
        return fs::path(pattern);
    }();
    return root;
}

void Finder_200Items(benchmark::State& state) {
    const CString projects((Tree() / "projects").string());
    for (auto _ : state) {
        AppealsManager::SheetFinder finder(projects, {});
        int found = 0;
        for (int item = 0; item < kItems; ++item) {
            CString name;
            // Spread over the tree, lower case and without extension as the records hold them.
            name.Format("%08d", item * (kFolders * kFilesPerFolder / kItems) + item % 7);
            found += finder.FindImage(name, "math2026").has_value();
        }
        if (found != kItems)
            state.SkipWithError("items not found");
    }
}

void PlainWalk(benchmark::State& state) {
    for (auto _ : state) {
        size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(Tree() / "projects"))
            files += !entry.is_directory();
        benchmark::DoNotOptimize(files);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Tree();
    benchmark::RegisterBenchmark("Finder_200Items", Finder_200Items)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("PlainWalk", PlainWalk)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    QorBench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& best = reporter.Best();
    if (best.count("Finder_200Items") && best.count("PlainWalk"))
        std::printf("\nFinder / plain walk, best of the repetitions (goal: 1.5 or less): %.2f\n",
                    best.at("Finder_200Items") / best.at("PlainWalk"));
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Tree(), ec);
    return 0;
}
