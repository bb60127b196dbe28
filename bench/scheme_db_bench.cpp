// A whole-scheme load from the database with 200 subjects (each with one variant of two tasks of
// two categories, a subject sheet and a mark border), contents kind 4: prints how many statements
// the load sends and how long it takes. Needs the test server (QOR_TEST_DB_CONN, as
// scripts/test-servers.sh sets it) with the shipped schema applied; the rows it adds are removed
// again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchConnection.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CScheme.h"
#include "UtilErrors.h"

namespace {

constexpr long kSubjects = 200;

CDatabase& Db() {
    static CDatabase db;
    return db;
}

// Keys of this process only, above those the tests use.
const long base = 1000000000L + long(getpid() % 100000) * 10000;

// Errors are not caught here: a CException* thrown by the statement reaches the handler in main,
// which cleans up and returns 1.
void Exec(const char* sql, const std::vector<CDatabaseParam>& params) {
    Db().ExecuteSQL(sql, params);
}

// Removes everything in the key window base to base + 9999 from each table. Fixture's highest
// offset is 9400 + 200 = 9600, so all its rows fall inside. It runs before Fixture as well, which
// clears rows left behind by an earlier run that got the same base.
void Cleanup() {
    // The same two bound parameters fill both placeholders of every statement.
    const std::vector<CDatabaseParam> range = {base, base + 9999};
    for (const char* sql : {"DELETE FROM sc_TestTypes WHERE TestTypeID BETWEEN ? AND ?",
                            "DELETE FROM sc_Subjects WHERE SubjectID BETWEEN ? AND ?",
                            "DELETE FROM sc_Variants WHERE VariantID BETWEEN ? AND ?",
                            "DELETE FROM sc_Tasks WHERE TaskID BETWEEN ? AND ?",
                            "DELETE FROM sc_Categories WHERE CategoryID BETWEEN ? AND ?",
                            "DELETE FROM sc_SubjectSheets WHERE SubjectSheetID BETWEEN ? AND ?",
                            "DELETE FROM sc_MarkBorders WHERE MarkBorderID BETWEEN ? AND ?"})
        Exec(sql, range);
}

// Each kind of row has its own offset from base: subjects from 1, variants from 1001, tasks from
// 2000, categories from 5000, sheets from 9000 and borders from 9400. The formulas within each
// kind keep the keys unique. For s = 1, the tasks are base + 2003 and 2004, and the categories are
// base + 5007 to 5010. For s = 2, the tasks start at 2005.
void Fixture() {
    Exec("INSERT INTO sc_TestTypes (TestTypeID, TestTypeCode, TestTypeName) VALUES (?, ?, 'Bench')",
         {base, base});
    for (long s = 1; s <= kSubjects; ++s) {
        const long subject = base + s, variant = base + 1000 + s;
        Exec(
            "INSERT INTO sc_Subjects (SubjectID, TestTypeFK, SubjectCode, SubjectName, "
            "TaskAmountA) VALUES (?, ?, ?, 'Subject', 2)",
            {subject, base, s});
        Exec(
            "INSERT INTO sc_Variants (VariantID, SubjectFK, VariantCode, TaskAmountA) VALUES (?, "
            "?, 1, 2)",
            {variant, subject});
        for (long t = 1; t <= 2; ++t) {
            // s * 2 + t is unique while t stays in {1, 2}. The categories below double it and add
            // c in {1, 2} for the same reason.
            const long task = base + 2000 + s * 2 + t;
            Exec(
                "INSERT INTO sc_Tasks (TaskID, VariantFK, MainNumber, TaskTypeCode, TaskNumber, "
                "CheckTypeCode) VALUES (?, ?, ?, 0, ?, 1)",
                {task, variant, t, t});
            for (long c = 1; c <= 2; ++c)
                Exec(
                    "INSERT INTO sc_Categories (CategoryID, TaskFK, CategoryCode, CategoryValue, "
                    "ExceptionValue) VALUES (?, ?, ?, '1', '')",
                    {base + 5000 + (s * 2 + t) * 2 + c, task, c});
        }
        Exec(
            "INSERT INTO sc_SubjectSheets (SubjectSheetID, SubjectFK, SheetFK, SheetCode) VALUES "
            "(?, ?, 1, 3)",
            {base + 9000 + s, subject});
        Exec(
            "INSERT INTO sc_MarkBorders (MarkBorderID, SubjectFK, Mark5, LowBorder) VALUES (?, ?, "
            "3, 4)",
            {base + 9400 + s, subject});
    }
}

// Gets the statement count as the difference of the connection's counter before and after one load
// into a fresh scheme. A failed load prints the error and returns 0.
unsigned long LoadOnce() {
    SCHEME::CScheme scheme;
    CString error;
    const unsigned long before = Db().GetStatementCount();
    if (!scheme.LoadDB(4, Db(), 0, &error)) {
        std::printf("scheme_db_bench: %s\n", error.GetString());
        return 0;
    }
    return Db().GetStatementCount() - before;
}

// The counter records the count from the last iteration only.
void Load(benchmark::State& state) {
    unsigned long statements = 0;
    for (auto _ : state)
        statements = LoadOnce();
    state.counters["statements"] = double(statements);
}

}  // namespace

int main(int argc, char** argv) {
    const char* connect = std::getenv("QOR_TEST_DB_CONN");
    // With no connection string it returns 0 without measuring, so a missing server does not fail
    // the run.
    if (!connect || !*connect) {
        std::printf("scheme_db_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    try {
        // In MFC's CDatabase a timeout of 0 means statements never time out.
        Db().SetQueryTimeout(0);
        Db().OpenEx(connect, CDatabase::noOdbcDialog);
        Cleanup();
        Fixture();
        QorBench::AnalyseDatabase(Db());
        // The benchmark is registered only once the fixture exists. It is registered before
        // Initialize, so Initialize sees it when it parses the filter flags.
        benchmark::RegisterBenchmark("SchemeLoadDB200Subjects", Load)
            ->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        // This is one more load outside the timing, used only for the printed statement count.
        std::printf("\nWhole-scheme load, kind 4, %ld subjects: %lu statements\n", kSubjects,
                    LoadOnce());
        Cleanup();
    } catch (CException* e) {
        std::printf("scheme_db_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        // MFC exceptions are freed with Delete, not with delete. The fixture rows are then
        // removed, as on success.
        e->Delete();
        Cleanup();
        return 1;
    }
    return 0;
}
