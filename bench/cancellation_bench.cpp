// Cancelling 1,000 results of one cancellation the way its input dialog does it, each in its own
// transaction (the result's processing condition through qor_res_CancelResult, then its mark in
// the cancellation's participant list through qorac_MarkCancelledResult), beside 1,000 plain
// updates of the same result rows together with their marks replaced as text in the list (goal:
// 2 or less; each result's two updates committed together, as the dialog commits its two calls),
// and beside plain updates of the result rows alone, which leave the list as it was and so are no
// yardstick for the cancelling. The server's part of both sides is measured apart: the same calls
// and updates run by the server in one loop of its own, a commit per result, without a round
// trip. For comparison, the same cancelling
// with the whole list rewritten from the client per result (StoreParticipantInfos), as the dialog
// did first, over fewer repetitions (each rewrites the list a thousand times). Needs the test
// server with the shipped schema (QOR_TEST_DB_CONN, as scripts/test-servers.sh and
// scripts/apply-schema.sh leave it); its rows are keyed by the process and removed again.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppealFrame.h"
#include "AppealProcedures.h"
#include "BenchConnection.h"
#include "BestTimes.h"
#include "CCancellation.h"
#include "CConnectionDB.h"
#include "CDatabase.h"
#include "CGuid.h"
#include "CSettingsDB.h"
#include "PlainOdbc.h"
#include "UtilErrors.h"

// The two ODBC calls the plain loop needs beyond those of PlainOdbc.h.
extern "C" {
short SQLRowCount(void* hstmt, long* count);
short SQLFreeStmt(void* hstmt, unsigned short option);
short SQLSetConnectAttr(void* hdbc, int attribute, void* value, int length);
short SQLEndTran(short handleType, void* handle, short completion);
}

namespace {

constexpr int kResults = 1000;
// The comparison that rewrites the whole list per result takes many times as long as the others:
// a few repetitions show its order of magnitude.
constexpr int kRewritingRepetitions = 2;

struct Fixture {
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    long region = -static_cast<long>(getpid());
    CString cancellationId = CGuid::New().AsText();
    std::vector<CString> results;
    CString info;
};

Fixture& F() {
    static Fixture fixture;
    return fixture;
}

CDatabase& Db() {
    return *F().connection->GetDatabasePtr();
}

void Empty() {
    const std::vector<CDatabaseParam> region = {CDatabaseParam(F().region)};
    Db().ExecuteSQL("DELETE FROM dbo.ac_Cancellations WHERE REGION = ?", region);
    Db().ExecuteSQL("DELETE FROM dbo.res_HumanTests WHERE REGION = ?", region);
}

void Fill() {
    Empty();
    F().info = "<participants_info>";
    for (int i = 0; i < kResults; ++i) {
        const CString id = CGuid::New().AsText();
        F().results.push_back(id);
        F().info += "<participant human_test_id=\"" + id + "\" result=\"0\"/>";
    }
    F().info += "</participants_info>";
    Db().ExecuteSQL(
        "INSERT INTO dbo.res_HumanTests (HumanTestID, REGION, ParticipantFK, ProcessCondition)"
        " SELECT CAST(unnest(string_to_array(?, ',')) AS uuid), ?, gen_random_uuid(), 6",
        {CDatabaseParam([] {
             CString all;
             for (const CString& id : F().results)
                 all += (all.IsEmpty() ? "" : ",") + id;
             return all;
         }()),
         CDatabaseParam(F().region)});
    Db().ExecuteSQL(
        "INSERT INTO dbo.ac_Cancellations (REGION, CancellationID, CancellationName, "
        "ParticipantInfo) VALUES (?, CAST(? AS uuid), 'Отмена для замера', CAST(? AS xml))",
        {CDatabaseParam(F().region), CDatabaseParam(F().cancellationId), CDatabaseParam(F().info)});
    QorBench::AnalyseDatabase(Db());
}

/// Every result back in processing and unmarked.
void Reset() {
    Db().ExecuteSQL("UPDATE dbo.res_HumanTests SET ProcessCondition = 6 WHERE REGION = ?",
                    {CDatabaseParam(F().region)});
    Db().ExecuteSQL(
        "UPDATE dbo.ac_Cancellations SET ParticipantInfo = CAST(? AS xml), UpdateTime = NULL"
        " WHERE CancellationID = CAST(? AS uuid)",
        {CDatabaseParam(F().info), CDatabaseParam(F().cancellationId)});
}

/// Each result cancelled in its own transaction, its mark set by `mark`.
template <class Mark>
void Cancel(benchmark::State& state, Mark mark) {
    for (auto _ : state) {
        state.PauseTiming();
        Reset();
        CCancellation cancellation;
        cancellation.SetRegionCode(F().region);
        cancellation.SetCancellationID(CGuid(F().cancellationId));
        CString error;
        if (!cancellation.LoadParticipantInfos(Db(), &error)) {
            state.SkipWithError(error.GetString());
            return;
        }
        state.ResumeTiming();
        int cancelled = 0;
        for (auto& [id, info] : cancellation.GetParticipantInfoRef()) {
            AppealFrame::CTransactionScope transaction(*F().connection);
            bool ok = transaction.Begin(&error) &&
                      cancellation.CancelResult(info->GetHumanTestID(), Db(), &error);
            ok = ok && mark(cancellation, *info, error) && transaction.Commit(&error);
            cancelled += ok ? 1 : 0;
        }
        if (cancelled != kResults)
            state.SkipWithError(("not every result cancelled: " + error).GetString());
    }
}

void CancelAsTheDialog(benchmark::State& state) {
    Cancel(state, [](CCancellation& cancellation, CParticipantInfo& info, CString& error) {
        if (!AppealProcedures::MarkCancelledResult(Db(), cancellation.GetCancellationID(),
                                                   info.GetHumanTestID(), &error))
            return false;
        info.SetResult(1);
        return true;
    });
}

void CancelRewritingTheList(benchmark::State& state) {
    Cancel(state, [](CCancellation& cancellation, CParticipantInfo& info, CString& error) {
        info.SetResult(1);
        return cancellation.StoreParticipantInfos(Db(), &error) != 0;
    });
}

/// Prepared UPDATEs: each result's row, and with `marks` also the result's mark in the
/// cancellation's list, replaced as text, the two committed together. Identifiers are bound as
/// wide text.
void PlainUpdates(benchmark::State& state, bool marks) {
    constexpr short kHandleStmt = 3, kParamInput = 1, kCWChar = -8, kSqlWVarChar = -9, kCLong = 4,
                    kSqlInteger = 4, kHandleDbc = 2, kCommit = 0;
    constexpr int kAutocommit = 102, kUnsigned = -5;
    constexpr unsigned short kResetParams = 3;
    void* const hdbc = Db().m_hdbc;
    auto autocommit = [&](bool on) {
        SQLSetConnectAttr(hdbc, kAutocommit, reinterpret_cast<void*>(on ? 1UL : 0UL), kUnsigned);
    };
    for (auto _ : state) {
        state.PauseTiming();
        Reset();
        state.ResumeTiming();
        void* hstmt = nullptr;
        SQLAllocHandle(kHandleStmt, Db().m_hdbc, &hstmt);
        std::u16string text = Db().GetDialect().ToServerText(
            "UPDATE dbo.res_HumanTests SET ProcessCondition = 206"
            " WHERE REGION = ? AND HumanTestID = CAST(? AS uuid)");
        SQLPrepareW(hstmt, reinterpret_cast<unsigned short*>(text.data()), int(text.size()));
        void* hmark = nullptr;
        SQLAllocHandle(kHandleStmt, Db().m_hdbc, &hmark);
        std::u16string markText = Db().GetDialect().ToServerText(
            "UPDATE dbo.ac_Cancellations SET ParticipantInfo = CAST(replace(CAST(ParticipantInfo"
            " AS text), ? || '\" result=\"0\"', ? || '\" result=\"1\"') AS xml), UpdateTime ="
            " LOCALTIMESTAMP(0) WHERE CancellationID = CAST(? AS uuid)");
        SQLPrepareW(hmark, reinterpret_cast<unsigned short*>(markText.data()),
                    int(markText.size()));
        std::u16string cancellation = Db().GetDialect().ToServerText(F().cancellationId);
        int region = static_cast<int>(F().region);
        long updated = 0, marked = 0;
        if (marks)
            autocommit(false);
        for (const CString& id : F().results) {
            std::u16string value = Db().GetDialect().ToServerText(id);
            long none = 0, length = long(value.size() * 2);
            SQLBindParameter(hstmt, 1, kParamInput, kCLong, kSqlInteger, 0, 0, &region, 0, &none);
            SQLBindParameter(hstmt, 2, kParamInput, kCWChar, kSqlWVarChar, value.size(), 0,
                             value.data(), length, &length);
            SQLExecute(hstmt);
            long rows = 0;
            SQLRowCount(hstmt, &rows);
            updated += rows;
            SQLFreeStmt(hstmt, kResetParams);
            if (!marks)
                continue;
            long cancellationLength = long(cancellation.size() * 2);
            for (unsigned short n : {1, 2})
                SQLBindParameter(hmark, n, kParamInput, kCWChar, kSqlWVarChar, value.size(), 0,
                                 value.data(), length, &length);
            SQLBindParameter(hmark, 3, kParamInput, kCWChar, kSqlWVarChar, cancellation.size(), 0,
                             cancellation.data(), cancellationLength, &cancellationLength);
            SQLExecute(hmark);
            rows = 0;
            SQLRowCount(hmark, &rows);
            marked += rows;
            SQLFreeStmt(hmark, kResetParams);
            SQLEndTran(kHandleDbc, hdbc, kCommit);
        }
        if (marks)
            autocommit(true);
        SQLFreeHandle(kHandleStmt, hmark);
        SQLFreeHandle(kHandleStmt, hstmt);
        if (updated != kResults || (marks && marked != kResults))
            state.SkipWithError("not every row updated");
    }
}

/// `loop` run by the server for every result, a commit after each, as one statement: the
/// server's part of a side, without the round trips. The result's identifier is `r`.
void ServerLoop(benchmark::State& state, const char* loop) {
    CString ids;
    for (const CString& id : F().results)
        ids += (ids.IsEmpty() ? "" : ",") + id;
    CString sql = "DO $$ DECLARE r text; BEGIN FOREACH r IN ARRAY string_to_array('" + ids +
                  "', ',') LOOP " + loop + " COMMIT; END LOOP; END $$";
    CString text;
    text.Format("%ld", F().region);
    sql.Replace("<region>", text);
    sql.Replace("<cancellation>", F().cancellationId);
    for (auto _ : state) {
        state.PauseTiming();
        Reset();
        state.ResumeTiming();
        Db().ExecuteSQL(sql);
        state.PauseTiming();
        const long cancelled = QorBench::PlainFetchAll(
            Db(), "SELECT 1 FROM dbo.res_HumanTests WHERE REGION = ? AND ProcessCondition = 206",
            {static_cast<int>(F().region)});
        const long marked = QorBench::PlainFetchAll(
            Db(),
            "SELECT 1 FROM dbo.ac_Cancellations, unnest(xpath('//participant[@result=\"1\"]',"
            " ParticipantInfo)) WHERE CancellationID = CAST(? AS uuid)",
            {F().cancellationId});
        state.ResumeTiming();
        if (cancelled != kResults || marked != kResults)
            state.SkipWithError("not every result cancelled and marked");
    }
}

void ServerPartAsTheDialog(benchmark::State& state) {
    ServerLoop(state,
               "CALL dbo.qor_res_CancelResult(<region>, r, 206, 1, NULL, 1);"
               " CALL dbo.qorac_MarkCancelledResult('<cancellation>', r);");
}

void ServerPartOfPlainUpdates(benchmark::State& state) {
    ServerLoop(state,
               "UPDATE dbo.res_HumanTests SET ProcessCondition = 206"
               " WHERE REGION = <region> AND HumanTestID = CAST(r AS uuid);"
               " UPDATE dbo.ac_Cancellations SET ParticipantInfo = CAST(replace(CAST("
               "ParticipantInfo AS text), r || '\" result=\"0\"', r || '\" result=\"1\"') AS xml),"
               " UpdateTime = LOCALTIMESTAMP(0)"
               " WHERE CancellationID = CAST('<cancellation>' AS uuid);");
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QOR_TEST_DB_CONN") || !*std::getenv("QOR_TEST_DB_CONN")) {
        std::printf("cancellation_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    CString error;
    F().connection = QorBench::OpenTestConnection(F().settings, &error);
    if (!F().connection) {
        std::printf("cancellation_bench: %s\n", error.GetString());
        return 1;
    }
    try {
        Fill();
        using Run = void (*)(benchmark::State&);
        const std::pair<const char*, Run> runs[] = {
            {"CancelAsTheDialog", CancelAsTheDialog},
            {"CancelRewritingTheList", CancelRewritingTheList},
            {"PlainUpdates", [](benchmark::State& state) { PlainUpdates(state, false); }},
            {"PlainUpdatesWithMarks", [](benchmark::State& state) { PlainUpdates(state, true); }},
            {"ServerPartAsTheDialog", ServerPartAsTheDialog},
            {"ServerPartOfPlainUpdates", ServerPartOfPlainUpdates},
        };
        for (const auto& [name, run] : runs)
            benchmark::RegisterBenchmark(name, run)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(run == runs[1].second ? kRewritingRepetitions
                                                    : QorBench::kSingleRunRepetitions)
                ->Iterations(1);
        benchmark::Initialize(&argc, argv);
        QorBench::BestTimes reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const auto& best = reporter.Best();
        std::printf("\n%d results, best of the repetitions:\n", kResults);
        if (best.count("CancelAsTheDialog") && best.count("PlainUpdatesWithMarks"))
            std::printf(
                "cancelled as the dialog does / plain updates of the results and their "
                "marks %.2f (goal: 2 or less)\n",
                best.at("CancelAsTheDialog") / best.at("PlainUpdatesWithMarks"));
        if (best.count("ServerPartAsTheDialog") && best.count("ServerPartOfPlainUpdates") &&
            best.count("PlainUpdatesWithMarks"))
            std::printf(
                "of which the server's part (the same calls and updates in one loop on the "
                "server) / plain updates of the results and their marks: the dialog's %.2f, the "
                "plain updates' %.2f\n",
                best.at("ServerPartAsTheDialog") / best.at("PlainUpdatesWithMarks"),
                best.at("ServerPartOfPlainUpdates") / best.at("PlainUpdatesWithMarks"));
        if (best.count("CancelAsTheDialog") && best.count("PlainUpdates"))
            std::printf("cancelled as the dialog does / plain updates of the results alone %.2f\n",
                        best.at("CancelAsTheDialog") / best.at("PlainUpdates"));
        if (best.count("CancelRewritingTheList") && best.count("PlainUpdates"))
            std::printf(
                "rewriting the whole list per result instead (best of %d repetitions only) / "
                "plain updates %.2f\n",
                kRewritingRepetitions, best.at("CancelRewritingTheList") / best.at("PlainUpdates"));
        benchmark::Shutdown();
        Empty();
    } catch (CException* e) {
        std::printf("cancellation_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 1;
    }
    return 0;
}
