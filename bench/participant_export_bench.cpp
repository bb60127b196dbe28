// 100,000 participants exported to a text file (ObjectExporter::ToCSV: rows built, saved
// atomically) beside a plain loop that formats the same rows from the same participants (codes
// with leading zeros, texts quoted where they would break the row) and writes them to the same
// folder, synced to disk as the export's save is (goal: 2 or less). The two files must match
// byte for byte. Repetitions are interleaved, so other programs' disk writes weigh on both alike.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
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
#include "Interleaved.h"
#include "ObjectExporter.h"
#include "RbdRegion.h"
#include "RbdRegionArray.h"
#include "RecordingFileChooser.h"
#include "RecordingNotifier.h"

namespace {

// 100,000 participants: big enough that the file and the per-row formatting dominate the timing,
// and every hundredth row carries a surname that must be quoted.
constexpr long kParticipants = 100000;

// Everything both benchmarks read, built once by Setup and kept for the whole run. The
// participants are handed the addresses of region, area and the owned schools, so those members
// must stay in place while the participants are read.
struct Fixture {
    std::string folder;
    RBD::CRegion region;
    RBD::CArea area;
    // One school per participant, owned here; unique_ptr keeps each school's address fixed while
    // the vector grows and moves its elements.
    std::vector<std::unique_ptr<RBD::CSchool>> schools;
    CParticipantArray participants;
    CParticipantSelector selector;
    SCHEME::CScheme scheme;
    RBD::CRegionArray regions;
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void Setup() {
    Fixture& f = Data();
    // mkdtemp replaces the six X's in this buffer with a new unique folder name; both the export's
    // file and the plain file are written into that folder.
    char folder[] = "/tmp/qor-export-bench-XXXXXX";
    f.folder = ::mkdtemp(folder);
    f.region.SetRegionCode(77);
    f.area.SetAreaCode(12);
    // The subject code and the single exam date go into every row; the plain loop takes the date
    // back with front().
    f.selector.SetSubjectCode(2).AddExamDate("27.05.2026");
    for (long i = 0; i < kParticipants; ++i) {
        auto school = std::make_unique<RBD::CSchool>();
        // School codes repeat every 5,000 participants, e.g. participant 5,007 gets school 7,
        // written as 000007.
        school->SetSchoolCode(i % 5000);
        _smart_ptr_t<CParticipant> p(new CParticipant);
        p->SetREGION(&f.region);
        p->SetArea(&f.area);
        p->SetSchool(school.get());
        // Surnames of rows 0, 100, 200 and so on hold an apostrophe and the # field separator, so
        // both writers must quote them; the other surnames need no quoting.
        p->SetSurname(i % 100 ? "Константинопольский" : "Д'Артаньян#Гасконь");
        p->SetName("Александр");
        p->SetSecondName("Владимирович");
        p->SetDocumentSeries("4510");
        CString number;
        // Zero-padded to six digits: participant 42 gets the document number 000042.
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
    // The same path main reads back to compare with the plain loop's file.
    const CString path = (f.folder + "/Participants.csv").c_str();
    for (auto _ : state) {
        chooser.Answer(path);
        ObjectExporter::ToCSV(f.scheme, f.regions, f.selector, f.participants, f.folder.c_str());
    }
    // The outcome is read from the last message box the notifier recorded; any other last text, or
    // no box at all, skips the result with an error.
    if (notifier.Boxes().empty() || notifier.Boxes().back().text != "Экспорт участников завершен.")
        state.SkipWithError("the export failed");
}

// Writes code in decimal, left-padded with zeros to width: area 12 with width 3 gives 012, while a
// code longer than width is written whole. 24 characters hold any long.
void AppendCode(std::string& row, long code, size_t width) {
    char digits[24];
    const size_t length = size_t(std::to_chars(digits, digits + sizeof digits, code).ptr - digits);
    if (length < width)
        row.append(width - length, '0');
    row.append(digits, length);
}

// Appends text unchanged when it has no #, double quote, CR or LF; otherwise wraps it in double
// quotes and doubles each inner quote, so a"b becomes "a""b" and Д'Артаньян#Гасконь is written
// inside quotes.
void AppendField(std::string& row, const CString& text) {
    const std::string& value = text.str();
    if (!std::strpbrk(value.c_str(), "#\"\r\n")) {
        row += value;
        return;
    }
    row += '"';
    for (char c : value) {
        if (c == '"')
            row += '"';
        row += c;
    }
    row += '"';
}

std::string PlainPath() {
    return Data().folder + "/plain.csv";
}

void PlainFormatAndWrite(benchmark::State& state) {
    Fixture& f = Data();
    // Read in place, without a counted copy of each participant's pointer.
    const CParticipantArray& participants = f.participants;
    const std::string path = PlainPath();
    // The row buffer outlives the iterations and is emptied after each write, so between
    // iterations it keeps only its capacity.
    std::string rows;
    for (auto _ : state) {
        // Truncates the previous iteration's file. If it cannot be opened, written stays false, no
        // row is built and the benchmark stops with an error below.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        bool written = file != nullptr;
        const CString date = f.selector.GetExamDates().front();
        for (unsigned long i = 0; written && i < participants.Size(); ++i) {
            CParticipant& p = *participants.Get(i).get();
            // Row fields, separated by #: region (2 digits), area (3), school (6) and subject (2),
            // then the date, the three names and the two document parts. A missing region, area or
            // school is written as zeros, e.g. 00.
            AppendCode(rows, p.GetREGION() ? p.GetREGION()->GetRegionCode() : 0, 2);
            rows += '#';
            AppendCode(rows, p.GetArea() ? p.GetArea()->GetAreaCode() : 0, 3);
            rows += '#';
            AppendCode(rows, p.GetSchool() ? p.GetSchool()->GetSchoolCode() : 0, 6);
            rows += '#';
            AppendCode(rows, f.selector.GetSubjectCode(), 2);
            const CString* const texts[] = {&date,
                                            &p.GetSurnameRef(),
                                            &p.GetNameRef(),
                                            &p.GetSecondNameRef(),
                                            &p.GetDocumentSeriesRef(),
                                            &p.GetDocumentNumberRef()};
            for (const CString* text : texts) {
                rows += '#';
                AppendField(rows, *text);
            }
            rows += "\r\n";
            // Written in large pieces, as any buffered writer does.
            if (rows.size() >= (1u << 16) || i + 1 == participants.Size()) {
                // The buffer is written at 65,536 bytes (1 << 16) or after the last row; a short
                // write marks the file failed and ends the row loop.
                written = std::fwrite(rows.data(), 1, rows.size(), file) == rows.size();
                rows.clear();
            }
        }
        // fflush hands the buffered bytes to the system and fsync forces them to disk, so the
        // timing includes the same sync as the export's save. This runs only if every write
        // succeeded.
        written = written && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        if (file)
            std::fclose(file);
        if (!written) {
            state.SkipWithError("plain write failed");
            break;
        }
    }
}

// Reads the whole file as bytes; a missing file yields an empty string.
std::string BytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    // Setup runs once before any benchmark, outside the timed loops.
    Setup();
    benchmark::RegisterBenchmark("ParticipantExportCsv", Export)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("PlainFormatAndWrite", PlainFormatAndWrite)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    QorBench::InitializeInterleaved(argc, argv);
    QorBench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& best = reporter.Best();
    int result = 0;
    // The files are compared only when both benchmarks ran, since a filter may select just one of
    // them. A difference gives exit code 1 and no ratio.
    if (best.count("ParticipantExportCsv") && best.count("PlainFormatAndWrite")) {
        const std::string bytes = BytesOf(Data().folder + "/Participants.csv");
        if (bytes != BytesOf(PlainPath())) {
            std::printf("\nthe plain loop's file differs from the export's: no ratio\n");
            result = 1;
        } else {
            std::printf(
                "\n%ld participants (%zu bytes), best of the repetitions: export / plain "
                "formatting and write %.2f (goal: 2 or less)\n",
                kParticipants, bytes.size(),
                best.at("ParticipantExportCsv") / best.at("PlainFormatAndWrite"));
        }
    }
    benchmark::Shutdown();
    // Removes the temporary folder together with both files.
    std::filesystem::remove_all(Data().folder);
    return result;
}
