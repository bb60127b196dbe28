// 100,000 participant rows read through the chained load
// (CParticipantArray::LoadParticipantArray) beside a plain SQLFetch/SQLGetData loop over the same
// columns, after the graduate categories the load reads too (goal: 1.5 or less), with the server's
// part of both measured apart. Needs the test server with the shipped schema (QOR_TEST_DB_CONN, as
// scripts/test-servers.sh and scripts/apply-schema.sh leave it); its rows sit in a region keyed by
// the process and are removed again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "BenchConnection.h"
#include "BestTimes.h"
#include "CDatabase.h"
#include "CParticipantArray.h"
#include "ParticipantQueries.h"
#include "PlainOdbc.h"
#include "UtilErrors.h"

namespace {

constexpr long kParticipants = 100000;

CDatabase& Db() {
    static CDatabase db;
    return db;
}

// A negative code of this process that the register benchmark's block leaves free.
long g_region = 0;

const CString& Query() {
    static const CString sql = "SELECT " + QorUseLoad::ParticipantSelectList("p") +
                               " FROM dbo.rbd_Participants AS p WHERE p.REGION = ?";
    return sql;
}

void Empty() {
    Db().ExecuteSQL("DELETE FROM dbo.rbd_Participants WHERE REGION = ?",
                    {CDatabaseParam(g_region)});
    Db().ExecuteSQL("DELETE FROM dbo.rbdc_Regions WHERE REGION = ?", {CDatabaseParam(g_region)});
}

void Fill() {
    g_region = -(static_cast<long>(getpid()) * 100) - 90;
    Empty();
    Db().ExecuteSQL("INSERT INTO dbo.rbdc_Regions (REGION, RegionName) VALUES (?, 'Регион')",
                    {CDatabaseParam(g_region)});
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbd_Participants (REGION, ParticipantID, ParticipantCode, Surname, Name, "
        "SecondName, DocumentSeries, DocumentNumber, Sex, SchoolClass, BirthDay, IsRefugee) "
        "SELECT ?::int, gen_random_uuid(), 'P' || n, 'Фамилия' || n, 'Имя', 'Отчество', '4500', "
        "lpad(n::text, 6, '0'), n % 2, '11А', '2008.01.31', 'Нет' "
        "FROM generate_series(1, ?::int) AS n",
        {CDatabaseParam(g_region), CDatabaseParam(kParticipants)});
    QorBench::AnalyseDatabase(Db());
}

long LoadChained() {
    CParticipantArray participants;
    CString error;
    if (!participants.LoadParticipantArray(Query(), {CDatabaseParam(g_region)}, Db(), &error)) {
        std::printf("participant_bench: %s\n", error.GetString());
        return 0;
    }
    return static_cast<long>(participants.Size());
}

/// The statement, and the graduate categories the chained load reads afresh for the rows it reads.
long PlainLoad(bool readRows) {
    QorBench::PlainFetchAll(
        Db(), "SELECT CategoryCode, CategoryName FROM dbo.rbdc_GraduateCategories", {}, readRows);
    return QorBench::PlainFetchAll(Db(), Query().GetString(), {static_cast<int>(g_region)},
                                   readRows);
}

long ReadPlain() {
    return PlainLoad(true);
}

long ServerPart() {
    return PlainLoad(false);
}

void Load(benchmark::State& state, long (*read)()) {
    for (auto _ : state) {
        if (read() != kParticipants)
            state.SkipWithError("wrong participant count");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kParticipants);
}

}  // namespace

int main(int argc, char** argv) {
    const char* connect = std::getenv("QOR_TEST_DB_CONN");
    if (!connect || !*connect) {
        std::printf("participant_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    try {
        Db().SetQueryTimeout(0);
        Db().OpenEx(connect, CDatabase::noOdbcDialog);
        Fill();
        benchmark::RegisterBenchmark("ParticipantChainedLoad", Load, LoadChained)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("PlainFetchGetData", Load, ReadPlain)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("ServerPart", Load, ServerPart)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::Initialize(&argc, argv);
        QorBench::BestTimes reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const auto& best = reporter.Best();
        if (best.count("ParticipantChainedLoad") && best.count("PlainFetchGetData"))
            std::printf(
                "\n%ld participants, best of the repetitions: chained load / plain fetch %.2f "
                "(goal: 1.5 or less)\n",
                kParticipants, best.at("ParticipantChainedLoad") / best.at("PlainFetchGetData"));
        if (best.count("ServerPart") && best.count("PlainFetchGetData"))
            std::printf(
                "of which the server's part (the statements run, their rows counted unread) / "
                "plain fetch %.2f\n",
                best.at("ServerPart") / best.at("PlainFetchGetData"));
        benchmark::Shutdown();
        Empty();
    } catch (CException* e) {
        std::printf("participant_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 1;
    }
    return 0;
}
