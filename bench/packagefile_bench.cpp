// Saving and loading a package of 10,000 forms as B2P and as CSV through SaveFile and LoadFile,
// each beside a plain write and read of the same bytes through the same file classes (the
// archive over the atomic save for B2P, text lines for CSV) without the format's own work:
// reading the name against the scheme, building and checking records, quoting, delimiter
// detection, binding forms. The plain CSV read still splits each line into its fields, quoted
// ones unquoted, as any reader of the file must. Prints the ratio of each format to its plain
// counterpart (goal: within 2x), the rounds of the two sides taken in turn so that other
// programs' load weighs on both alike.
//
// A save must bring every form's and the package's control sums up to date before it writes any
// format, a large share of its time: the plain writes work them out too, as a saved package has
// to carry them. The sums are also timed on their own and printed under each save with the ratio
// that leaves them out on both sides.
//
// A B2P load works the sums out again for the forms it read, so its plain read does so too.
//
// A load is timed up to the loaded package, as an operator waits for it when opening one: the
// plain reads keep nothing, so neither side times letting go of what it read. The loaded package
// is released outside the timed region, and that release is timed and printed on its own.
//
// SaveFile and LoadFile read the package name with the station's settings, found through
// settings.xml beside the library: the benchmark runs again from a private copy of itself with
// the library, those settings and a registry of its own beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "CArchive.h"
#include "CFile.h"
#include "CSheetValueArray.h"
#include "CStdioFile.h"
#include "CSubjectSheet.h"
#include "DemoScheme.h"
#include "Relocation.h"
#include "SafeSave.h"
#include "SinkFile.h"
#include "UtilRegistry.h"

namespace {

constexpr int kForms = 10000;

constexpr char kFolderVariable[] = "QOR_PACKAGE_BENCH_FOLDER";
// A name the demo scheme reads: department 7701, subject 01, test type 4, the registration sheet.
constexpr char kName[] = "77010140-01-1";

const std::string& Folder() {
    static const std::string folder = QorBench::PrivateFolder(kFolderVariable, "qor-package-bench");
    return folder;
}

void SetStation() {
    const CString key = "SOFTWARE\\QorPackageBench\\Global Settings\\";
    Registry::SetValue(HKEY_LOCAL_MACHINE, key + "Внутреннее использование", 1L);
    Registry::SetValue(HKEY_LOCAL_MACHINE, key + "Код представительства",
                       CString(QorTest::Demo::DepartmentCode));
    Registry::SetValue(HKEY_LOCAL_MACHINE, key + "Название представительства",
                       CString(QorTest::Demo::DepartmentName));
}

CString PathOf(const char* name) {
    return CString((Folder() + "/" + name).c_str());
}

struct Demo {
    _smart_ptr_t<SCHEME::CScheme> scheme = QorTest::Demo::MakeScheme();
    // The registration sheet: surname, name and a mark.
    const SCHEME::CSubjectSheet* sheet = QorTest::Demo::RussianSheet(*scheme);
};

const Demo& TheDemo() {
    static const Demo demo;
    return demo;
}

CSheetValueArray& Package() {
    static CSheetValueArray package = [] {
        CSheetValueArray p;
        p.Init(TheDemo().scheme.get(), nullptr);
        for (int i = 0; i < kForms; ++i) {
            _smart_ptr_t<CSheetValue> form(new CSheetValue);
            form->Init(TheDemo().scheme.get(), TheDemo().sheet, nullptr);
            CString surname;
            surname.Format("Фамилия;%d", i);
            form->SetValueAt(surname, 0);
            form->SetValueAt("Имя участника", 1);
            form->SetValueAt(i % 2 ? "1" : "0", 2);
            p.Add(form);
        }
        return p;
    }();
    return package;
}

void Check(int result) {
    if (!result)
        std::abort();
}

CString PackagePath(const char* extension) {
    return PathOf((std::string(kName) + "." + extension).c_str());
}

void Save(const char* extension) {
    Check(Package().SaveFile(PackagePath(extension), nullptr));
}

// The package the last load made, kept until it is released outside the timed region.
std::unique_ptr<CSheetValueArray>& Loaded() {
    static std::unique_ptr<CSheetValueArray> loaded;
    return loaded;
}

void Release() {
    Loaded().reset();
}

void Load(const char* extension) {
    auto package = std::make_unique<CSheetValueArray>();
    package->Init(TheDemo().scheme.get(), nullptr);
    long fresh = -1;
    Check(package->LoadFile(PackagePath(extension), fresh, nullptr));
    if (package->Size() != size_t(kForms))
        std::abort();
    Loaded() = std::move(package);
}

void ControlSums() {
    Package().CalculateCRC(CString());
}

void SaveB2P() {
    Save("b2p");
}

void LoadB2P() {
    Load("b2p");
}

void SaveCsv() {
    Save("csv");
}

void LoadCsv() {
    Load("csv");
}

// The texts and numbers of the B2P file in file order, as they were written.
struct B2PItems {
    std::vector<CString> texts;
    std::vector<int> numbers;
};

// Reads the B2P file through the archive as plain items: header, then per form two texts, two
// numbers, the (name, value) pairs and the block count.
void ReadB2PItems(B2PItems* items) {
    CFile file(PackagePath("b2p"), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString text;
    int number = 0;
    BYTE byte = 0;
    auto takeText = [&] {
        ar >> text;
        if (items)
            items->texts.push_back(text);
    };
    auto takeNumber = [&] {
        ar >> number;
        if (items)
            items->numbers.push_back(number);
        return number;
    };
    for (int i = 0; i < 3; ++i)
        takeText();
    for (int i = 0; i < 4; ++i)
        ar >> byte;
    for (int i = 0; i < 4; ++i)
        takeNumber();
    for (int n = takeNumber(); n > 0; --n)
        takeText();
    takeNumber();
    ar >> byte;
    for (int i = 0; i < 3; ++i)
        takeNumber();
    takeText();
    takeText();
    for (int i = 0; i < 3; ++i)
        takeNumber();
    takeText();
    takeText();
    takeNumber();
    for (int forms = takeNumber(); forms > 0; --forms) {
        takeText();
        takeText();
        takeNumber();
        for (int pairs = takeNumber(); pairs > 0; --pairs) {
            takeText();
            takeText();
        }
        takeNumber();
    }
}

void PlainLoadB2P() {
    ReadB2PItems(nullptr);
    ControlSums();
}

void PlainSaveB2P(const B2PItems& items) {
    ControlSums();
    Platform::SaveFileAtomically(
        PathOf("plain.b2p"),
        [&](Platform::SafeSaveSink& sink, CString*) {
            QorDat::Internal::SinkFile file(sink, "plain.b2p");
            CArchive ar(&file, CArchive::store);
            for (const CString& text : items.texts)
                ar << text;
            for (int number : items.numbers)
                ar << number;
            ar.Close();
            return true;
        },
        nullptr);
}

std::vector<std::string> CsvLines() {
    std::vector<std::string> lines;
    CStdioFile file(PackagePath("csv"), CFile::modeRead | CFile::typeText);
    CString line;
    while (file.ReadString(line))
        lines.push_back(line.str() + "\r\n");
    return lines;
}

// Splits `line` at the delimiter into `fields` (grown as needed) as a plain CSV reader does: a
// field that starts with a quote runs to the quote that closes it, its doubled quotes read as one.
// The number of fields.
size_t SplitCsvLine(std::string_view line, char delimiter, std::vector<CString>& fields) {
    size_t count = 0;
    for (size_t at = 0;;) {
        if (count == fields.size())
            fields.emplace_back();
        std::string& field = fields[count++].str();
        field.clear();
        if (at < line.size() && line[at] == '"') {
            for (++at; at < line.size();) {
                const size_t quote = std::min(line.find('"', at), line.size());
                field.append(line.substr(at, quote - at));
                at = quote + 1;
                if (at >= line.size() || line[at] != '"')
                    break;
                field += '"';
                ++at;
            }
        }
        const size_t end = std::min(line.find(delimiter, std::min(at, line.size())), line.size());
        if (at < end)
            field.append(line.substr(at, end - at));
        if (end == line.size())
            return count;
        at = end + 1;
    }
}

// Each line read, trimmed and split into its fields, as the load reads it; the fields of the
// first form's line stay in `first` when asked for.
void PlainLoadCsv(std::vector<CString>* first = nullptr) {
    CStdioFile file(PackagePath("csv"), CFile::modeRead | CFile::typeText);
    CString line;
    std::vector<CString> fields;
    for (bool header = true; file.ReadString(line);) {
        line.Trim();
        if (line.IsEmpty())
            continue;
        const size_t count = SplitCsvLine(line.str(), ';', fields);
        if (first && !header && first->empty())
            first->assign(fields.begin(), fields.begin() + long(count));
        header = false;
    }
}

void PlainSaveCsv(const std::vector<std::string>& lines) {
    ControlSums();
    Platform::SaveFileAtomically(
        PathOf("plain.csv"),
        [&](Platform::SafeSaveSink& sink, CString*) {
            for (const std::string& line : lines)
                if (!sink.Write(line))
                    return false;
            return true;
        },
        nullptr);
}

double SecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Best {
    double run = 1e9;
    double release = 1e9;  // of the package a load made; 0 for the others
};

constexpr int kRounds = 11;

void Round(const std::function<void()>& run, Best& best) {
    best.run = std::min(best.run, SecondsOf(run));
    const bool loaded = Loaded() != nullptr;
    const double release = SecondsOf(Release);
    best.release = std::min(best.release, loaded ? release : 0.0);
}

Best BestSeconds(const std::function<void()>& run) {
    Best best;
    for (int round = 0; round < kRounds; ++round)
        Round(run, best);
    return best;
}

// The rounds of a format and its plain counterpart taken in turn.
std::pair<Best, Best> BestSecondsInTurn(const std::function<void()>& format,
                                        const std::function<void()>& plain) {
    std::pair<Best, Best> best;
    for (int round = 0; round < kRounds; ++round) {
        Round(format, best.first);
        Round(plain, best.second);
    }
    return best;
}

void Run(benchmark::State& state, std::function<void()> run) {
    for (auto _ : state) {
        run();
        state.PauseTiming();
        Release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kForms);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv(kFolderVariable))
        return QorBench::RunRelocated(argv, Folder(), kFolderVariable, "QorPackageBench");
    SetStation();
    Package().InitFormatCSV(';', 1);
    SaveB2P();
    SaveCsv();
    B2PItems items;
    ReadB2PItems(&items);
    const std::vector<std::string> lines = CsvLines();
    // The plain read splits a line into the values the load gives its form, a quoted delimiter
    // and all.
    std::vector<CString> first;
    PlainLoadCsv(&first);
    if (first.size() < 2 || first[0] != Package().Get(0)->GetValueAt(0) ||
        first[1] != Package().Get(0)->GetValueAt(1)) {
        std::printf("packagefile_bench: the plain CSV read splits lines wrongly\n");
        return 1;
    }
    const struct {
        const char* name;
        std::function<void()> run;
        bool sums;  // both sides of the pair work out the control sums
    } runs[] = {
        {"SaveB2P", SaveB2P, true},
        {"PlainSaveB2PItemsWithSums", [&] { PlainSaveB2P(items); }, true},
        {"LoadB2P", LoadB2P, true},
        {"PlainLoadB2PItemsWithSums", PlainLoadB2P, true},
        {"SaveCsv", SaveCsv, true},
        {"PlainSaveCsvLinesWithSums", [&] { PlainSaveCsv(lines); }, true},
        {"LoadCsv", LoadCsv, false},
        {"PlainLoadCsvLinesSplit", [] { PlainLoadCsv(); }, false},
    };
    for (const auto& r : runs)
        benchmark::RegisterBenchmark(r.name, Run, r.run)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ControlSums", Run, ControlSums)->Unit(benchmark::kMillisecond);
    // A filter asks for some runs only (to profile them): no summary then.
    bool filtered = false;
    for (int i = 1; i < argc; ++i)
        filtered = filtered || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (filtered) {
        std::filesystem::remove_all(Folder());
        return 0;
    }

    std::printf("\n%d forms, best of %d (goal: within 2x of the plain reads and writes):\n", kForms,
                kRounds);
    const double sums = BestSeconds(ControlSums).run;
    for (size_t i = 0; i + 1 < std::size(runs); i += 2) {
        const auto [format, plainBest] = BestSecondsInTurn(runs[i].run, runs[i + 1].run);
        const double plain = plainBest.run;
        std::printf("  %-8s %.2f ms, plain %.2f ms: %.2fx\n", runs[i].name, format.run * 1e3,
                    plain * 1e3, format.run / plain);
        if (format.release > 0)
            std::printf(
                "           releasing the loaded package afterwards (not timed above): "
                "%.2f ms; load and release %.2fx\n",
                format.release * 1e3, (format.run + format.release) / plain);
        if (runs[i].sums)
            std::printf(
                "           control sums, worked out on both sides above: %.2f ms; "
                "without them %.2fx\n",
                sums * 1e3, (format.run - sums) / (plain - sums));
    }
    std::filesystem::remove_all(Folder());
    return 0;
}
