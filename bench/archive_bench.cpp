// Reading one million 20-byte records from a disk file through an archive: plainly, with the
// archive's own position taken before every record (as the element readers do), and with the
// file's position asked through GetFile(), which gives back the read-ahead every time. Prints
// the cost of the positions over the plain read (goal: under 10%).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "CArchive.h"
#include "CFile.h"

namespace {

constexpr int kRecords = 1000000;

// int, double and a 7-character text: 4 + 8 + 1 + 7 bytes.
const CString& DataFile() {
    static const CString path = [] {
        char pattern[] = "/tmp/qor-archive-bench-XXXXXX";
        int fd = ::mkstemp(pattern);
        if (fd >= 0)
            ::close(fd);
        CFile file(pattern, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < kRecords; ++i)
            ar << i << i * 0.5 << CString("record");
        ar.Close();
        file.Close();
        return CString(pattern);
    }();
    return path;
}

enum class Position { none, archive, file };

// Reads `records` records once.
void ReadOnce(Position position, int records) {
    CFile file(DataFile(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    ULONGLONG sum = 0;
    int n;
    double d;
    CString text;
    for (int i = 0; i < records; ++i) {
        if (position == Position::archive)
            sum += ar.GetPosition();
        else if (position == Position::file)
            sum += ar.GetFile()->GetPosition();
        ar >> n >> d >> text;
    }
    benchmark::DoNotOptimize(sum);
}

void Read(benchmark::State& state, Position position, int records) {
    for (auto _ : state)
        ReadOnce(position, records);
    state.SetItemsProcessed(int64_t(state.iterations()) * records);
}

double BestSeconds(Position position) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        ReadOnce(position, kRecords);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    DataFile();
    benchmark::RegisterBenchmark("PlainRead", Read, Position::none, kRecords)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadWithArchivePosition", Read, Position::archive, kRecords)
        ->Unit(benchmark::kMillisecond);
    // A tenth of the records: the file's position costs a seek and a re-read each time.
    benchmark::RegisterBenchmark("ReadWithFilePosition_TenthOfRecords", Read, Position::file,
                                 kRecords / 10)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    double plain = BestSeconds(Position::none);
    double positions = BestSeconds(Position::archive);
    std::printf(
        "\n%d records, best of 5: plain %.3f s, with GetPosition %.3f s: %+.1f%% "
        "(goal: under 10%%)\n",
        kRecords, plain, positions, (positions / plain - 1) * 100);
    std::remove(DataFile().GetString());
    return 0;
}
