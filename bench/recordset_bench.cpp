// Reading 200,000 rows of three columns through CRecordset against a plain SQLFetch/SQLGetData
// loop over the same rows on the same connection. Needs the test server (QOR_TEST_DB_CONN, as
// scripts/test-servers.sh sets it). Prints recordset time over plain time (goal: 1.3 or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "CDBException.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "UtilErrors.h"

// The few ODBC calls of the plain loop, declared here: the ODBC headers' Windows types clash with
// the system's own.
extern "C" {
short SQLAllocHandle(short type, void* input, void** output);
short SQLFreeHandle(short type, void* handle);
short SQLExecDirectW(void* hstmt, unsigned short* text, int length);
short SQLFetch(void* hstmt);
short SQLGetData(void* hstmt, unsigned short column, short cType, void* target, long size,
                 long* indicator);
}

namespace {

constexpr int kRows = 200000;
// The query yields exactly kRows rows; the series bound and kRows must change together, or every
// iteration reports a wrong row count.
constexpr const char* kQuery =
    "SELECT g AS id, g * 0.5::float8 AS amount, 'name ' || g AS name "
    "FROM generate_series(1, 200000) AS g";
constexpr short kHandleStmt = 3, kCLong = 4, kCDouble = 8, kCWChar = -8, kNoData = 100;

CDatabase& Db() {
    static CDatabase db;
    return db;
}

// Reads a forward-only recordset to its end. GetFieldValue numbers columns from 0, while
// SQLGetData below numbers them from 1. Each field is fetched into a variant and then dropped.
long ReadRecordset() {
    CRecordset rs(&Db());
    rs.Open(CRecordset::forwardOnly, kQuery);
    long rows = 0;
    CDBVariant id, amount, name;
    while (!rs.IsEOF()) {
        rs.GetFieldValue(short(0), id);
        rs.GetFieldValue(short(1), amount);
        rs.GetFieldValue(short(2), name);
        ++rows;
        rs.MoveNext();
    }
    return rows;
}

long ReadPlain() {
    void* hstmt = nullptr;
    SQLAllocHandle(kHandleStmt, Db().m_hdbc, &hstmt);
    // The connection's dialect converts the query to the server's UTF-16 text; the length passed
    // is in 16-bit units, not bytes.
    std::u16string text = Db().GetDialect().ToServerText(kQuery);
    SQLExecDirectW(hstmt, reinterpret_cast<unsigned short*>(text.data()), int(text.size()));
    long rows = 0;
    int id;
    double amount;
    // name holds up to 256 16-bit units, so sizeof name passes 512 bytes as the buffer size.
    unsigned short name[256];
    long indicator;
    // Reads rows until SQLFetch returns kNoData.
    while (SQLFetch(hstmt) != kNoData) {
        SQLGetData(hstmt, 1, kCLong, &id, sizeof id, &indicator);
        SQLGetData(hstmt, 2, kCDouble, &amount, sizeof amount, &indicator);
        SQLGetData(hstmt, 3, kCWChar, name, sizeof name, &indicator);
        ++rows;
    }
    // Each call allocates its own statement handle, and that handle is freed here after every
    // read.
    SQLFreeHandle(kHandleStmt, hstmt);
    return rows;
}

void Read(benchmark::State& state, long (*read)()) {
    for (auto _ : state) {
        long rows = read();
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

// Runs read five times and keeps the shortest wall-clock time in seconds; starting at 1e9 means
// the first round always sets best. Row counts are checked only in Read, not here.
double BestSeconds(long (*read)()) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        read();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const char* connect = std::getenv("QOR_TEST_DB_CONN");
    if (!connect || !*connect) {
        std::printf("recordset_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    try {
        Db().SetQueryTimeout(0);
        Db().OpenEx(connect, CDatabase::noOdbcDialog);
        benchmark::RegisterBenchmark("Recordset", Read, ReadRecordset)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("PlainFetchGetData", Read, ReadPlain)
            ->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        // The printed ratio comes from these separate timings, not from the benchmark library's
        // results. Plain runs first, then the recordset.
        double plain = BestSeconds(ReadPlain);
        double recordset = BestSeconds(ReadRecordset);
        std::printf(
            "\n%d rows, best of 5: plain %.3f s, CRecordset %.3f s: ratio %.2f "
            "(goal: 1.3 or less)\n",
            kRows, plain, recordset, recordset / plain);
    } catch (CException* e) {
        // Exceptions arrive as pointers and are freed with Delete once the message is printed.
        std::printf("recordset_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 1;
    }
    return 0;
}
