// The regional register at the size of a country: 85 regions, 2,000 areas and 50,000 schools
// loaded as one tree through RBD::CRegionArray::LoadDB beside a plain SQLFetch/SQLGetData loop
// over the same rows (goal: 1.5 or less), and a million region look-ups by code beside a plain
// hash map (goal: 2 or less). Needs the test server with the shipped schema (QOR_TEST_DB_CONN, as
// scripts/test-servers.sh and scripts/apply-schema.sh leave it); its rows are keyed by the
// process and removed again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "BenchConnection.h"
#include "BestTimes.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "PlainOdbc.h"
#include "RbdRegionArray.h"
#include "UtilErrors.h"

namespace {

// 85 regions, 2,000 areas spread over them and 25 schools per area: 2,000 × 25 = 50,000 schools,
// the count every load must return.
constexpr long kRegions = 85, kAreas = 2000, kSchoolsPerArea = 25;
constexpr long kSchools = kAreas * kSchoolsPerArea;
constexpr long kLookUps = 1000000;

// The register query of the dialogs, over this process's regions.
constexpr const char* kQuery =
    "SELECT r.*, a.*, s.* FROM rbdc_Regions AS r "
    "LEFT JOIN rbd_Areas AS a ON a.Region = r.REGION AND a.IsDeleted = 0 "
    "LEFT JOIN rbd_Schools AS s ON s.AreaFK = a.AreaID AND s.REGION = a.REGION AND "
    "s.DeleteType = 0 "
    "WHERE r.REGION BETWEEN ? AND ? ORDER BY r.REGION, a.AreaCode, s.SchoolCode";

CDatabase& Db() {
    static CDatabase db;
    return db;
}

// Negative codes, a block of them per process: nothing else uses these.
long g_first = 0, g_last = 0;

// Codes run from base − 85 to base − 1, with base = −100 × pid. Pid 1234 gives −123485 to −123401,
// so processes with different ids never share a block, and base − 90, taken by the participant
// benchmark of the same process, stays outside.
void Fill() {
    const long base = -(static_cast<long>(getpid()) * 100);
    g_last = base - 1;
    g_first = base - kRegions;
    const std::vector<CDatabaseParam> range{CDatabaseParam(g_first), CDatabaseParam(g_last)};
    // Rows left in the block by an earlier process with the same id are removed first, schools
    // before areas before regions, so children go before the rows they point to.
    Db().ExecuteSQL("DELETE FROM dbo.rbd_Schools WHERE REGION BETWEEN ? AND ?", range);
    Db().ExecuteSQL("DELETE FROM dbo.rbd_Areas WHERE REGION BETWEEN ? AND ?", range);
    Db().ExecuteSQL("DELETE FROM dbo.rbdc_Regions WHERE REGION BETWEEN ? AND ?", range);
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbdc_Regions (REGION, RegionName) "
        "SELECT g, 'Регион ' || g FROM generate_series(?::int, ?::int) AS g",
        range);
    // Area n (1 to 2,000) goes to region g_first + n % 85. Residues 1 to 45 occur 24 times and the
    // rest 23 times, so every region gets areas, and area codes are unique.
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbd_Areas (REGION, AreaID, AreaCode, AreaName) "
        "SELECT ?::int + n % ?::int, gen_random_uuid(), n, 'Район ' || n "
        "FROM generate_series(1, ?::int) AS n",
        {CDatabaseParam(g_first), CDatabaseParam(kRegions), CDatabaseParam(kAreas)});
    // Each area gets 25 schools coded AreaCode × 100 + n, e.g. area 7's third school is 703.
    // Because n stays below 100, codes never collide across areas.
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbd_Schools (REGION, SchoolID, SchoolCode, SchoolName, AreaFK, "
        "ShortName, Address) "
        "SELECT a.REGION, gen_random_uuid(), a.AreaCode * 100 + n, 'Школа №' || n, a.AreaID, "
        "'Ш' || n, 'ул. Ленина, ' || n "
        "FROM dbo.rbd_Areas AS a, generate_series(1, ?::int) AS n "
        "WHERE a.REGION BETWEEN ? AND ?",
        {CDatabaseParam(kSchoolsPerArea), CDatabaseParam(g_first), CDatabaseParam(g_last)});
    QorBench::AnalyseDatabase(Db());
}

// Deletes the block in the same child-first order as Fill.
void Empty() {
    const std::vector<CDatabaseParam> range{CDatabaseParam(g_first), CDatabaseParam(g_last)};
    Db().ExecuteSQL("DELETE FROM dbo.rbd_Schools WHERE REGION BETWEEN ? AND ?", range);
    Db().ExecuteSQL("DELETE FROM dbo.rbd_Areas WHERE REGION BETWEEN ? AND ?", range);
    Db().ExecuteSQL("DELETE FROM dbo.rbdc_Regions WHERE REGION BETWEEN ? AND ?", range);
}

// Holds the most recently loaded tree for the look-up benchmarks. main's first LoadRegister fills
// it before any benchmark runs.
RBD::CRegionArray& Loaded() {
    static RBD::CRegionArray regions;
    return regions;
}

// Loads the tree and counts the schools under every area. A failed load prints the error and
// returns 0, which Load reports as a wrong count.
long LoadRegister() {
    RBD::CRegionArray regions;
    CString error;
    if (!regions.LoadDB(kQuery, {CDatabaseParam(g_first), CDatabaseParam(g_last)}, Db(), &error)) {
        std::printf("register_bench: %s\n", error.GetString());
        return 0;
    }
    long schools = 0;
    for (const auto& region : regions)
        for (const auto& area : *region->GetAreas())
            schools += static_cast<long>(area->GetSchools()->Size());
    // Moving the new tree in releases the previous one inside the timed call, and the look-ups
    // then use the latest load.
    Loaded() = std::move(regions);
    return schools;
}

// The join yields one row per school, since every region has areas and every area has schools, so
// the row count equals kSchools.
long ReadPlain() {
    return QorBench::PlainFetchAll(Db(), kQuery,
                                   {static_cast<int>(g_first), static_cast<int>(g_last)});
}

void Load(benchmark::State& state, long (*read)()) {
    for (auto _ : state) {
        if (read() != kSchools)
            state.SkipWithError("wrong school count");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSchools);
}

// i × 37 mod 85 reaches every region code, because 37 and 85 share no factor: i = 0, 1, 2 give
// g_first, g_first + 37 and g_first + 74. Every code exists, so every look-up hits.
std::vector<long> LookUpCodes() {
    std::vector<long> codes;
    codes.reserve(kLookUps);
    for (long i = 0; i < kLookUps; ++i)
        codes.push_back(g_first + (i * 37) % kRegions);
    return codes;
}

long LookUpRegister() {
    // Built on the first call and reused by every later iteration.
    static const std::vector<long> codes = LookUpCodes();
    long found = 0;
    for (long code : codes)
        found += Loaded().GetByCode(code) ? 1 : 0;
    return found;
}

long LookUpPlain() {
    static const std::vector<long> codes = LookUpCodes();
    // Map keyed by region code, built once on the first call from Loaded(), holding the same
    // region pointers.
    static const std::unordered_map<long, _smart_ptr_t<RBD::CRegion>> plain = [] {
        std::unordered_map<long, _smart_ptr_t<RBD::CRegion>> map;
        for (const auto& region : Loaded())
            map.emplace(region->GetRegionCode(), region);
        return map;
    }();
    long found = 0;
    for (long code : codes) {
        const auto it = plain.find(code);
        // The found pointer is copied out, not just the iterator tested.
        const _smart_ptr_t<RBD::CRegion> region =
            it == plain.end() ? _smart_ptr_t<RBD::CRegion>() : it->second;
        found += region ? 1 : 0;
    }
    return found;
}

void LookUp(benchmark::State& state, long (*look)()) {
    for (auto _ : state) {
        if (look() != kLookUps)
            state.SkipWithError("a code was not found");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookUps);
}

}  // namespace

int main(int argc, char** argv) {
    const char* connect = std::getenv("QOR_TEST_DB_CONN");
    if (!connect || !*connect) {
        std::printf("register_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    try {
        Db().SetQueryTimeout(0);
        Db().OpenEx(connect, CDatabase::noOdbcDialog);
        Fill();
        // If the fill does not yield 50,000 schools, the run removes its rows and ends with exit
        // code 1 before any measuring.
        if (LoadRegister() != kSchools) {
            Empty();
            return 1;
        }
        benchmark::RegisterBenchmark("RegisterLoadDB", Load, LoadRegister)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("PlainFetchGetData", Load, ReadPlain)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("RegisterGetByCode", LookUp, LookUpRegister)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("PlainHashMap", LookUp, LookUpPlain)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::Initialize(&argc, argv);
        QorBench::BestTimes reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const auto& best = reporter.Best();
        // Each ratio is printed only when both of its benchmarks ran, since a filter may leave
        // some out.
        if (best.count("RegisterLoadDB") && best.count("PlainFetchGetData"))
            std::printf(
                "\n%ld regions, %ld areas, %ld schools, best of the repetitions: LoadDB / "
                "plain fetch %.2f (goal: 1.5 or less)\n",
                kRegions, kAreas, kSchools,
                best.at("RegisterLoadDB") / best.at("PlainFetchGetData"));
        if (best.count("RegisterGetByCode") && best.count("PlainHashMap"))
            std::printf("%ld look-ups by code: GetByCode / hash map %.2f (goal: 2 or less)\n",
                        kLookUps, best.at("RegisterGetByCode") / best.at("PlainHashMap"));
        benchmark::Shutdown();
        // Runs only after the benchmarks finish without an exception.
        Empty();
    } catch (CException* e) {
        std::printf("register_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 1;
    }
    return 0;
}
