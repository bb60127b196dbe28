// One appeal protocol filled and saved by the workbook engine (template read, the cells of a
// written appeal written, a few frames cleared, page 7's rows deleted, the copy saved), beside
// libxlsxwriter writing the same cells into a new workbook. The engine's save waits for the disk
// to hold the copy, which libxlsxwriter's does not: the goal (2 or less, in real and in processor
// time) is on the pair with both files synced; beside it are printed the pair with neither synced,
// the engine's synced save over libxlsxwriter's unsynced one, and the engine without its file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BestTimes.h"
#include "Interleaved.h"
#include "SheetLayout.h"
#include "SheetWorkbook.h"

#ifdef QOR_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace {

// Keeps the best processor time of each benchmark as well.
class BestTimesAndCpu : public QorBench::BestTimes {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double time = run.GetAdjustedCPUTime();
            auto it = m_cpu.find(name);
            if (it == m_cpu.end() || time < it->second)
                m_cpu[name] = time;
        }
        BestTimes::ReportRuns(runs);
    }
    const std::map<std::string, double>& BestCpu() const { return m_cpu; }

private:
    std::map<std::string, double> m_cpu;
};

struct Cell {
    int sheet, row, column;
    std::string text;
};

// About the entries of a written appeal: the form, appendices 1 and 2, the materials page (the
// hidden pages are not written, only hidden).
const std::vector<Cell>& Cells() {
    static const std::vector<Cell> cells = [] {
        std::vector<Cell> out;
        for (int s : {1, 4, 5, 7}) {
            out.push_back({s, 1, 1, "6F9619FF-8B86-D011-B42D-00C04FC964FF"});
            out.push_back({s, 2, 1, "77-0001-2026"});
        }
        for (int c = 2; c <= 28; ++c)
            for (int r : {4, 7, 9, 11, 27})
                out.push_back({1, r, c, std::to_string(c % 10)});
        for (int r = 13; r <= 91; r += 2) {
            out.push_back({4, r, 1, "12(B05)"});
            out.push_back({4, r, 6, "answer text"});
        }
        for (int r = 15; r <= 53; r += 2) {
            out.push_back({5, r, 4, "5 [05]"});
            out.push_back({5, r, 8, "2"});
        }
        for (int c = 2; c <= 21; ++c)
            for (int r : {15, 18, 26, 35})
                out.push_back({7, r, c, "1"});
        return out;
    }();
    return cells;
}

const std::string& TemplateBytes() {
    static const std::string bytes = [] {
        std::ifstream in(QOR_SOURCE_DIR "/appeals/templates/protocol-all.layout");
        std::string layout(std::istreambuf_iterator<char>(in), {});
        return QorSheet::BuildFromLayout(layout)->Save(true);
    }();
    return bytes;
}

std::string TempPath(const char* name) {
    return "/tmp/qor-sheet-bench-" + std::to_string(::getpid()) + "-" + name;
}

// The protocol filled in the engine, as the printer fills it.
std::unique_ptr<QorSheet::Workbook> Filled() {
    auto book = QorSheet::Workbook::Load(TemplateBytes());
    for (const Cell& c : Cells())
        book->SetText(c.sheet, c.row, c.column, CString(c.text));
    for (QorSheet::Edge e :
         {QorSheet::Edge::Left, QorSheet::Edge::Right, QorSheet::Edge::Top, QorSheet::Edge::Bottom})
        book->ClearEdge(1, {59, 1, 60, 32}, e);
    for (int c = 31; c <= 39; ++c)
        book->DeleteShiftUp(7, {31, 1, 31, c});
    for (int s : {2, 3, 6, 8, 9})
        book->SetSheetVisibility(s, QorSheet::Visibility::VeryHidden);
    return book;
}

void Engine(benchmark::State& state) {
    const std::string path = TempPath("engine.xlsx");
    for (auto _ : state)
        if (!Filled()->SaveAs(CString(path), false, nullptr))
            state.SkipWithError("save failed");
    std::remove(path.c_str());
}

// The same bytes written to the file as libxlsxwriter writes its own: plainly, not synced.
void EngineUnsynced(benchmark::State& state) {
    const std::string path = TempPath("engine-unsynced.xlsx");
    for (auto _ : state) {
        const std::string bytes = Filled()->Save(false);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written =
            file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (!file || std::fclose(file) != 0 || !written)
            state.SkipWithError("write failed");
    }
    std::remove(path.c_str());
}

// The same without the file: what the atomic save's writing and syncing adds shows beside it.
void EngineInMemory(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Filled()->Save(false));
}

#ifdef QOR_HAVE_XLSXWRITER
bool SyncFileAndFolder(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY);
    const bool fileSynced = file >= 0 && fsync(file) == 0;
    if (file >= 0)
        close(file);
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    const bool folderSynced = dir >= 0 && fsync(dir) == 0;
    if (dir >= 0)
        close(dir);
    return fileSynced && folderSynced;
}

// The same cells written into a new workbook by libxlsxwriter.
bool WriteWithXlsxwriter(const std::string& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    std::vector<lxw_worksheet*> sheets;
    for (int s = 1; s <= 9; ++s)
        sheets.push_back(workbook_add_worksheet(book, nullptr));
    for (const Cell& c : Cells())
        worksheet_write_string(sheets[static_cast<size_t>(c.sheet - 1)],
                               static_cast<lxw_row_t>(c.row - 1),
                               static_cast<lxw_col_t>(c.column - 1), c.text.c_str(), nullptr);
    return workbook_close(book) == LXW_NO_ERROR;
}

void Xlsxwriter(benchmark::State& state) {
    const std::string path = TempPath("xlsxwriter.xlsx");
    for (auto _ : state)
        if (!WriteWithXlsxwriter(path))
            state.SkipWithError("libxlsxwriter failed");
    std::remove(path.c_str());
}

// libxlsxwriter's file made as durable as the engine's copy: the file and its folder synced.
void XlsxwriterSynced(benchmark::State& state) {
    const std::string path = TempPath("xlsxwriter-synced.xlsx");
    for (auto _ : state)
        if (!WriteWithXlsxwriter(path) || !SyncFileAndFolder(path))
            state.SkipWithError("libxlsxwriter failed");
    std::remove(path.c_str());
}
#endif

}  // namespace

int main(int argc, char** argv) {
    TemplateBytes();
    benchmark::RegisterBenchmark("Protocol_Engine", Engine)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("Protocol_EngineUnsynced", EngineUnsynced)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("Protocol_EngineInMemory", EngineInMemory)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
#ifdef QOR_HAVE_XLSXWRITER
    benchmark::RegisterBenchmark("Protocol_Xlsxwriter", Xlsxwriter)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("Protocol_XlsxwriterSynced", XlsxwriterSynced)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
#endif
    // Another program's disk writes weigh on both synced saves alike.
    QorBench::InitializeInterleaved(argc, argv);
    BestTimesAndCpu reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& best = reporter.Best();
    const auto& cpu = reporter.BestCpu();
    auto ratio = [&](const char* ours, const char* theirs, const char* what, const char* goal) {
        if (best.count(ours) && best.count(theirs))
            std::printf("%s, best of 5: %.2f real, %.2f processor%s\n", what,
                        best.at(ours) / best.at(theirs), cpu.at(ours) / cpu.at(theirs), goal);
    };
    std::printf("\n%zu cells per protocol\n", Cells().size());
    ratio("Protocol_Engine", "Protocol_XlsxwriterSynced",
          "Engine / libxlsxwriter, both files synced", " (goal: 2 or less)");
    ratio("Protocol_EngineUnsynced", "Protocol_Xlsxwriter",
          "Engine / libxlsxwriter, neither file synced", "");
    ratio("Protocol_Engine", "Protocol_Xlsxwriter", "Engine synced / libxlsxwriter unsynced", "");
    ratio("Protocol_EngineInMemory", "Protocol_Xlsxwriter",
          "Engine without its file / libxlsxwriter unsynced", "");
    if (!best.count("Protocol_Xlsxwriter"))
        std::printf("libxlsxwriter not found: no yardstick (install libxlsxwriter-dev)\n");
    benchmark::Shutdown();
    return 0;
}
