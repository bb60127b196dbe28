// The appeal decisions manager's load of 5,000 appeals on procedure over 500,000 results
// (LoadAppealDecisionsData: the query with every row read by the appeal, decision and participant
// loaders) beside a plain fetch of the same query (goal: 1.5 or less). The generator puts, in a
// region of the process, 500,000 results of the demo scheme's three exams (one per participant
// and exam), 5,000 of those participants with an appeal on procedure of one of their exams in
// conditions 0, 10, 11, 12 and 20 (every tenth declined), with their decision rows, and the
// exams in the newest scheme version. Needs the test server with the shipped schema
// (QOR_TEST_DB_CONN, as scripts/test-servers.sh and scripts/apply-schema.sh leave it); its rows
// are removed again. Runs offscreen.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchConnection.h"
#include "BestTimes.h"
#include "CConnectionDB.h"
#include "CDatabase.h"
#include "CManageAppealDecisions.h"
#include "CSettingsDB.h"
#include "DemoScheme.h"
#include "Interleaved.h"
#include "PlainOdbc.h"
#include "RbdRegionArray.h"
#include "RecordingNotifier.h"
#include "UtilErrors.h"

namespace {

// Results are numbered 0 to 499,999, so result participants run from 0 to 166,666 (n / 3); appeals
// and the participants who lodge them are numbered 0 to 4,999.
constexpr long kResults = 500000;
constexpr long kAppeals = 5000;

// State built on the first call to F and filled in by main (connection, scheme, and regions after
// Fill) before any benchmark runs.
struct Fixture {
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    // The negated process id gives each run its own region, so Empty deletes only the rows this
    // process put in.
    long region = -static_cast<long>(getpid());
    // Above every scheme version the tests store, so its exams are the ones the load joins.
    CString version = [] {
        CString v;
        // The version is kept as text and cast to numeric in the SQL; with process id 1234 it
        // reads 4000001234.
        v.Format("%ld", 4000000000L + static_cast<long>(getpid()));
        return v;
    }();
    _smart_ptr_t<SCHEME::CScheme> scheme;
    RBD::CRegionArray regions;
};

Fixture& F() {
    static Fixture fixture;
    return fixture;
}

CDatabase& Db() {
    return *F().connection->GetDatabasePtr();
}

// Runs a statement whose only parameter is the region.
void Run(const char* sql) {
    Db().ExecuteSQL(sql, {CDatabaseParam(F().region)});
}

void Empty() {
    // The appeals, results, participants and region row are deleted in this order, and then the
    // exams of this version. Fill calls it first to clear rows left by an earlier run with the
    // same process id.
    for (const char* sql : {"DELETE FROM dbo.ac_Appeals WHERE REGION = ?",
                            "DELETE FROM dbo.res_HumanTests WHERE REGION = ?",
                            "DELETE FROM dbo.rbd_Participants WHERE REGION = ?",
                            "DELETE FROM dbo.rbdc_Regions WHERE REGION = ?"})
        Run(sql);
    Db().ExecuteSQL("DELETE FROM dbo.dat_Exams WHERE SchemeVersionID = CAST(? AS numeric)",
                    {CDatabaseParam(F().version)});
}

/// Participant n of the region: a fixed identifier, so results and appeals name it alike.
constexpr char kParticipant[] = "CAST(md5('bench' || ? || '-' || n) AS uuid)";

// Inserts the exams before the results that join to them, and the appeals before their identities,
// which are copied from them.
void Fill() {
    using namespace QorTest::Demo;
    Empty();
    Db().ExecuteSQL(
        "INSERT INTO dbo.dat_Exams (ExamGlobalID, SchemeVersionID, TestTypeCode, SubjectCode, "
        "ExamDate) VALUES (101, CAST(? AS numeric), ?, ?, ?), (102, CAST(? AS numeric), ?, ?, ?),"
        " (201, CAST(? AS numeric), ?, ?, ?)",
        {CDatabaseParam(F().version), CDatabaseParam(UnifiedTestTypeCode),
         CDatabaseParam(RussianSubjectCode), CDatabaseParam(RussianExamDate),
         CDatabaseParam(F().version), CDatabaseParam(UnifiedTestTypeCode),
         CDatabaseParam(MathematicsSubjectCode), CDatabaseParam(MathematicsExamDate),
         CDatabaseParam(F().version), CDatabaseParam(BasicTestTypeCode),
         CDatabaseParam(RussianSubjectCode), CDatabaseParam(BasicExamDate)});
    Db().ExecuteSQL("INSERT INTO dbo.rbdc_Regions (REGION, RegionName) VALUES (?, 'Замер')",
                    {CDatabaseParam(F().region)});
    // Result n belongs to participant n / 3 and takes exam n % 3.
    const CString region = [] {
        CString r;
        r.Format("%ld", F().region);
        return r;
    }();
    CString sql;
    // Format turns %% into %, and %ld becomes 499999. For n = 7, the row is for participant 2 and
    // exam (ARRAY[101, 102, 201])[2], that is 102.
    sql.Format(
        "INSERT INTO dbo.res_HumanTests (HumanTestID, REGION, ParticipantFK, SubjectCode, "
        "TestTypeCode, ExamDate, ExamID, ProcessCondition) "
        "SELECT gen_random_uuid(), ?, CAST(md5('bench' || ? || '-' || n / 3) AS uuid), "
        "e.SubjectCode, e.TestTypeCode, e.ExamDate, e.ExamGlobalID, 6 "
        "FROM generate_series(0, %ld) AS n "
        "JOIN dbo.dat_Exams AS e ON e.SchemeVersionID = CAST(? AS numeric) AND "
        "e.ExamGlobalID = (ARRAY[101, 102, 201])[n %% 3 + 1]",
        kResults - 1);
    Db().ExecuteSQL(
        sql, {CDatabaseParam(F().region), CDatabaseParam(region), CDatabaseParam(F().version)});
    // Only participants 0 to 4,999 get a row here; kParticipant's ? takes the region text.
    sql.Format(
        "INSERT INTO dbo.rbd_Participants (REGION, ParticipantID, Surname, Name, SecondName, "
        "DocumentSeries, DocumentNumber) SELECT ?, %s, 'Фамилия' || n, 'Имя', 'Отчество', "
        "'4500', lpad(n::text, 6, '0') FROM generate_series(0, %ld) AS n",
        kParticipant, kAppeals - 1);
    Db().ExecuteSQL(sql, {CDatabaseParam(F().region), CDatabaseParam(region)});
    // Appeal n: participant n on exam n % 3, with a fixed identifier too.
    sql.Format(
        "INSERT INTO dbo.ac_Appeals (REGION, AppealID, AppealType, AppealCondition, "
        "DeclinedByCommittee) SELECT ?, CAST(md5('appeal' || ? || '-' || n) AS uuid), 2, "
        "(ARRAY[0, 10, 11, 12, 20])[n %% 5 + 1], CASE WHEN n %% 10 = 9 THEN 1 ELSE 0 END "
        "FROM generate_series(0, %ld) AS n",
        kAppeals - 1);
    Db().ExecuteSQL(sql, {CDatabaseParam(F().region), CDatabaseParam(region)});
    // One identity row with object type 1 for each appeal of the region.
    Db().ExecuteSQL(
        "INSERT INTO dbo.ac_AppealIdentities (AppealID, REGION, ObjectType) "
        "SELECT AppealID, REGION, 1 FROM dbo.ac_Appeals WHERE REGION = ?",
        {CDatabaseParam(F().region)});
    // Decision n reuses appeal n's uuid, participant n and exam n % 3, and is marked deleted
    // exactly when that appeal is declined.
    sql.Format(
        "INSERT INTO dbo.ac_AppealDecisions (REGION, AppealID, ExamID, ParticipantFK, IsDeleted, "
        "DecisionNumber, DecisionDate, Responsible) "
        "SELECT ?, CAST(md5('appeal' || ? || '-' || n) AS uuid), (ARRAY[101, 102, 201])[n %% 3 + "
        "1], %s, CASE WHEN n %% 10 = 9 THEN 1 ELSE 0 END, 'КК-' || n, "
        "TIMESTAMP '2026-06-10 00:00:00', 'Председатель' FROM generate_series(0, %ld) AS n",
        kParticipant, kAppeals - 1);
    // The parameters are the region, then the region text for the appeal uuid, then the region
    // text for kParticipant.
    Db().ExecuteSQL(sql,
                    {CDatabaseParam(F().region), CDatabaseParam(region), CDatabaseParam(region)});
    QorBench::AnalyseDatabase(Db());
}

class Manager : public CManageAppealDecisions {
public:
    // Reads the fixture's connection, scheme and regions, so it must be built only after main has
    // filled them.
    Manager()
        : CManageAppealDecisions(F().connection.get(), F().scheme.get(), &F().regions, nullptr) {}
    long Load() {
        long filter = 0;
        CString error;
        // Returns the number of appeals listed with no filter, or -1 when the load reports
        // failure.
        return LoadAppealDecisionsData(filter, error) ? long(Appeals().Size()) : -1;
    }
};

void DialogLoad(benchmark::State& state) {
    Platform::RecordingNotifier notifier;
    // Built once outside the timed loop, so each repetition times only the load itself.
    Manager manager;
    for (auto _ : state) {
        const unsigned long before = Db().GetStatementCount();
        if (manager.Load() != kAppeals)
            state.SkipWithError("the load did not list every appeal");
        // Statements the load issued, counted from the database's statement counter; it is still
        // set when the appeal count is wrong.
        state.counters["statements"] = double(Db().GetStatementCount() - before);
    }
}

void PlainFetch(benchmark::State& state) {
    // The manager's own query for the same dialect and filter 0 is built once; each pass only
    // fetches every row.
    const CString sql = CManageAppealDecisions::MakeLoadQuery(Db().GetDialect(), 0).sql;
    for (auto _ : state) {
        if (QorBench::PlainFetchAll(Db(), sql.GetString(), {}) != kAppeals)
            state.SkipWithError("the query did not return every appeal");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A missing or empty setting returns 0, so the benchmark measures nothing without counting as
    // a failure.
    if (!std::getenv("QOR_TEST_DB_CONN") || !*std::getenv("QOR_TEST_DB_CONN")) {
        std::printf("manager_load_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    // The last argument 0 keeps any platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    CString error;
    F().connection = QorBench::OpenTestConnection(F().settings, &error);
    if (!F().connection) {
        std::printf("manager_load_bench: %s\n", error.GetString());
        return 1;
    }
    F().scheme = QorTest::Demo::MakeScheme(&error);
    if (!F().scheme) {
        std::printf("manager_load_bench: the demo scheme does not link: %s\n", error.GetString());
        return 1;
    }
    int result = 0;
    try {
        Fill();
        // Loaded only after Fill has inserted the region row; the region has no areas or schools
        // of its own.
        if (!F().regions.LoadDB("SELECT r.*, a.*, s.* FROM rbdc_Regions AS r"
                                " LEFT JOIN rbd_Areas AS a ON a.Region = r.REGION"
                                " LEFT JOIN rbd_Schools AS s ON s.AreaFK = a.AreaID"
                                " WHERE r.REGION = ?",
                                {CDatabaseParam(F().region)}, Db(), &error)) {
            std::printf("manager_load_bench: %s\n", error.GetString());
            result = 1;
        } else {
            // Iterations(1): each repetition times a single load or fetch.
            benchmark::RegisterBenchmark("DialogLoad", DialogLoad)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(QorBench::kSingleRunRepetitions)
                ->Iterations(1);
            benchmark::RegisterBenchmark("PlainFetch", PlainFetch)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(QorBench::kSingleRunRepetitions)
                ->Iterations(1);
            QorBench::InitializeInterleaved(argc, argv);
            QorBench::BestTimes reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            const auto& best = reporter.Best();
            // For example, a best load of 900 ms against a best fetch of 700 ms prints 1.29.
            if (best.count("DialogLoad") && best.count("PlainFetch"))
                std::printf(
                    "\n%ld appeals over %ld results, best of the repetitions: the manager's load "
                    "/ plain fetch of its query %.2f (goal: 1.5 or less)\n",
                    kAppeals, kResults, best.at("DialogLoad") / best.at("PlainFetch"));
            benchmark::Shutdown();
        }
        // Reached after the benchmarks and also after a failed regions load, so the rows are
        // removed on both paths.
        Empty();
    } catch (CException* e) {
        std::printf("manager_load_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        // CException objects are released with Delete rather than with delete.
        e->Delete();
        return 1;
    }
    return result;
}
