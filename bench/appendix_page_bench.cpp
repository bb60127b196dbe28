// The appendix page shown again over 50 appendices of 5 MB (their copies already in place:
// each is read from the database, found again by content and checksummed) beside a plain fetch
// of the same blobs with a SHA-1 of each (goal: 1.5 or less); afterwards no appendix holds its
// bytes. Needs the test server with the shipped schema (QOR_TEST_DB_CONN, as
// scripts/test-servers.sh and scripts/apply-schema.sh leave it); its rows are keyed by the
// process and removed again. Runs offscreen.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppendixCopy.h"
#include "BenchConnection.h"
#include "BestTimes.h"
#include "CAppeal.h"
#include "CAppealAppendix.h"
#include "CAppealAppendixPage.h"
#include "CConnectionDB.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "CGuid.h"
#include "CRecordset.h"
#include "CReportCtrl.h"
#include "CSettingsDB.h"
#include "CSimpleCRC.h"
#include "UtilErrors.h"

namespace {

// Fifty appendices of 5,242,880 bytes each, so one pass over them moves 262,144,000 bytes.
constexpr int kAppendixes = 50;
constexpr size_t kSize = 5u << 20;

// One instance lives for the whole run through F(), and the connection must be set in main before
// any other helper touches it. The region is the process id negated (pid 4321 gives region -4321),
// which keys every row this run writes. Members are destroyed in reverse order, so the page goes
// before the host dialog it was created in.
struct Fixture {
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    CString appealId = CGuid::New().AsText();
    long region = -static_cast<long>(getpid());
    CAppeal appeal;
    QDialog host;
    std::unique_ptr<CAppealAppendixPage> page;
};

// The fixture holds a QDialog, so the first call must come after the QApplication exists; main's
// first call is when it opens the connection.
Fixture& F() {
    static Fixture fixture;
    return fixture;
}

// Dereferences the connection without a check, so it must only be called once OpenTestConnection
// has succeeded.
CDatabase& Db() {
    return *F().connection->GetDatabasePtr();
}

// Clears any rows left under this region first. It then inserts the appeal and 50 appendix rows,
// and mirrors each appendix in the in-memory appeal with its id, owner and file name but none of
// its bytes.
void Fill() {
    Db().ExecuteSQL("DELETE FROM dbo.ac_Appeals WHERE REGION = ?", {CDatabaseParam(F().region)});
    Db().ExecuteSQL(
        "INSERT INTO dbo.ac_Appeals (REGION, AppealID, AppealType, AppealCondition) "
        "VALUES (?, CAST(? AS uuid), 1, 10)",
        {CDatabaseParam(F().region), CDatabaseParam(F().appealId)});
    F().appeal.SetREGIONCODE(F().region);
    F().appeal.SetAppealID(CGuid(F().appealId));
    for (int i = 0; i < kAppendixes; ++i) {
        std::string bytes(kSize, '\0');
        for (size_t b = 0; b < kSize; ++b)
            bytes[b] = static_cast<char>((b * 131 + static_cast<size_t>(i) * 7919) >> 3);
        _smart_ptr_t<CAppealAppendix> appendix(new CAppealAppendix());
        appendix->SetREGIONCODE(F().region);
        appendix->SetAppealAppendixID(CGuid::New());
        appendix->SetAppealFK(CGuid(F().appealId));
        CString name;
        name.Format("scan%02d.tif", i);
        appendix->SetFileName(name);
        Db().ExecuteSQL(
            "INSERT INTO dbo.ac_AppealAppendixes (REGION, AppealAppendixID, AppealFK, FileName, "
            "FileData) VALUES (?, CAST(? AS uuid), CAST(? AS uuid), ?, ?)",
            {CDatabaseParam(F().region), CDatabaseParam(appendix->GetAppealAppendixID().AsText()),
             CDatabaseParam(F().appealId), CDatabaseParam(name),
             CDatabaseParam::Binary(bytes.data(), bytes.size())});
        F().appeal.GetAppendixes()->Add(appendix);
    }
    // Runs once every row is in, before anything is measured.
    QorBench::AnalyseDatabase(Db());
}

// Deletes only the appeal rows of this process's region.
void Empty() {
    Db().ExecuteSQL("DELETE FROM dbo.ac_Appeals WHERE REGION = ?", {CDatabaseParam(F().region)});
}

// Counts the list rows whose second column holds 40 characters, the length of a hex SHA-1. A full
// showing therefore returns kAppendixes.
long ShowPage() {
    F().page->UpdatePage(&F().appeal);
    long shown = 0;
    for (int row = 0; row < F().page->list->GetItemCount(); ++row)
        shown += F().page->list->GetItemText(row, 1).GetLength() == 40 ? 1 : 0;
    return shown;
}

// The yardstick runs one forward-only, read-only query per appendix for its FileData and takes the
// SHA-1 of the bytes returned. It counts the 40-character digests.
long FetchPlain() {
    long hashed = 0;
    for (const auto& appendix : *F().appeal.GetAppendixes()) {
        CRecordset rs(&Db());
        rs.SetParameters({CDatabaseParam(appendix->GetAppealAppendixID().AsText())});
        rs.Open(CRecordset::forwardOnly,
                "SELECT FileData FROM dbo.ac_AppealAppendixes WHERE AppealAppendixID = "
                "CAST(? AS uuid)",
                CRecordset::readOnly);
        CDBVariant value;
        rs.GetFieldValue(short(0), value);
        const CString sha =
            CSimpleCRC::GetSha1(reinterpret_cast<const char*>(value.m_binary.data()),
                                static_cast<unsigned>(value.m_binary.size()));
        hashed += sha.GetLength() == 40 ? 1 : 0;
    }
    return hashed;
}

// Any pass that returns fewer or more than kAppendixes marks the run as failed. The bytes reported
// are iterations × 50 × 5,242,880.
void Run(benchmark::State& state, long (*run)()) {
    for (auto _ : state) {
        if (run() != kAppendixes)
            state.SkipWithError("an appendix was not shown");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kAppendixes * int64_t(kSize));
}

}  // namespace

int main(int argc, char** argv) {
    // A missing or empty variable ends the run with status 0, so machines without the server do
    // not fail.
    if (!std::getenv("QOR_TEST_DB_CONN") || !*std::getenv("QOR_TEST_DB_CONN")) {
        std::printf("appendix_page_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    // The last argument 0 keeps any platform the caller already chose.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The appendix copies go into this temporary folder, which is removed when it leaves scope at
    // the end of main.
    QTemporaryDir view;
    CObjectAppendix::SetDefaultFolder(view.path().toLocal8Bit().constData());
    CString error;
    F().connection = QorBench::OpenTestConnection(F().settings, &error);
    if (!F().connection) {
        std::printf("appendix_page_bench: %s\n", error.GetString());
        return 1;
    }
    int result = 0;
    try {
        Fill();
        F().page = std::make_unique<CAppealAppendixPage>(nullptr, nullptr, F().connection.get(), 1);
        F().page->Create(CAppealAppendixPage::IDD, &F().host);
        // The first showing writes the copies; the measured ones find them in place.
        if (ShowPage() != kAppendixes) {
            std::printf("appendix_page_bench: the page did not show every appendix\n");
            result = 1;
        } else {
            // Every repetition is one pass, and the reporter keeps each name's best time for the
            // ratio below.
            benchmark::RegisterBenchmark("AppendixPageUpdate", Run, ShowPage)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(QorBench::kSingleRunRepetitions)
                ->Iterations(1);
            benchmark::RegisterBenchmark("PlainFetchSha1", Run, FetchPlain)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(QorBench::kSingleRunRepetitions)
                ->Iterations(1);
            benchmark::Initialize(&argc, argv);
            QorBench::BestTimes reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            const auto& best = reporter.Best();
            // Both names must be present, because a filter on the command line may leave one out.
            if (best.count("AppendixPageUpdate") && best.count("PlainFetchSha1"))
                std::printf(
                    "\n%d appendices of %zu bytes, best of the repetitions: UpdatePage / plain "
                    "fetch with SHA-1 %.2f (goal: 1.5 or less)\n",
                    kAppendixes, kSize, best.at("AppendixPageUpdate") / best.at("PlainFetchSha1"));
            // Counts the appendices still reporting IsLoaded after every pass; any such appendix
            // makes the exit status 1.
            long held = 0;
            for (const auto& appendix : *F().appeal.GetAppendixes())
                held += appendix->IsLoaded();
            std::printf("appendices holding their bytes afterwards: %ld (goal: 0)\n", held);
            result = held == 0 ? 0 : 1;
            benchmark::Shutdown();
        }
        // The page is destroyed while the connection is still open, and before its rows are
        // deleted.
        F().page.reset();
        Empty();
    } catch (CException* e) {
        std::printf("appendix_page_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 1;
    }
    return result;
}
