// Selecting 999 appeals in the appeal list dialog (the selector's appeals loaded with their
// records, initialised, listed) and sorting them by surname, beside a plain
// SQLFetch/SQLGetData loop over the rows of the same list statement (goal: 2 or less). Needs
// the test server with the shipped schema (QOR_TEST_DB_CONN, as scripts/test-servers.sh and
// scripts/apply-schema.sh leave it); its rows sit in a region keyed by the process and are
// removed again. Runs offscreen. The list's own part (the rows filled from the loaded appeals
// and sorted) is measured apart, to tell the dialog's share from the load's, and so is the
// server's part of the list statement.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <memory>

#include "BenchConnection.h"
#include "BestTimes.h"
#include "CAppeal.h"
#include "CAppealMultiInputDlg.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "CReportCtrl.h"
#include "CScheme.h"
#include "PlainOdbc.h"
#include "RbdRegionArray.h"
#include "RecordingNotifier.h"
#include "UtilErrors.h"

namespace {

constexpr long kAppeals = 999;

/// The list with the selection dialog answered by the benchmark: every appeal of the region.
class ListDlg : public CAppealMultiInputDlg {
public:
    using CAppealMultiInputDlg::_UpdateDialog;
    using CAppealMultiInputDlg::OnColumnClick;
    using CAppealMultiInputDlg::OnSelect;
    long region = 0;

protected:
    INT_PTR RunSelect(CAppealSelector& chosen) override {
        chosen.SetRegionCode(region);
        chosen.SetAppealTypeMask(AppealFrame::WindowTypeMask(1));
        chosen.SetRowLimit(kAppeals);
        return IDOK;
    }
};

struct Fixture {
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    long region = -(static_cast<long>(getpid()) * 100) - 93;
    SCHEME::CScheme scheme;
    RBD::CRegionArray regions;
    std::unique_ptr<ListDlg> dialog;
};

Fixture& F() {
    static Fixture fixture;
    return fixture;
}

CDatabase& Db() {
    return *F().connection->GetDatabasePtr();
}

void Empty() {
    const std::vector<CDatabaseParam> region{CDatabaseParam(F().region)};
    for (const char* table : {"ac_Appeals", "res_HumanTests", "rbd_Participants", "rbd_Schools",
                              "rbd_Areas", "rbdc_Regions"}) {
        Db().ExecuteSQL(CString("DELETE FROM dbo.") + table + " WHERE REGION = ?", region);
    }
}

void Fill() {
    Empty();
    const CDatabaseParam region(F().region);
    Db().ExecuteSQL("INSERT INTO dbo.rbdc_Regions (REGION, RegionName) VALUES (?, 'Регион')",
                    {region});
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbd_Areas (REGION, AreaID, AreaCode, AreaName) "
        "VALUES (?, gen_random_uuid(), 1, 'Район')",
        {region});
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbd_Schools (REGION, SchoolID, SchoolCode, SchoolName, AreaFK) "
        "SELECT REGION, gen_random_uuid(), 100 + n, 'Школа №' || n, AreaID "
        "FROM dbo.rbd_Areas, generate_series(1, 20) AS n WHERE REGION = ?",
        {region});
    // Each appeal on its own participant's result; surnames repeat, so the sort meets ties.
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbd_Participants (REGION, ParticipantID, ParticipantCode, Surname, Name, "
        "SecondName, DocumentSeries, DocumentNumber, Sex, SchoolClass, BirthDay, "
        "SchoolRegistration) "
        "SELECT ?::int, gen_random_uuid(), 'P' || n, "
        "(ARRAY['Иванов','Смирнов','Кузнецов','Попов','Васильев','Петров','Соколов',"
        "'Михайлов','Новиков','Фёдоров'])[1 + n % 10] || (n % 53), 'Иван', 'Иванович', "
        "'4500', lpad(n::text, 6, '0'), n % 2, '11А', '2008.01.31', "
        "(SELECT SchoolID FROM dbo.rbd_Schools "
        "WHERE REGION = ?::int AND SchoolCode = 101 + n % 20) "
        "FROM generate_series(1, ?::int) AS n",
        {region, region, CDatabaseParam(kAppeals)});
    Db().ExecuteSQL(
        "INSERT INTO dbo.res_HumanTests (HumanTestID, REGION, ParticipantFK, SubjectCode) "
        "SELECT gen_random_uuid(), REGION, ParticipantID, 1 + abs(hashtext(ParticipantCode)) % 12 "
        "FROM dbo.rbd_Participants WHERE REGION = ?",
        {region});
    Db().ExecuteSQL(
        "INSERT INTO dbo.ac_Appeals (REGION, AppealID, HumanTestFK, AppealType, AppealCondition) "
        "SELECT REGION, gen_random_uuid(), HumanTestID, 1, "
        "(ARRAY[10, 11, 12])[1 + abs(hashtext(HumanTestID::text)) % 3] "
        "FROM dbo.res_HumanTests WHERE REGION = ?",
        {region});
    Db().ExecuteSQL(
        "INSERT INTO dbo.ac_AppealIdentities (AppealID, REGION) "
        "SELECT AppealID, REGION FROM dbo.ac_Appeals WHERE REGION = ?",
        {region});
    QorBench::AnalyseDatabase(Db());
    CString error;
    if (!F().regions.LoadDB(
            "SELECT r.*, a.*, s.* FROM rbdc_Regions AS r "
            "LEFT JOIN rbd_Areas AS a ON a.Region = r.REGION AND a.IsDeleted = 0 "
            "LEFT JOIN rbd_Schools AS s ON s.AreaFK = a.AreaID AND s.REGION = a.REGION AND "
            "s.DeleteType = 0 WHERE r.REGION = ? ORDER BY r.REGION, a.AreaCode, s.SchoolCode",
            {region}, Db(), &error))
        AfxThrowDBException(AFX_SQL_ERROR, error);
}

long Listed() {
    return F().dialog->GetDlgItem(CAppealMultiInputDlg::IdList)
               ? static_cast<CReportCtrl*>(F().dialog->GetDlgItem(CAppealMultiInputDlg::IdList))
                     ->GetItemCount()
               : 0;
}

long SelectAndSort() {
    F().dialog->OnSelect();
    F().dialog->OnColumnClick(CAppealMultiInputDlg::ColSurname);
    return Listed();
}

long FillAndSort() {
    F().dialog->_UpdateDialog(1);
    F().dialog->OnColumnClick(CAppealMultiInputDlg::ColSurname);
    return Listed();
}

long FetchPlain() {
    const CString sql = CAppeal::GetQuery("a.REGION = ?", 1);
    return QorBench::PlainFetchAll(Db(), sql.GetString(), {static_cast<int>(F().region)});
}

long ServerPart() {
    const CString sql = CAppeal::GetQuery("a.REGION = ?", 1);
    return QorBench::PlainFetchAll(Db(), sql.GetString(), {static_cast<int>(F().region)}, false);
}

void Run(benchmark::State& state, long (*run)()) {
    for (auto _ : state) {
        if (run() != kAppeals)
            state.SkipWithError("wrong appeal count");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAppeals);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QOR_TEST_DB_CONN") || !*std::getenv("QOR_TEST_DB_CONN")) {
        std::printf("appeal_list_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Platform::RecordingNotifier notifier;
    CString error;
    F().connection = QorBench::OpenTestConnection(F().settings, &error);
    if (!F().connection) {
        std::printf("appeal_list_bench: %s\n", error.GetString());
        return 1;
    }
    int result = 0;
    try {
        Db().SetQueryTimeout(0);
        Fill();
        F().dialog = std::make_unique<ListDlg>();
        F().dialog->region = F().region;
        F().dialog->SetWindowType(1);
        F().dialog->SetScheme(&F().scheme);
        F().dialog->SetRegionArray(&F().regions);
        F().dialog->SetConnectionDB(F().connection.get());
        F().dialog->InitDialog();
        if (Listed() != kAppeals || !notifier.Boxes().empty()) {
            std::printf("appeal_list_bench: the appeals were not listed%s%s\n",
                        notifier.Boxes().empty() ? "" : ": ",
                        notifier.Boxes().empty() ? "" : notifier.Boxes()[0].text.GetString());
            result = 1;
        } else {
            benchmark::RegisterBenchmark("AppealListSelectAndSort", Run, SelectAndSort)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark("AppealListFillAndSort", Run, FillAndSort)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark("PlainFetchGetData", Run, FetchPlain)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark("ServerPart", Run, ServerPart)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
            benchmark::Initialize(&argc, argv);
            QorBench::BestTimes reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            const auto& best = reporter.Best();
            if (best.count("AppealListSelectAndSort") && best.count("PlainFetchGetData"))
                std::printf(
                    "\n%ld appeals, best of the repetitions: selecting and sorting / plain "
                    "fetch %.2f (goal: 2 or less)\n",
                    kAppeals, best.at("AppealListSelectAndSort") / best.at("PlainFetchGetData"));
            if (best.count("AppealListFillAndSort") && best.count("PlainFetchGetData"))
                std::printf("of which the list's own filling and sorting / plain fetch %.2f\n",
                            best.at("AppealListFillAndSort") / best.at("PlainFetchGetData"));
            if (best.count("ServerPart") && best.count("PlainFetchGetData"))
                std::printf(
                    "the server's part of the list statement (run, its rows counted unread) / "
                    "plain fetch %.2f\n",
                    best.at("ServerPart") / best.at("PlainFetchGetData"));
            benchmark::Shutdown();
        }
        F().dialog.reset();
        Empty();
    } catch (CException* e) {
        std::printf("appeal_list_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 1;
    }
    return result;
}
