// Choosing a school of 5,000 participants in the appeal creation dialog (the school's statement
// loaded, the participants initialised and listed in text order) beside a plain
// SQLFetch/SQLGetData loop over the same statement's rows (goal: 2 or less). Needs the test
// server with the shipped schema (QOR_TEST_DB_CONN, as scripts/test-servers.sh and
// scripts/apply-schema.sh leave it); its rows sit in a region keyed by the process and are
// removed again. Runs offscreen, with the profile in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "BenchConnection.h"
#include "BestTimes.h"
#include "CAppealCreateDlg.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "CGuid.h"
#include "CHumanTest.h"
#include "CScheme.h"
#include "DialogItems.h"
#include "PlainOdbc.h"
#include "RbdRegionArray.h"
#include "RecordingNotifier.h"
#include "UtilErrors.h"

namespace {

// The number of participants Fill puts into the one school; Run accepts a measured call only when
// it returns exactly this count, and counts that many items per iteration.
constexpr long kParticipants = 5000;

// State shared by the benchmark functions and main, built once on the first call of F; the
// connection is set in main, and every use of Db before that would dereference an empty pointer.
struct Fixture {
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    // A region code of this process's own, negative for any positive process id: process 1234
    // gives -123400 - 92 = -123492, and the final 92 keeps it apart from the list benchmark's code
    // for the same process.
    long region = -(static_cast<long>(getpid()) * 100) - 92;
    // A fresh identifier for the school, bound as text and cast to uuid by the statements.
    CString school = CGuid::New().AsText();
    SCHEME::CScheme scheme;
    RBD::CRegionArray regions;
    CAppeal appeal;
    CHumanTest test;
    std::unique_ptr<CAppealCreateDlg> dialog;
};

Fixture& F() {
    static Fixture fixture;
    return fixture;
}

// Valid only once main has opened the connection.
CDatabase& Db() {
    return *F().connection->GetDatabasePtr();
}

// Rows go children first (participants, schools, areas, then the region), so nothing is removed
// while rows that refer to it remain; Fill calls it too, clearing what an earlier run under the
// same process id left.
void Empty() {
    const std::vector<CDatabaseParam> region{CDatabaseParam(F().region)};
    Db().ExecuteSQL("DELETE FROM dbo.rbd_Participants WHERE REGION = ?", region);
    Db().ExecuteSQL("DELETE FROM dbo.rbd_Schools WHERE REGION = ?", region);
    Db().ExecuteSQL("DELETE FROM dbo.rbd_Areas WHERE REGION = ?", region);
    Db().ExecuteSQL("DELETE FROM dbo.rbdc_Regions WHERE REGION = ?", region);
}

void Fill() {
    Empty();
    const CDatabaseParam region(F().region), school(F().school);
    Db().ExecuteSQL("INSERT INTO dbo.rbdc_Regions (REGION, RegionName) VALUES (?, 'Регион')",
                    {region});
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbd_Areas (REGION, AreaID, AreaCode, AreaName) "
        "VALUES (?, gen_random_uuid(), 1, 'Район')",
        {region});
    // The school's AreaFK comes from the one area just inserted for the region; ?::int gives the
    // bare parameter in the select list a type.
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbd_Schools (REGION, SchoolID, SchoolCode, SchoolName, AreaFK) "
        "SELECT ?::int, CAST(? AS uuid), 101, 'Школа №1', AreaID FROM dbo.rbd_Areas "
        "WHERE REGION = ?",
        {region, school, region});
    // Surnames, names and patronymics repeat as in a real school.
    Db().ExecuteSQL(
        "INSERT INTO dbo.rbd_Participants (REGION, ParticipantID, ParticipantCode, Surname, Name, "
        "SecondName, DocumentSeries, DocumentNumber, Sex, SchoolClass, BirthDay, "
        "SchoolRegistration) "
        "SELECT ?::int, gen_random_uuid(), 'P' || n, "
        "(ARRAY['Иванов','Смирнов','Кузнецов','Попов','Васильев','Петров','Соколов',"
        "'Михайлов','Новиков','Фёдоров','Морозов','Волков','Алексеев','Лебедев','Семёнов',"
        "'Егоров','Павлов','Козлов','Степанов','Николаев'])[1 + n % 20] || (n % 37), "
        "(ARRAY['Александр','Дмитрий','Максим','Сергей','Андрей','Алексей','Артём','Илья',"
        "'Кирилл','Михаил'])[1 + n % 10], "
        "(ARRAY['Иванович','Петрович','Сергеевич','Андреевич','Олегович'])[1 + n % 5], "
        "'4500', lpad(n::text, 6, '0'), n % 2, '11А', '2008.01.31', CAST(? AS uuid) "
        "FROM generate_series(1, ?::int) AS n",
        {region, school, CDatabaseParam(kParticipants)});
    QorBench::AnalyseDatabase(Db());
    CString error;
    // The region array holds only this region with its area and school; a failed load becomes a
    // thrown exception that main reports.
    if (!F().regions.LoadDB(
            "SELECT r.*, a.*, s.* FROM rbdc_Regions AS r "
            "LEFT JOIN rbd_Areas AS a ON a.Region = r.REGION AND a.IsDeleted = 0 "
            "LEFT JOIN rbd_Schools AS s ON s.AreaFK = a.AreaID AND s.REGION = a.REGION AND "
            "s.DeleteType = 0 WHERE r.REGION = ? ORDER BY r.REGION, a.AreaCode, s.SchoolCode",
            {region}, Db(), &error))
        AfxThrowDBException(AFX_SQL_ERROR, error);
}

// The cast is unchecked: `id` must name one of the dialog's combo boxes.
QComboBox* Combo(UINT id) {
    return static_cast<QComboBox*>(F().dialog->GetDlgItem(id));
}

// A programmatic setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand
// to run the dialog's reaction to a choice; the participant combo's count is then the number
// listed.
long ChooseSchool() {
    Combo(CAppealCreateDlg::IdSchool)->setCurrentIndex(0);
    emit Combo(CAppealCreateDlg::IdSchool)->activated(0);
    return Combo(CAppealCreateDlg::IdParticipant)->count();
}

// The statement is built by the dialog's own MakeSchoolQuery, so the plain loop runs the same
// text; it binds the region as an integer and the second parameter's text.
long FetchPlain() {
    const CAppealCreateDlg::Statement st = CAppealCreateDlg::MakeSchoolQuery(
        Db().GetDialect(), F().region, CGuid(F().school), false, -1);
    return QorBench::PlainFetchAll(Db(), st.sql.GetString(),
                                   {static_cast<int>(F().region), st.params[1].GetText()});
}

// Items processed are iterations times participants: 10 iterations give 50,000.
void Run(benchmark::State& state, long (*run)()) {
    for (auto _ : state) {
        if (run() != kParticipants)
            state.SkipWithError("wrong participant count");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kParticipants);
}

}  // namespace

int main(int argc, char** argv) {
    // Without a test server the program exits with success, measuring nothing.
    if (!std::getenv("QOR_TEST_DB_CONN") || !*std::getenv("QOR_TEST_DB_CONN")) {
        std::printf("appeal_create_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    // The 0 keeps a platform the caller already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The registry folder is deleted when `registry` goes out of scope at the end of main; it is
    // set before the application and dialog exist so that the profile is read and written there.
    QTemporaryDir registry;
    setenv("QOR_REGISTRY_DIR", registry.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    // Records the message boxes the dialog raises instead of showing them; any box recorded during
    // InitDialog fails the run.
    Platform::RecordingNotifier notifier;
    CString error;
    F().connection = QorBench::OpenTestConnection(F().settings, &error);
    if (!F().connection) {
        std::printf("appeal_create_bench: %s\n", error.GetString());
        return 1;
    }
    int result = 0;
    try {
        Db().SetQueryTimeout(0);
        Fill();
        // The dialog gets pointers into the static fixture, which stays alive for its whole life.
        F().dialog = std::make_unique<CAppealCreateDlg>();
        F().dialog->SetWindowType(1);
        F().dialog->appeal = &F().appeal;
        F().dialog->humanTest = &F().test;
        F().dialog->scheme = &F().scheme;
        F().dialog->regionArray = &F().regions;
        F().dialog->connection = F().connection.get();
        F().dialog->InitDialog();
        // InitDialog already lists the school's participants; measuring starts only when all 5,000
        // are listed and no box came up.
        if (Combo(CAppealCreateDlg::IdParticipant)->count() != kParticipants ||
            !notifier.Boxes().empty()) {
            std::printf("appeal_create_bench: the school's participants were not listed%s%s\n",
                        notifier.Boxes().empty() ? "" : ": ",
                        notifier.Boxes().empty() ? "" : notifier.Boxes()[0].text.GetString());
            result = 1;
        } else {
            benchmark::RegisterBenchmark("AppealCreateChooseSchool", Run, ChooseSchool)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark("PlainFetchGetData", Run, FetchPlain)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
            benchmark::Initialize(&argc, argv);
            QorBench::BestTimes reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            const auto& best = reporter.Best();
            if (best.count("AppealCreateChooseSchool") && best.count("PlainFetchGetData"))
                std::printf(
                    "\n%ld participants, best of the repetitions: choosing the school / plain "
                    "fetch %.2f (goal: 2 or less)\n",
                    kParticipants,
                    best.at("AppealCreateChooseSchool") / best.at("PlainFetchGetData"));
            benchmark::Shutdown();
        }
        // The dialog goes before the cleanup, while the connection is still open.
        F().dialog.reset();
        Empty();
    } catch (CException* e) {
        std::printf("appeal_create_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 1;
    }
    return result;
}
