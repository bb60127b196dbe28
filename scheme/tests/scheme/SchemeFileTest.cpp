// The scheme object and its file: clearing, the body layout of each generation, the digest and
// sizes, the load failures with their texts, linking a loaded scheme and the version helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CFile.h"
#include "CScheme.h"
#include "CSchemeHeader.h"
#include "DemoScheme.h"
#include "EnvGuard.h"
#include "ModelTables.h"
#include "RecordBytes.h"
#include "TempDir.h"

namespace SchemeFileTest {
namespace {

using namespace SCHEME;
namespace Demo = QorTest::Demo;

// Serializes the header alone through the archive operator, which gives the exact prefix that a
// saved scheme file must start with.
std::string HeaderBytes(CSchemeHeader& header) {
    return RecordBytes::Store([&](CArchive& archive) { archive << header; });
}

/// Saves `scheme` to a file in `dir` and returns the file's bytes.
std::string SaveBytes(CScheme& scheme, const QorTest::TempDir& dir, const char* name = "s.bin") {
    CString error;
    // EXPECT is used rather than ASSERT because gtest's ASSERT cannot appear in a function that
    // returns a value. A failed save is reported with its text, and the caller then gets whatever
    // the file holds.
    EXPECT_EQ(scheme.SaveFile(dir.Text(name), &error), 1) << error.GetString();
    return dir.Read(name);
}

/// Loads `bytes` (written to a file in `dir`) into `scheme`; the result, the error text in `error`.
int LoadBytes(CScheme& scheme, const QorTest::TempDir& dir, const std::string& bytes,
              CString& error, int initPointers = 1) {
    // Every load in a directory goes through the same file name, so each call overwrites the
    // previous bytes. By default `initPointers` is 1, so linking runs unless a test passes 0.
    dir.Write("load.bin", bytes);
    return scheme.LoadFile(dir.Text("load.bin"), initPointers, &error);
}

/// The demo scheme in `generation`, as its file.
std::string DemoFile(const QorTest::TempDir& dir, long generation) {
    CScheme scheme;
    Demo::BuildScheme(scheme);
    // The generation is set after building and before saving because it decides the body layout
    // that gets written.
    scheme.GetHeader()->SetGeneration(generation);
    // The name differs from the defaults used by SaveBytes and LoadBytes, so a test can save,
    // build a demo and load in one directory without the files clobbering each other.
    return SaveBytes(scheme, dir, "demo.bin");
}

// A freshly constructed scheme counts as empty but not valid, and its header's generation is -1,
// an unknown generation that a save turns into 4. Every array and the cache already exist, so
// callers can dereference them without checking first. The load flags start as LoadWhole.
TEST(SchemeObject, NewSchemeIsEmptyWithDefaultHeaderAndArrays) {
    CScheme scheme;
    EXPECT_EQ(scheme.IsEmpty(), 1);
    EXPECT_EQ(scheme.IsValid(), 0);
    EXPECT_EQ(scheme.GetSchemeTypeCode(), SchemeType::Empty);
    EXPECT_EQ(scheme.GetHeader()->GetGenerationCode(), -1);
    ASSERT_TRUE(scheme.GetCheckTypes() && scheme.GetTestTypes() && scheme.GetExams() &&
                scheme.GetFields() && scheme.GetRules() && scheme.GetSheets() &&
                scheme.GetRegions() && scheme.GetCurators() && scheme.GetDepartments());
    ASSERT_NE(scheme.GetCache(), nullptr);
    EXPECT_EQ(scheme.GetConfig().LoadFlags, configuration_t::LoadWhole);
}

TEST(SchemeObject, ClearDataEmptiesTheOwnArraysAndGivesAFreshHeader) {
    CScheme scheme;
    Demo::BuildScheme(scheme);
    // Both shared pointers are held across ClearData so that object identity can be compared
    // afterwards.
    const auto regions = scheme.GetRegions();
    const auto header = scheme.GetHeader();
    // A scale entry is added so that clearing the scales map can be observed; the demo build alone
    // is not relied on for it.
    scheme.GetScales()[7] = subject_scaler_t<std::less_equal<long>>(1, 7, {10, 20});
    scheme.ClearData();
    // The arrays stay the same objects (holders of them see the change); the header is new.
    EXPECT_EQ(scheme.GetRegions().get(), regions.get());
    EXPECT_EQ(regions->Size(), 0u);
    EXPECT_NE(scheme.GetHeader().get(), header.get());
    EXPECT_EQ(scheme.GetSheets()->Size(), 0u);
    EXPECT_EQ(scheme.GetCheckTypes()->Size(), 0u);
    EXPECT_TRUE(scheme.GetScales().empty());
    EXPECT_EQ(scheme.IsEmpty(), 1);
}

TEST(SchemeObject, CheckIsNotProvided) {
    CScheme scheme;
    CString error = "прежний текст";
    // The error text was preset and is then expected to equal only the new message, so Check
    // replaces the text rather than appending to it.
    EXPECT_EQ(scheme.Check(&error), 0);
    EXPECT_EQ(error, "Метод не реализован!");
}

TEST(SchemeObject, SetVersionRoundsToThousandthsInsteadOfTruncating) {
    // clang-format off
    struct Case { double value; int major, minor; };
    // The value is scaled to thousandths and rounded. For example, 14.2 gives 14200 thousandths,
    // where truncating would give minor 199. Likewise 1.9999 becomes 1999.9, which rounds to 2000
    // and carries into major 2, minor 0.
    const Case cases[] = {
        {14.5,   14, 500},
        {14.2,   14, 200},   // 14.199999... in binary
        {3.0,     3,   0},
        {0.001,   0,   1},
        {1.9999,  2,   0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CScheme scheme;
        scheme.SetVersion(c.value);
        const CVersion& version = scheme.GetHeader()->GetSchemeVersion();
        EXPECT_EQ(version.GetMajor(), c.major);
        EXPECT_EQ(version.GetMinor(), c.minor);
        // Only major and minor come from the double; service pack and build are always zero.
        EXPECT_EQ(version.GetServicePack(), 0);
        EXPECT_EQ(version.GetBuild(), 0);
    }
}

TEST(SchemeObject, FileVersionTextsGoBothWays) {
    // The time zone is pinned for the test, since the creation date is turned into text and parsed
    // back.
    QorTest::TimeZoneGuard zone;
    CScheme scheme;
    scheme.GetHeader()->SetSchemeVersion(CVersion(14, 2, 1, 0));
    scheme.GetHeader()->SetCreationDate(CTime(2026, 1, 19, 10, 59, 42));
    const FILEVERSION texts = scheme;
    EXPECT_EQ(texts.Version, "14.21");
    EXPECT_EQ(texts.Date, "19.01.2026 10:59:42");

    CScheme other;
    other = texts;
    EXPECT_EQ(other.GetHeader()->GetSchemeVersion(), CVersion(14, 2, 1, 0));
    EXPECT_EQ(other.GetHeader()->GetCreationDate().GetTime(),
              CTime(2026, 1, 19, 10, 59, 42).GetTime());

    // A date that does not parse leaves the current time.
    const time_t before = CTime::GetCurrentTime().GetTime();
    other = FILEVERSION{"1.0", "не дата"};
    EXPECT_GE(other.GetHeader()->GetCreationDate().GetTime(), before);
}

TEST(SchemeObject, OnLoadingKeepsTheStateAndTellsTheCallback) {
    CScheme scheme;
    // With no callback set, the percent is still stored in the loading state.
    scheme.OnLoading(5, "без слушателя", 0);
    EXPECT_EQ(scheme.GetLoadingState().Percent, 5);

    // The vector is static so that the callback lambda can record calls without capturing
    // anything. It is cleared first because it outlives repeated runs of the test.
    static std::vector<std::pair<long, CString>> heard;
    heard.clear();
    // The user value is what arrives as the callback's LPARAM argument.
    scheme.m_lUserValue = 42;
    scheme.m_pCallback = [](CScheme*, LPARAM user, LOADINGSTATE state) {
        EXPECT_EQ(user, 42);
        heard.emplace_back(state.Percent, state.Text);
    };
    scheme.OnLoading(100, "Схема загружена", 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, 100);
    EXPECT_EQ(heard[0].second, "Схема загружена");
    EXPECT_EQ(scheme.GetLoadingState().Finished, 1);
}

TEST(SchemeObject, SetScalesTakesACopy) {
    CScheme scheme;
    CScheme::ScalesMap scales;
    scales[4] = subject_scaler_t<std::less_equal<long>>(1, 4, {3, 9});
    scheme.SetScales(scales);
    // Clearing the source map after the call shows that the scheme holds its own copy.
    scales.clear();
    ASSERT_EQ(scheme.GetScales().size(), 1u);
    EXPECT_EQ(scheme.GetScales().at(4).Borders.at(9), 3);
    // Passing the scheme its own map must leave the one entry in place.
    scheme.SetScales(scheme.GetScales());
    EXPECT_EQ(scheme.GetScales().size(), 1u);
}

TEST(SchemeFile, EmptyGeneration4SchemeHashesNineZeroCounts) {
    CScheme scheme;
    scheme.GetHeader()->SetGeneration(4);
    // SHA-1 of 36 zero bytes, computed apart from this library.
    EXPECT_EQ(scheme.CalculateCRC(), "8696CF0F4655636CC93C566C1BE2DAD311DA646C");
    EXPECT_EQ(scheme.GetHeader()->GetCRC(), "8696CF0F4655636CC93C566C1BE2DAD311DA646C");
    // The data size counts only the body, which is nine four-byte counts, 9 × 4 = 36. The total
    // size also includes the header.
    EXPECT_EQ(scheme.GetHeader()->GetDataSize(), 36u);
    EXPECT_GT(scheme.GetHeader()->GetTotalSize(), 36u);
}

TEST(SchemeFile, SavedFileIsHeaderThenBodyWithTheBodysSizesAndDigest) {
    QorTest::TempDir dir;
    CScheme scheme;
    // A default scheme has generation -1, so this save exercises the fallback to generation 4.
    const std::string bytes = SaveBytes(scheme, dir);
    // An unknown generation is saved as generation 4, the layout with the signature.
    CSchemeHeader& header = *scheme.GetHeader();
    EXPECT_EQ(header.GetGenerationCode(), 4);
    // Saving also marks the header as supporting this version code and stamps the library's own
    // project type on it.
    EXPECT_EQ(header.HasSupportedVersion(202601), 1);
    EXPECT_EQ(header.GetProjectTypeCode(), LibraryProjectType->code);
    EXPECT_EQ(bytes.substr(0, 4), "FST3");
    const std::string head = HeaderBytes(header);
    // The file is exactly the serialized header followed by the 36-byte body, with nothing between
    // them or after them.
    ASSERT_EQ(bytes.size(), head.size() + 36);
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    EXPECT_EQ(bytes.substr(head.size()), std::string(36, '\0'));
    EXPECT_EQ(header.GetDataSize(), 36u);
    // After saving, the header's total size matches the real file length.
    EXPECT_EQ(header.GetTotalSize(), bytes.size());
    EXPECT_EQ(header.GetCRC(), "8696CF0F4655636CC93C566C1BE2DAD311DA646C");
}

TEST(SchemeFile, EveryGenerationRoundTripsByteForByteWithTheDictionariesInTheirPlace) {
    QorTest::TimeZoneGuard zone;
    for (long generation : {4L, 5L, 6L}) {
        SCOPED_TRACE(generation);
        QorTest::TempDir dir;
        const std::string first = DemoFile(dir, generation);

        CScheme loaded;
        CString error;
        ASSERT_EQ(LoadBytes(loaded, dir, first, error), 1) << error.GetString();
        EXPECT_EQ(loaded.IsValid(), 1);
        EXPECT_EQ(loaded.IsEmpty(), 0);
        EXPECT_EQ(loaded.GetHeader()->GetGenerationCode(), generation);
        // The expected counts are those of the demo scheme, which is the same for every
        // generation.
        EXPECT_EQ(loaded.GetCheckTypes()->Size(), 3u);
        EXPECT_EQ(loaded.GetTestTypes()->Size(), 3u);
        EXPECT_EQ(loaded.GetExams()->Size(), 3u);
        EXPECT_EQ(loaded.GetFields()->Size(), 36u);
        EXPECT_EQ(loaded.GetSheets()->Size(), 6u);
        EXPECT_EQ(loaded.GetDepartments()->Size(), 1u);
        // Subtracting the body size from the file size gives the offset where the body starts,
        // which is the header's length.
        const size_t body = first.size() - size_t(loaded.GetHeader()->GetDataSize());
        // The comparison is made with == inside EXPECT_TRUE, so a failure reports only false
        // instead of dumping both binary strings.
        EXPECT_TRUE(SaveBytes(loaded, dir, "again.bin") == first);

        // From generation 6 on the field kinds follow the check types; before, the exams.
        CScheme demo;
        Demo::BuildScheme(demo);
        const std::string checkTypes = RecordBytes::StoreArray(*demo.GetCheckTypes());
        const std::string fields = RecordBytes::StoreArray(*demo.GetFields());
        // The check types come first in the body in every generation.
        ASSERT_EQ(first.substr(body, checkTypes.size()), checkTypes);
        const bool dictionariesFirst =
            first.compare(body + checkTypes.size(), fields.size(), fields) == 0;
        EXPECT_EQ(dictionariesFirst, generation >= 6);
    }
}

TEST(SchemeFile, LoadFailuresSayWhatWentWrong) {
    QorTest::TempDir dir;
    CSchemeHeader otherProject;
    otherProject.SetGeneration(6);
    // Project type 1 differs from the library's own type, so only the project check can reject
    // this file.
    otherProject.SetProjectType(1);
    otherProject.AddSupported(202601);
    // The 36 zero bytes form a sound empty body, so header and body both parse and the refusal
    // comes from the project type alone.
    const std::string otherProjectFile = HeaderBytes(otherProject) + std::string(36, '\0');
    // clang-format off
    struct Case { const char* name; std::string bytes; const char* text; };
    // The three bytes are too short for the signature. The signature followed by three bytes
    // breaks off inside the header. The other project's file is complete but foreign.
    const Case cases[] = {
        {"three bytes", "FST",
         "Ошибка определения версии файла схемы тестирования."},
        {"header cut short", "FST3\x01\x00\x00",
         "Ошибка чтения заголовка схемы тестирования!"},
        {"another test kind", otherProjectFile,
         "Ошибка загрузки данных\nСхема другого проекта"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScheme scheme;
        CString error;
        EXPECT_EQ(LoadBytes(scheme, dir, c.bytes, error), 0);
        // Find returning 0 means the expected text starts the message; more detail may follow it.
        EXPECT_EQ(error.Find(c.text), 0) << error.GetString();
    }
}

TEST(SchemeFile, EmptyFileIsRefusedBeforeTheSchemeIsCleared) {
    QorTest::TempDir dir;
    dir.Write("empty.bin", "");
    CScheme scheme;
    Demo::BuildScheme(scheme);
    CString error;
    {
        CFile file(dir.Text("empty.bin").GetString(), CFile::modeRead);
        // When the load is given an open file, an empty file is refused before anything is
        // cleared, so the demo's two regions survive.
        EXPECT_EQ(scheme.LoadFile(file, 0, &error), 0);
    }
    EXPECT_EQ(error.Find("Ошибка загрузки схемы тестирования: схема пуста."), 0);
    EXPECT_EQ(scheme.GetRegions()->Size(), 2u);
    // Through a path the scheme is cleared first.
    error.Empty();
    EXPECT_EQ(scheme.LoadFile(dir.Text("empty.bin"), 0, &error), 0);
    EXPECT_EQ(error.Find("Ошибка загрузки схемы тестирования: схема пуста."), 0);
    EXPECT_EQ(scheme.GetRegions()->Size(), 0u);
}

TEST(SchemeFile, MissingFileIsReportedWithItsMessage) {
    QorTest::TempDir dir;
    CScheme scheme;
    CString error;
    EXPECT_EQ(scheme.LoadFile(dir.Text("нет.bin"), 1, &error), 0);
    // Only a non-empty text is checked, since the message comes from the failed open of the file.
    EXPECT_FALSE(error.IsEmpty());
}

TEST(SchemeFile, AppendedByteReportsTheSizeButTheSoundBodyLoads) {
    QorTest::TempDir dir;
    // One extra byte follows an otherwise intact generation 6 file.
    const std::string file = DemoFile(dir, 6) + "\x5A";
    CScheme scheme;
    CString error;
    // The load still returns 1: a size mismatch with a matching digest only leaves a warning text,
    // and the body is used.
    EXPECT_EQ(LoadBytes(scheme, dir, file, error), 1) << error.GetString();
    EXPECT_EQ(error, "Ошибка определения размера данных схемы тестирования!");
    EXPECT_EQ(scheme.GetSheets()->Size(), 6u);
}

TEST(SchemeFile, DamagedOrCutBodyIsRefusedNotLoadedSilently) {
    QorTest::TempDir dir;
    const std::string file = DemoFile(dir, 6);
    std::string damaged = file;
    // This flips the lowest bit of a byte three from the end, inside the body.
    damaged[damaged.size() - 3] ^= 0x01;
    // Both a changed byte and a body cut by one byte are reported as a digest mismatch; neither
    // reaches record parsing.
    for (const std::string& bytes : {damaged, file.substr(0, file.size() - 1)}) {
        CScheme scheme;
        CString error;
        EXPECT_EQ(LoadBytes(scheme, dir, bytes, error), 0);
        // Find is compared with -1 because the digest text need not open the message.
        EXPECT_NE(error.Find("Контрольная сумма данных схемы тестирования не совпадает"), -1)
            << error.GetString();
    }
}

TEST(SchemeFile, DamagedRecordAbortsTheLoadWithItsContext) {
    // Below generation 4 the header holds no digest, so the records themselves meet the damage.
    QorTest::TempDir dir;
    const std::string file = DemoFile(dir, 3);
    CScheme complete;
    CString error;
    // Loading the whole file first shows that the failures below come only from the cuts.
    ASSERT_EQ(LoadBytes(complete, dir, file, error), 1) << error.GetString();
    // Two cuts are tried: one removes the last byte, the other breaks off mid-body.
    for (size_t cut : {file.size() - 1, file.size() / 2}) {
        SCOPED_TRACE(cut);
        CScheme scheme;
        error.Empty();
        EXPECT_EQ(LoadBytes(scheme, dir, file.substr(0, cut), error), 0);
        EXPECT_NE(error.Find("Ошибка при чтении"), -1) << error.GetString();
        // A failed load leaves the scheme empty, with no partially read arrays.
        EXPECT_EQ(scheme.IsEmpty(), 1);
    }
}

TEST(SchemeFile, CountBeyondTheFileIsRefusedBeforeAnythingIsRead) {
    QorTest::TempDir dir;
    CScheme scheme;
    // Generation 3 stores no digest, so the edited count is not caught by a digest check first.
    scheme.GetHeader()->SetGeneration(3);
    std::string file = SaveBytes(scheme, dir);
    // The check types' count of an empty generation 3 scheme lies 36 bytes before the end.
    file.replace(file.size() - 36, 4, "\xFF\xFF\xFF\x7F");
    CString error;
    EXPECT_EQ(LoadBytes(scheme, dir, file, error), 0);
    EXPECT_FALSE(error.IsEmpty());
    // The check types stay empty, so the oversized count was refused before any record was read.
    EXPECT_EQ(scheme.GetCheckTypes()->Size(), 0u);
}

TEST(SchemeFile, SecondLoadStartsFromAClearedScheme) {
    QorTest::TempDir dir;
    CScheme empty;
    // An empty generation 6 scheme with the Empty scheme type is saved as the second file to load.
    empty.GetHeader()->SetGeneration(6);
    empty.GetHeader()->SetSchemeTypeCode(SchemeType::Empty);
    const std::string emptyFile = SaveBytes(empty, dir, "empty.bin");

    CScheme scheme;
    CString error;
    ASSERT_EQ(LoadBytes(scheme, dir, DemoFile(dir, 6), error), 1) << error.GetString();
    // The second load runs into a scheme that still holds the demo data and must replace all of
    // it, not merge into it.
    ASSERT_EQ(LoadBytes(scheme, dir, emptyFile, error), 1) << error.GetString();
    EXPECT_EQ(scheme.GetCheckTypes()->Size(), 0u);
    EXPECT_EQ(scheme.GetSheets()->Size(), 0u);
    EXPECT_EQ(scheme.GetRegions()->Size(), 0u);
    EXPECT_EQ(scheme.GetSchemeTypeCode(), SchemeType::Empty);
}

TEST(SchemeFile, SaveReplacesTheFileAndAFailedSaveLeavesNothing) {
    QorTest::TempDir dir;
    // The target file exists beforehand, so the save must overwrite it.
    dir.Write("s.bin", "old contents");
    CScheme scheme;
    Demo::BuildScheme(scheme);
    EXPECT_TRUE(SaveBytes(scheme, dir) != "old contents");

    CString error;
    EXPECT_EQ(scheme.SaveFile(dir.Text("нет/s.bin"), &error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "нет"));
}

TEST(SchemeFile, SaveThroughAnOpenFileWritesTheSameBytes) {
    QorTest::TempDir dir;
    CScheme scheme;
    Demo::BuildScheme(scheme);
    const std::string byPath = SaveBytes(scheme, dir);
    CString error;
    {
        CFile file(dir.Text("open.bin").GetString(), CFile::modeCreate | CFile::modeWrite);
        ASSERT_EQ(scheme.SaveFile(file, &error), 1) << error.GetString();
        // The file is closed so its bytes are complete before it is read back.
        file.Close();
    }
    EXPECT_TRUE(dir.Read("open.bin") == byPath);
}

TEST(SchemeLinks, DemoSchemeLinksEveryArray) {
    CString error;
    // MakeScheme builds the demo and links it, returning null with the error text on failure.
    const _smart_ptr_t<CScheme> scheme = Demo::MakeScheme(&error);
    ASSERT_TRUE(scheme) << error.GetString();
    const auto department = scheme->GetDepartments()->GetByCode(Demo::DepartmentCode);
    ASSERT_TRUE(department);
    // Linking resolves the department's region code into a pointer to the matching region record.
    ASSERT_NE(department->GetRegion(), nullptr);
    EXPECT_EQ(department->GetRegion()->GetRegionCode(), Demo::RegionCode);
    const auto sheet = scheme->GetSheets()->GetByID(Demo::AnswerSheetID);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->GetFields()->Size(), 3u);
    // Each sheet field is linked to its field record, and each sheet rule to its rule record.
    ASSERT_NE(sheet->GetFields()->Get(0)->GetField(), nullptr);
    EXPECT_EQ(sheet->GetFields()->Get(0)->GetField()->GetFieldID(), Demo::AnswerFieldID);
    EXPECT_EQ(sheet->GetRules()->Get(0)->GetRule()->GetRuleID(), Demo::AnswerRuleID);
    EXPECT_TRUE(scheme->GetCheckTypes()->GetByCode(Demo::DefaultCheckCode));
}

TEST(SchemeLinks, FailingArrayIsNamedInFrontOfItsCause) {
    // clang-format off
    struct Case { const char* name; void (*damage)(CScheme&); const char* text; };
    const Case cases[] = {
        {"department of an unknown region",
         [](CScheme& s) { s.GetDepartments()->Get(0)->SetRegionCode(99); },
         "Ошибка инициализации данных о представительствах!\n"},
        {"rule without text",
         [](CScheme& s) { s.GetRules()->Get(0)->SetRuleText(""); },
         "Ошибка инициализации данных по правилам!\n"},
        {"sheet field of an unknown kind",
         [](CScheme& s) { s.GetFields()->Del(0UL); },
         "Ошибка инициализации данных по бланкам!\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScheme scheme;
        Demo::BuildScheme(scheme);
        c.damage(scheme);
        CString error;
        EXPECT_EQ(scheme.InitPointers(&error), 0);
        // Each message starts with the text of the array that failed, followed by a newline and
        // then the cause.
        EXPECT_EQ(error.Find(c.text), 0) << error.GetString();
    }
}

TEST(SchemeLinks, LoadWithLinkingReportsAFailureInFront) {
    QorTest::TempDir dir;
    CScheme scheme;
    Demo::BuildScheme(scheme);
    // The broken region code is saved into the file, so the damage comes back with the load.
    scheme.GetDepartments()->Get(0)->SetRegionCode(99);
    const std::string file = SaveBytes(scheme, dir);
    CScheme loaded;
    CString error;
    // Without linking, the load does not resolve the region and succeeds.
    EXPECT_EQ(LoadBytes(loaded, dir, file, error, 0), 1) << error.GetString();
    EXPECT_EQ(LoadBytes(loaded, dir, file, error, 1), 0);
    // The scheme-level text comes first, ahead of the array's own text.
    EXPECT_EQ(error.Find("Ошибка инициализации схемы тестирования.\n"), 0) << error.GetString();
}

TEST(SchemeLinks, CheckFunctionsBindFromTheFolderOfThePlugins) {
    CScheme scheme;
    Demo::BuildScheme(scheme);
    CString error;
    // QOR_BIN_DIR is the folder where the check plugins lie; binding from there succeeds.
    EXPECT_EQ(scheme.InitFunctions(QOR_BIN_DIR, &error), 1) << error.GetString();
    error.Empty();
    QorTest::TempDir empty;
    // An empty folder has no plugins, so binding fails with the check-function text in front.
    EXPECT_EQ(scheme.InitFunctions(empty.Text(), &error), 0);
    EXPECT_EQ(error.Find("Ошибка инициализации функций проверки.\n"), 0) << error.GetString();
}

/// Loads the demo file of `generation` with `config`; the result, the error text in `error`.
int LoadDemoWith(CScheme& scheme, long generation, configuration_t config, CString& error) {
    QorTest::TempDir dir;
    const std::string file = DemoFile(dir, generation);
    // The configuration is applied before loading because the load decides how to read from its
    // flags.
    scheme.ApplyConfig(config);
    return LoadBytes(scheme, dir, file, error);
}

// Builds a precache configuration. With an empty text and the default code -1 there is no
// criterion, and the load fails (see FailuresSayWhy).
configuration_t Precaching(const char* cachingText, long testTypeCode = -1) {
    configuration_t config;
    config.LoadFlags = configuration_t::LoadPrecache;
    config.CachingText = cachingText;
    config.FirstCachingCode = testTypeCode;
    return config;
}

TEST(SchemePrecache, PackageNameKeepsItsTestTypeSubjectAndExamsInEveryLayout) {
    for (long generation : {5L, 6L}) {
        SCOPED_TRACE(generation);
        CScheme scheme;
        CString error;
        // Department 7701, subject 01, test type 4.
        ASSERT_EQ(LoadDemoWith(scheme, generation, Precaching("770101400001"), error), 1)
            << error.GetString();
        // Only the test type named in the package text survives, together with its one subject and
        // that subject's exam.
        ASSERT_EQ(scheme.GetTestTypes()->Size(), 1u);
        const auto testType = scheme.GetTestTypes()->Get(0);
        EXPECT_EQ(testType->GetTestTypeCode(), Demo::UnifiedTestTypeCode);
        ASSERT_EQ(testType->GetSubjects()->Size(), 1u);
        EXPECT_EQ(testType->GetSubjects()->Get(0)->GetSubjectID(), Demo::RussianSubjectID);
        ASSERT_EQ(scheme.GetExams()->Size(), 1u);
        EXPECT_EQ(scheme.GetExams()->Get(0)->GetSubjectFK(), Demo::RussianSubjectID);
        EXPECT_EQ(scheme.GetCache()->GetExamDates(), std::vector<CString>{Demo::RussianExamDate});
        // Sheets and departments are not filtered by precaching.
        EXPECT_EQ(scheme.GetSheets()->Size(), 6u);
        EXPECT_EQ(scheme.GetDepartments()->Size(), 1u);
        // The load fills the second caching code with the ID of the test type it found.
        EXPECT_EQ(scheme.GetConfig().SecondCachingCode, Demo::UnifiedTestTypeID);
    }
}

TEST(SchemePrecache, TestTypeCodeAloneKeepsAllItsSubjectsAndTheirExams) {
    CScheme scheme;
    CString error;
    // Here the test type is given by code with no package text, so all of its subjects are kept.
    ASSERT_EQ(LoadDemoWith(scheme, 6, Precaching("", Demo::BasicTestTypeCode), error), 1)
        << error.GetString();
    ASSERT_EQ(scheme.GetTestTypes()->Size(), 1u);
    EXPECT_EQ(scheme.GetTestTypes()->Get(0)->GetSubjects()->Size(), 1u);
    ASSERT_EQ(scheme.GetExams()->Size(), 1u);
    EXPECT_EQ(scheme.GetExams()->Get(0)->GetSubjectFK(), Demo::BasicRussianSubjectID);
}

TEST(SchemePrecache, FailuresSayWhy) {
    // clang-format off
    struct Case { const char* name; configuration_t config; const char* text; };
    // The second package text names test type 7, which the demo lacks. The third configuration has
    // no load flags at all.
    const Case cases[] = {
        {"no criterion", Precaching(""),
         "Ошибка загрузки данных\nВыбрано предварительное кеширование схемы"},
        {"no such test type", Precaching("770101700001"),
         "Ошибка загрузки данных\nСхема не содержит выбранного вида тестирования."},
        {"neither whole nor precached", [] { configuration_t c; c.LoadFlags = 0; return c; }(),
         "Ошибка загрузки данных\nКонфигурация не указывает способ загрузки"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScheme scheme;
        CString error;
        EXPECT_EQ(LoadDemoWith(scheme, 6, c.config, error), 0);
        EXPECT_EQ(error.Find(c.text), 0) << error.GetString();
    }
}

TEST(SchemeSelectiveSave, SelectionReadsBackWithTheDictionariesInTheirPlaceInEveryLayout) {
    for (long generation : {5L, 6L}) {
        SCOPED_TRACE(generation);
        QorTest::TempDir dir;
        CScheme scheme;
        Demo::BuildScheme(scheme);
        scheme.GetHeader()->SetGeneration(generation);
        configuration_t config;
        config.LoadFlags = configuration_t::LoadWhole | configuration_t::SaveSelection;
        // The entry 999 matches no test type and is ignored; only the unified test type is
        // written.
        config.TestTypeSet = {{0, Demo::UnifiedTestTypeID}, {1, 999}};
        scheme.ApplyConfig(config);
        const std::string file = SaveBytes(scheme, dir);
        // Saving drops the selection from the configuration, leaving only LoadWhole, so the next
        // save writes the whole scheme again.
        EXPECT_EQ(scheme.GetConfig().LoadFlags, configuration_t::LoadWhole);
        EXPECT_TRUE(scheme.GetConfig().TestTypeSet.empty());

        // The selection is a scheme file of its own: digest, sizes and layout hold.
        CScheme loaded;
        CString error;
        ASSERT_EQ(LoadBytes(loaded, dir, file, error), 1) << error.GetString();
        ASSERT_EQ(loaded.GetTestTypes()->Size(), 1u);
        EXPECT_EQ(loaded.GetTestTypes()->Get(0)->GetTestTypeID(), Demo::UnifiedTestTypeID);
        // The selected test type keeps both of its subjects, and both of their exams are written.
        EXPECT_EQ(loaded.GetTestTypes()->Get(0)->GetSubjects()->Size(), 2u);
        EXPECT_EQ(loaded.GetExams()->Size(), 2u);
        // Sheets and regions are written whole regardless of the selection.
        EXPECT_EQ(loaded.GetSheets()->Size(), 6u);
        EXPECT_EQ(loaded.GetRegions()->Size(), 2u);
    }
}

TEST(SchemeSelectiveSave, SelectedSubjectsNeverLeaveACountWithoutItsRecords) {
    // The selected test types are written whole, whatever subjects are selected.
    QorTest::TempDir dir;
    CScheme scheme;
    Demo::BuildScheme(scheme);
    configuration_t config;
    config.LoadFlags = configuration_t::SaveSelection;
    config.TestTypeSet = {{0, Demo::UnifiedTestTypeID}};
    // Selecting only the Russian subject does not trim the test type.
    config.SubjectSet = {{Demo::RussianSubjectCode, Demo::RussianSubjectID}};
    scheme.ApplyConfig(config);
    const std::string file = SaveBytes(scheme, dir);
    CScheme loaded;
    CString error;
    ASSERT_EQ(LoadBytes(loaded, dir, file, error), 1) << error.GetString();
    ASSERT_EQ(loaded.GetTestTypes()->Size(), 1u);
    // Both subjects remain, so the test type's subject count matches the records that follow it.
    EXPECT_EQ(loaded.GetTestTypes()->Get(0)->GetSubjects()->Size(), 2u);
    EXPECT_EQ(loaded.GetExams()->Size(), 2u);
}

TEST(SchemeSelectiveSave, EmptySelectionSavesTheWholeScheme) {
    QorTest::TempDir dir;
    CScheme scheme;
    Demo::BuildScheme(scheme);
    const std::string whole = SaveBytes(scheme, dir, "whole.bin");
    configuration_t config;
    config.LoadFlags = configuration_t::SaveSelection;
    scheme.ApplyConfig(config);
    // With no test types selected, the selection save produces exactly the whole-scheme bytes.
    EXPECT_TRUE(SaveBytes(scheme, dir) == whole);
}

}  // namespace
}  // namespace SchemeFileTest
