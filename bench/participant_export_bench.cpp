// 100,000 participants exported to a text file (ObjectExporter::ToCSV: rows built, saved
// atomically) beside a plain write of the same bytes to the same folder, synced to disk as the
// export's save is (goal: 2 or less).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BestTimes.h"
#include "CArea.h"
#include "CParticipant.h"
#include "CParticipantArray.h"
#include "CParticipantSelector.h"
#include "CScheme.h"
#include "CSchool.h"
#include "ObjectExporter.h"
#include "RbdRegion.h"
#include "RbdRegionArray.h"
#include "RecordingFileChooser.h"
#include "RecordingNotifier.h"

namespace {

constexpr long kParticipants = 100000;

struct Fixture {
    std::string folder;
    RBD::CRegion region;
    RBD::CArea area;
    std::vector<std::unique_ptr<RBD::CSchool>> schools;
    CParticipantArray participants;
    CParticipantSelector selector;
    SCHEME::CScheme scheme;
    RBD::CRegionArray regions;
    std::string bytes;
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void Setup() {
    Fixture& f = Data();
    char folder[] = "/tmp/qor-export-bench-XXXXXX";
    f.folder = ::mkdtemp(folder);
    f.region.SetRegionCode(77);
    f.area.SetAreaCode(12);
    f.selector.SetSubjectCode(2).AddExamDate("27.05.2026");
    for (long i = 0; i < kParticipants; ++i) {
        auto school = std::make_unique<RBD::CSchool>();
        school->SetSchoolCode(i % 5000);
        _smart_ptr_t<CParticipant> p(new CParticipant);
        p->SetREGION(&f.region);
        p->SetArea(&f.area);
        p->SetSchool(school.get());
        p->SetSurname(i % 100 ? "Константинопольский" : "Д'Артаньян#Гасконь");
        p->SetName("Александр");
        p->SetSecondName("Владимирович");
        p->SetDocumentSeries("4510");
        CString number;
        number.Format("%06ld", i);
        p->SetDocumentNumber(number);
        f.participants.Add(p);
        f.schools.push_back(std::move(school));
    }
}

void Export(benchmark::State& state) {
    Fixture& f = Data();
    QorTest::RecordingFileChooser chooser;
    Platform::RecordingNotifier notifier;
    const CString path = (f.folder + "/Participants.csv").c_str();
    for (auto _ : state) {
        chooser.Answer(path);
        ObjectExporter::ToCSV(f.scheme, f.regions, f.selector, f.participants, f.folder.c_str());
    }
    std::ifstream in(f.folder + "/Participants.csv", std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (notifier.Boxes().empty() || notifier.Boxes().back().text != "Экспорт участников завершен.")
        state.SkipWithError("the export failed");
}

void PlainWrite(benchmark::State& state) {
    Fixture& f = Data();
    const std::string path = f.folder + "/plain.csv";
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(f.bytes.data(), 1, f.bytes.size(), file) != f.bytes.size()) {
            state.SkipWithError("plain write failed");
            break;
        }
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Setup();
    benchmark::RegisterBenchmark("ParticipantExportCsv", Export)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("PlainWriteSameBytes", PlainWrite)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    QorBench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& best = reporter.Best();
    if (best.count("ParticipantExportCsv") && best.count("PlainWriteSameBytes"))
        std::printf(
            "\n%ld participants (%zu bytes), best of the repetitions: export / plain write "
            "%.2f (goal: 2 or less)\n",
            kParticipants, Data().bytes.size(),
            best.at("ParticipantExportCsv") / best.at("PlainWriteSameBytes"));
    benchmark::Shutdown();
    std::filesystem::remove_all(Data().folder);
    return 0;
}
