// Loading and saving a large scheme file (hundreds of sheets with blank pictures, thousands of
// tasks) next to SHA-1 over the same file. After the table it prints load and save time over
// hashing time, best of the repetitions: the goal for loading is 3 or less.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BestTimes.h"
#include "CArchive.h"
#include "CCategory.h"
#include "CExam.h"
#include "CField.h"
#include "CMemFile.h"
#include "CRegion.h"
#include "CRule.h"
#include "CScheme.h"
#include "CSheet.h"
#include "CSheetField.h"
#include "CSheetRule.h"
#include "CSubject.h"
#include "CTask.h"
#include "CTestType.h"
#include "CVariant.h"
#include "ModelTables.h"
#include "TESTTYPE.h"
#include "sha1.h"

namespace {

constexpr long kSheets = 200;
// Each picture is 256 KiB, so the 200 sheets carry 50 MiB of picture bytes.
constexpr size_t kPictureBytes = size_t(256) << 10;
constexpr long kFieldsPerSheet = 100;
constexpr long kFieldKinds = 50;
constexpr long kRules = 40;
constexpr long kTestTypes = 2;
constexpr long kSubjects = 10;
constexpr long kVariants = 10;
// 2 test types × 10 subjects × 10 variants × 30 tasks gives 6,000 tasks and 12,000 categories.
constexpr long kTasks = 30;

// Builds the bytes with a linear congruential step seeded from the sheet ID, so every sheet's
// picture differs. It writes them in the layout the blob's archive read takes, a long count and
// then the bytes, and reads them back as a CBlobData.
SCHEME::CBlobData Picture(long seed) {
    std::string bytes(kPictureBytes, '\0');
    // The + 1 keeps seed 0 from starting the sequence at zero.
    uint32_t state = uint32_t(seed) * 2654435761u + 1;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        // Each byte takes the state's high 8 bits.
        b = static_cast<char>(state >> 24);
    }
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << long(bytes.size());
        archive.Write(bytes.data(), UINT(bytes.size()));
        archive.Close();
    }
    file.SeekToBegin();
    SCHEME::CBlobData blob;
    CArchive archive(&file, CArchive::load);
    archive >> blob;
    return blob;
}

// IDs nest by multiplying by 100 and 10. Test type 1, subject 1, variant 1 gives subject 101 and
// variant 10101. Its tasks are 1010101 to 1010130 and its categories taskID * 10 + 0 or 1. This
// stays unique while tasks are under 100 and codes under 10.
_smart_ptr_t<SCHEME::CVariant> Variant(long id, long testType, long subject) {
    _smart_ptr_t<SCHEME::CVariant> variant(new SCHEME::CVariant);
    variant->SetVariantID(id);
    variant->SetTestTypeFK(testType);
    variant->SetSubjectFK(subject);
    // For variant 10101 the code is 101.
    variant->SetVariantCode(id % 1000);
    variant->SetTaskAmountB(kTasks);
    for (long number = 1; number <= kTasks; ++number) {
        _smart_ptr_t<SCHEME::CTask> task(new SCHEME::CTask);
        const long taskID = id * 100 + number;
        task->SetTaskID(taskID);
        task->SetVariantFK(id);
        task->SetTaskTypeCode(1);
        task->SetTaskNumber(number);
        task->SetMainNumber(100 + number);
        for (long code = 0; code < 2; ++code) {
            _smart_ptr_t<SCHEME::CCategory> category(new SCHEME::CCategory);
            category->SetCategoryID(taskID * 10 + code);
            category->SetTaskFK(taskID);
            category->SetCategoryCode(code);
            // Category code 1 gets a value and code 0 an empty one.
            category->SetCategoryValue(code ? "1234" : "");
            task->GetCategories()->Add(category);
        }
        variant->GetTasks()->Add(task);
    }
    return variant;
}

// Each subject gets one exam whose ID is the subject's ID.
void AddSubjectTree(SCHEME::CScheme& scheme) {
    for (long t = 1; t <= kTestTypes; ++t) {
        SCHEME::TESTTYPE record;
        record.TestTypeID = t;
        record.TestTypeCode = t;
        record.TestTypeName.Format("Вид %ld", t);
        _smart_ptr_t<SCHEME::CTestType> testType = SCHEME::CTestType::Create(record);
        for (long s = 1; s <= kSubjects; ++s) {
            const long subjectID = t * 100 + s;
            _smart_ptr_t<SCHEME::CSubject> subject(new SCHEME::CSubject);
            subject->SetSubjectID(subjectID);
            subject->SetTestTypeFK(t);
            subject->SetSubjectCode(s);
            subject->SetSubjectName("Предмет");
            for (long v = 1; v <= kVariants; ++v)
                subject->GetVariants()->Add(Variant(subjectID * 100 + v, t, subjectID));
            testType->GetSubjects()->Add(subject);
            _smart_ptr_t<SCHEME::CExam> exam(new SCHEME::CExam);
            exam->SetExamID(subjectID);
            exam->SetTestTypeFK(t);
            exam->SetSubjectFK(subjectID);
            exam->SetExamDate("2026-06-01");
            scheme.GetExams()->Add(exam);
        }
        scheme.GetTestTypes()->Add(testType);
    }
}

// Fields, rules and regions sit at scheme level. Each sheet's placed fields and rules refer to
// them by ID.
void BuildScheme(SCHEME::CScheme& scheme) {
    scheme.GetHeader()->SetGeneration(SchemeGeneration::Format2023);
    scheme.GetHeader()->SetSchemeTypeCode(SchemeType::Keys);
    AddSubjectTree(scheme);
    for (long id = 1; id <= kFieldKinds; ++id) {
        SCHEME::FIELD field;
        field.FieldID = id;
        field.FieldName.Format("Поле %ld", id);
        field.MaxTextLength = 20;
        field.Alphabet = "0123456789";
        scheme.GetFields()->Add(SCHEME::CField::Create(field));
    }
    for (long id = 1; id <= kRules; ++id) {
        SCHEME::RULE rule;
        rule.RuleID = id;
        rule.RuleName.Format("Правило %ld", id);
        rule.RuleText = "return 1 == 1;";
        scheme.GetRules()->Add(SCHEME::CRule::Create(rule));
    }
    for (long id = 1; id <= kSheets; ++id) {
        SCHEME::SHEET record;
        record.SheetID = id;
        record.SheetName.Format("Бланк %ld", id);
        record.SheetData = Picture(id);
        _smart_ptr_t<SCHEME::CSheet> sheet = SCHEME::CSheet::Create(record);
        for (long number = 1; number <= kFieldsPerSheet; ++number) {
            SCHEME::SHEETFIELD placed;
            placed.SheetFieldID = id * 1000 + number;
            placed.SheetFK = id;
            // Numbers 1 to 49 map to field kinds 2 to 50, and 50 and 100 map to kind 1. Every
            // FieldFK therefore names one of the 50 fields made above.
            placed.FieldFK = 1 + number % kFieldKinds;
            placed.FieldNumber = number;
            sheet->GetFields()->Add(SCHEME::CSheetField::Create(placed));
        }
        for (long number = 1; number <= 10; ++number) {
            SCHEME::SHEETRULE placed;
            placed.SheetRuleID = id * 1000 + number;
            placed.SheetFK = id;
            // Rules 1 to 10 exist because kRules is 40.
            placed.RuleFK = number;
            placed.RuleNumber = number;
            sheet->GetRules()->Add(SCHEME::CSheetRule::Create(placed));
        }
        scheme.GetSheets()->Add(sheet);
    }
    for (long code = 1; code <= 99; ++code) {
        SCHEME::REGION region;
        region.RegionCode = code;
        region.RegionName.Format("Регион %02ld", code);
        scheme.GetRegions()->Add(SCHEME::CRegion::Create(region));
    }
}

/// The synthetic scheme's file, written once for every benchmark of the run.
const std::string& SchemePath() {
    // The static initializer builds and writes the scheme on the first call only, so the three
    // benchmarks read one file. A failed save is only printed, and the loads then report it
    // through SkipWithError.
    static const std::string path = [] {
        char pattern[] = "/tmp/qor-bench-scheme.XXXXXX";
        // mkdtemp fills the Xs in pattern itself, so pattern then holds the new folder's name. If
        // it fails, /tmp is used.
        const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
        const std::string file = folder + "/large.scheme";
        SCHEME::CScheme scheme;
        BuildScheme(scheme);
        CString error;
        if (!scheme.SaveFile(file.c_str(), &error))
            std::fprintf(stderr, "cannot write the scheme: %s\n", error.GetString());
        return file;
    }();
    return path;
}

// Bytes per second come from the source file's size, the same figure for all three benchmarks, so
// their rates compare directly. Save is also charged the size of the loaded file.
void Set(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(SchemePath())));
}

// A fresh scheme in each iteration starts every load empty. Its destruction is timed as well.
void Scheme_Load(benchmark::State& state) {
    for (auto _ : state) {
        SCHEME::CScheme scheme;
        CString error;
        if (!scheme.LoadFile(SchemePath().c_str(), 0, &error))
            state.SkipWithError(error.GetString());
    }
    Set(state);
}

// The load happens once, before the timed loop. Each iteration then overwrites the same copy
// inside the temporary folder, which main removes.
void Scheme_Save(benchmark::State& state) {
    SCHEME::CScheme scheme;
    CString error;
    if (!scheme.LoadFile(SchemePath().c_str(), 0, &error))
        state.SkipWithError(error.GetString());
    const std::string copy = SchemePath() + ".copy";
    for (auto _ : state) {
        if (!scheme.SaveFile(copy.c_str(), &error))
            state.SkipWithError(error.GetString());
    }
    Set(state);
}

void Sha1_File(benchmark::State& state) {
    // SHA-1 digests are 20 bytes. The hash of the same file is the yardstick the load and save
    // times are divided by.
    unsigned char digest[20];
    for (auto _ : state)
        benchmark::DoNotOptimize(sha1_file(SchemePath().c_str(), digest));
    Set(state);
}

}  // namespace

int main(int argc, char** argv) {
    // The file is written before any benchmark starts, so its creation is not timed inside the
    // first one.
    SchemePath();
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"Scheme_Load", Scheme_Load}, {"Scheme_Save", Scheme_Save}, {"Sha1_File", Sha1_File}};
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(QorBench::kSingleRunRepetitions);
    benchmark::Initialize(&argc, argv);
    QorBench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& best = reporter.Best();
    std::printf(
        "\nScheme file of %ju bytes, time over SHA-1 of the file (best of the repetitions)\n",
        uintmax_t(std::filesystem::file_size(SchemePath())));
    // Ratios need the SHA-1 time. A benchmark left out by a filter is simply not printed.
    if (best.count("Sha1_File")) {
        for (const char* name : {"Scheme_Load", "Scheme_Save"})
            if (best.count(name))
                std::printf("  %-12s %.2f%s\n", name, best.at(name) / best.at("Sha1_File"),
                            std::string(name) == "Scheme_Load" ? " (goal: 3 or less)" : "");
    }
    // This removes the temporary folder together with the scheme and its copy.
    std::filesystem::remove_all(std::filesystem::path(SchemePath()).parent_path());
    benchmark::Shutdown();
    return 0;
}
