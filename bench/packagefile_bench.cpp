// Saving and loading a package of 10,000 forms as B2P and as CSV, each beside a plain write and
// read of the same bytes through the same atomic save and the same file class. Prints the ratio
// of each format to its plain counterpart (goal: within 2x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AttachmentFolder.h"
#include "B2PFile.h"
#include "CFile.h"
#include "CStdioFile.h"
#include "CsvLine.h"
#include "SafeSave.h"
#include "package_header_t.h"

using namespace QorDat::Internal;

namespace {

constexpr int kForms = 10000;
constexpr int kFields = 24;

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/qor-package-bench-XXXXXX";
        return std::string(::mkdtemp(pattern));
    }();
    return folder;
}

CString PathOf(const char* name) {
    return CString((Folder() + "/" + name).c_str());
}

// A form as the station keys it in: names, codes and marks.
const B2PForm& SampleForm() {
    static const B2PForm form = [] {
        B2PForm f;
        f.controlSum = "5D41402ABC4B2A76B9719D911017C592";
        f.blockName = "Бланк ответов";
        f.pageNumber = 1;
        for (int i = 0; i < kFields; ++i) {
            CString name, value;
            name.Format("Ответ%02d", i + 1);
            value.Format(i % 3 ? "%d" : "Значение поля %d", i * 7);
            f.values.emplace_back(name, value);
        }
        return f;
    }();
    return form;
}

CsvLayout SampleLayout() {
    CsvLayout layout;
    for (const auto& [name, value] : SampleForm().values)
        layout.push_back({CsvField::Text, 1, 1, name});
    return layout;
}

std::vector<CString> SampleValues() {
    std::vector<CString> values;
    for (const auto& [name, value] : SampleForm().values)
        values.push_back(value);
    return values;
}

void SaveB2P() {
    const package_header_t header;
    long handed = 0;
    Platform::SaveFileAtomically(
        PathOf("pack.b2p"),
        [&](Platform::SafeSaveSink& sink, CString* error) {
            return WriteB2P(
                sink, "pack.b2p", header, kForms,
                [&](B2PForm& form) {
                    form = SampleForm();
                    return ++handed <= kForms;
                },
                error);
        },
        nullptr);
}

void LoadB2P() {
    AttachmentFolder folder;
    B2PReader reader;
    package_header_t header;
    if (!reader.Open(PathOf("pack.b2p"), folder, header, {}, nullptr))
        std::abort();
    B2PForm form;
    for (long i = 0; i < reader.FormCount(); ++i)
        if (!reader.ReadForm(form, nullptr))
            std::abort();
}

void SaveCsv() {
    const CsvLayout layout = SampleLayout();
    const std::vector<CString> values = SampleValues();
    Platform::SaveFileAtomically(
        PathOf("pack.csv"),
        [&](Platform::SafeSaveSink& sink, CString*) {
            std::string line;
            for (int i = 0; i < kForms; ++i) {
                line.clear();
                WriteCsvLine(layout, values, ';', line);
                line += "\r\n";
                if (!sink.Write(line))
                    return false;
            }
            return true;
        },
        nullptr);
}

void LoadCsv() {
    const CsvLayout layout = SampleLayout();
    CStdioFile file(PathOf("pack.csv"), CFile::modeRead | CFile::typeText);
    CString line;
    std::vector<CString> values;
    while (file.ReadString(line)) {
        line.Trim();
        if (!line.IsEmpty() && !ReadCsvLine(layout, line.str(), ';', values, nullptr))
            std::abort();
    }
}

// The same bytes saved and read plainly.
std::string Bytes(const char* name) {
    CFile file(PathOf(name), CFile::modeRead);
    std::string bytes(size_t(file.GetLength()), '\0');
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

void PlainSave(const char* name, const std::string& bytes) {
    Platform::SaveFileAtomically(PathOf(name), bytes, nullptr);
}

void PlainLoad(const char* name) {
    CFile file(PathOf(name), CFile::modeRead);
    std::vector<char> piece(64 * 1024);
    while (file.Read(piece.data(), UINT(piece.size())) > 0) {
    }
}

double BestSeconds(const std::function<void()>& run) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Run(benchmark::State& state, std::function<void()> run) {
    for (auto _ : state)
        run();
    state.SetItemsProcessed(int64_t(state.iterations()) * kForms);
}

}  // namespace

int main(int argc, char** argv) {
    SaveB2P();
    SaveCsv();
    const std::string b2p = Bytes("pack.b2p");
    const std::string csv = Bytes("pack.csv");
    const struct {
        const char* name;
        std::function<void()> run;
    } runs[] = {
        {"SaveB2P", SaveB2P}, {"PlainSaveB2PBytes", [&] { PlainSave("plain.b2p", b2p); }},
        {"LoadB2P", LoadB2P}, {"PlainLoadB2PBytes", [] { PlainLoad("pack.b2p"); }},
        {"SaveCsv", SaveCsv}, {"PlainSaveCsvBytes", [&] { PlainSave("plain.csv", csv); }},
        {"LoadCsv", LoadCsv}, {"PlainLoadCsvBytes", [] { PlainLoad("pack.csv"); }},
    };
    for (const auto& r : runs)
        benchmark::RegisterBenchmark(r.name, Run, r.run)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%d forms of %d fields, best of 5 (goal: within 2x of the plain bytes):\n",
                kForms, kFields);
    for (size_t i = 0; i + 1 < std::size(runs); i += 2) {
        const double format = BestSeconds(runs[i].run);
        const double plain = BestSeconds(runs[i + 1].run);
        std::printf("  %-8s %.3f s, plain %.3f s: %.2fx\n", runs[i].name, format, plain,
                    format / plain);
    }
    std::filesystem::remove_all(Folder());
    return 0;
}
