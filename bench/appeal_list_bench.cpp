// Selecting 999 appeals in the appeal list dialog (the selector's appeals loaded with their
// records, initialised, listed) and sorting them by surname, beside a plain SQLFetch/SQLGetData
// loop over the rows of the same statements (goal: 2 or less): the list statement, then the
// appeals' sub-records and their participants with their results, as the selection loads them.
// Needs the test server with the shipped schema (QOR_TEST_DB_CONN, as scripts/test-servers.sh
// and scripts/apply-schema.sh leave it); its rows sit in a region keyed by the process and are
// removed again. Runs offscreen. The list's own part (the rows filled from the loaded appeals
// and sorted) is measured apart, to tell the dialog's share from the load's, and so is the
// server's part of the statements.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchConnection.h"
#include "BestTimes.h"
#include "CAppeal.h"
#include "CAppealMultiInputDlg.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "CReportCtrl.h"
#include "CScheme.h"
#include "ParticipantQueries.h"
#include "PlainOdbc.h"
#include "RbdRegionArray.h"
#include "RecordingNotifier.h"
#include "UtilErrors.h"

namespace {

// Fill makes this many participants, one result for each and one appeal on each result; it is also
// the selector's row limit, so the list shows every appeal.
constexpr long kAppeals = 999;

/// The list with the selection dialog answered by the benchmark: every appeal of the region.
class ListDlg : public CAppealMultiInputDlg {
public:
    using CAppealMultiInputDlg::_UpdateDialog;
    using CAppealMultiInputDlg::OnColumnClick;
    using CAppealMultiInputDlg::OnSelect;
    // Set by main before InitDialog; RunSelect answers the selection with it.
    long region = 0;

protected:
    // Stands in for the selection dialog: fills the selector with the region, the type mask of
    // window type 1 (the type main gives the dialog) and the row limit, then returns IDOK as if
    // the user had confirmed.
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
    // Negative, and ending in 93 rather than the create benchmark's 92, so the two programs' rows
    // stay apart even under the same process id.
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

// Tables go children first: appeals, results, participants, schools, areas, then the region.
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
    // Twenty schools under the one area, with codes 101 to 120.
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
    // One result per participant, its subject code from 1 to 12 derived from a hash of the
    // participant's code.
    Db().ExecuteSQL(
        "INSERT INTO dbo.res_HumanTests (HumanTestID, REGION, ParticipantFK, SubjectCode) "
        "SELECT gen_random_uuid(), REGION, ParticipantID, 1 + abs(hashtext(ParticipantCode)) % 12 "
        "FROM dbo.rbd_Participants WHERE REGION = ?",
        {region});
    // One appeal of type 1 per result, its condition 10, 11 or 12 picked by a hash of the result's
    // id.
    Db().ExecuteSQL(
        "INSERT INTO dbo.ac_Appeals (REGION, AppealID, HumanTestFK, AppealType, AppealCondition) "
        "SELECT REGION, gen_random_uuid(), HumanTestID, 1, "
        "(ARRAY[10, 11, 12])[1 + abs(hashtext(HumanTestID::text)) % 3] "
        "FROM dbo.res_HumanTests WHERE REGION = ?",
        {region});
    // Gives each appeal the identity row whose three columns the list statement reads.
    Db().ExecuteSQL(
        "INSERT INTO dbo.ac_AppealIdentities (AppealID, REGION) "
        "SELECT AppealID, REGION FROM dbo.ac_Appeals WHERE REGION = ?",
        {region});
    QorBench::AnalyseDatabase(Db());
    CString error;
    // As in the create benchmark: the region with its area and all its schools, or a thrown
    // exception.
    if (!F().regions.LoadDB(
            "SELECT r.*, a.*, s.* FROM rbdc_Regions AS r "
            "LEFT JOIN rbd_Areas AS a ON a.Region = r.REGION AND a.IsDeleted = 0 "
            "LEFT JOIN rbd_Schools AS s ON s.AreaFK = a.AreaID AND s.REGION = a.REGION AND "
            "s.DeleteType = 0 WHERE r.REGION = ? ORDER BY r.REGION, a.AreaCode, s.SchoolCode",
            {region}, Db(), &error))
        AfxThrowDBException(AFX_SQL_ERROR, error);
}

// Zero while the list control does not exist.
long Listed() {
    return F().dialog->GetDlgItem(CAppealMultiInputDlg::IdList)
               ? static_cast<CReportCtrl*>(F().dialog->GetDlgItem(CAppealMultiInputDlg::IdList))
                     ->GetItemCount()
               : 0;
}

// OnSelect goes through RunSelect above, then loads and lists the appeals; the column click sorts
// them by surname.
long SelectAndSort() {
    F().dialog->OnSelect();
    F().dialog->OnColumnClick(CAppealMultiInputDlg::ColSurname);
    return Listed();
}

// Refills the list from the appeals already loaded, without the selection's statements, so only
// the list's own work is timed.
long FillAndSort() {
    F().dialog->_UpdateDialog(1);
    F().dialog->OnColumnClick(CAppealMultiInputDlg::ColSurname);
    return Listed();
}

// What the selection sends after its list statement, as the loaders write it: the appeals'
// sub-records keyed by the listed appeals, the graduate categories, then the listed participants
// read again with their results and complects, keyed by person and by result.
constexpr const char* kSubRecords[] = {
    "SELECT AppealFK, REGION, AppealTaskID, AppealFK, TaskTypeCode, TaskNumber, OldValue,"
    " NewValue FROM dbo.ac_AppealTasks WHERE AppealFK = ANY(CAST(? AS uuid[]))"
    " ORDER BY AppealFK, TaskTypeCode, TaskNumber",
    "SELECT AppealFK, REGION, AppealVariantID, OldVariantCode, NewVariantCode"
    " FROM dbo.ac_AppealVariants WHERE AppealFK = ANY(CAST(? AS uuid[]))",
    "SELECT AppealID, REGION, AppealID, OldPrimaryMark, OldMark100, OldMark5, NewPrimaryMark,"
    " NewMark100, NewMark5, TasksInfo, CreateDate, UpdateDate, ProcessDate"
    " FROM dbo.ac_AppealChanges WHERE AppealID = ANY(CAST(? AS uuid[]))",
    "SELECT AppealID, REGION, AppealBarcodeID, SheetType, Barcode, FileName, IsEmpty"
    " FROM dbo.ac_AppealBarcodes WHERE AppealID = ANY(CAST(? AS uuid[]))"
    " ORDER BY AppealID, SheetType",
    "SELECT AppealFK, REGION, AppealAppendixID, AppealFK, OriginalFileName, FileName,"
    " AppendixComment FROM dbo.ac_AppealAppendixes WHERE AppealFK = ANY(CAST(? AS uuid[]))"
    " ORDER BY AppealFK, CreateTime, FileName, AppealAppendixID",
};
constexpr const char* kCategories =
    "SELECT CategoryCode, CategoryName FROM dbo.rbdc_GraduateCategories";
// unnest with two arrays pairs their elements position by position into rows (REGION,
// ParticipantID); the caller appends the ON clause.
constexpr const char* kPersonKeys =
    " JOIN unnest(CAST(? AS int[]), CAST(? AS uuid[])) AS k(REGION, ParticipantID)";
// Joined with the person keys and an ON clause in PlainSelection; the answers and marks statements
// below are completed the same way.
constexpr const char* kHumanTests =
    "SELECT h.HumanTestID, h.REGION, h.ParticipantFK, h.SubjectCode, h.PackageFK, h.FileName,"
    " h.DepartmentCode, h.TestTypeCode, h.WaveCode, h.ExamDate, h.StationCode, h.AuditoriumCode,"
    " h.VariantCode, h.ProcessCondition, h.ReplicationCondition, h.HumanTestOld, h.ExamID,"
    " h.Reserve1, h.Reserve2, h.Reserve3, h.Reserve4, h.Reserve5, h.Reserve6, h.Reserve7,"
    " h.Reserve8, h.Reserve9, h.Reserve10 FROM dbo.res_HumanTests AS h";
constexpr const char* kAnswers =
    "SELECT a.HumanTestFK, a.TaskTypeCode, a.TaskNumber, a.AnswerValue, a.ReplaceValue,"
    " a.CategoryValue FROM dbo.res_Answers AS a JOIN dbo.res_HumanTests AS h"
    " ON h.HumanTestID = a.HumanTestFK";
constexpr const char* kMarks =
    "SELECT m.HumanTestID, m.PrimaryMark, m.PrimaryMarkA, m.PrimaryMarkB, m.PrimaryMarkC,"
    " m.PrimaryMarkD, m.PercentMark, m.Mark100, m.Mark5, m.MarkX, m.Rating, m.TestResultA,"
    " m.TestResultB, m.TestResultC, m.TestResultD FROM dbo.res_Marks AS m"
    " JOIN dbo.res_HumanTests AS h ON h.HumanTestID = m.HumanTestID";
// clang-format off
constexpr const char* kComplectColumns[] = {
    "REGION", "ComplectID", "Barcode_AB", "Barcode_C", "Barcode_R", "Barcode_D", "SheetFK_AB",
    "SheetFK_C", "SheetFK_R", "SheetFK_D", "RegionCode", "DepartmentCode", "TestTypeCode",
    "SubjectCode", "ExamDate", "ZoneCode", "StuffCode", "VariantCode", "IsTom", "ComplectType",
    "ExchangedID",
};
// Read four times over in ComplectQuery, once for each sheet alias (r, ab, sc, sd).
constexpr const char* kSheetColumns[] = {
    "SheetID", "REGION", "PackageFK", "Barcode", "ImageNumber", "FileName", "CRC",
    "DepartmentCode", "TestTypeCode", "SubjectCode", "ExamDate", "StationCode", "AuditoriumCode",
    "VariantCode", "ConditionCode", "ProjectBatchID", "Info", "Reserve01", "Reserve02",
    "Reserve03", "Reserve04", "Reserve05", "Reserve06", "Reserve07", "Reserve08", "Reserve09",
    "Reserve10", "SheetType", "DeleteType", "HasSignature", "SheetCode", "ResponsibleCode",
    "IsEmpty", "ImagePaths", "ProtocolCodes", "ParticipantFK", "SchoolCode", "Surname", "Name",
    "SecondName", "DocumentSeries", "DocumentNumber", "DocumentHash", "ParticipantSexCode",
};
// clang-format on
// The list statement's columns before the participant's: the appeal's 13, its block text, the
// two counts, the identity's 3 and the decision's 11.
constexpr unsigned short kListParticipantColumn = 31;

// Joins alias.name with commas: alias "c" and names {"REGION", "ComplectID"} give "c.REGION,
// c.ComplectID".
template <size_t N>
CString Columns(const char* alias, const char* const (&names)[N]) {
    CString list;
    for (const char* name : names)
        list += (list.IsEmpty() ? CString() : CString(", ")) + alias + "." + name;
    return list;
}

// Built once, on the first call; the two key columns come first, and the complects are bound by
// arrays of regions and result ids.
const CString& ComplectQuery() {
    static const CString sql =
        "SELECT c.REGION AS KeyRegion, c.HumanTestFK AS KeyTest, " +
        Columns("c", kComplectColumns) + ", " + Columns("r", kSheetColumns) + ", " +
        Columns("ab", kSheetColumns) + ", " + Columns("sc", kSheetColumns) + ", " +
        Columns("sd", kSheetColumns) +
        " FROM dbo.sht_Complects AS c"
        " JOIN unnest(CAST(? AS int[]), CAST(? AS uuid[])) AS k(REGION, TestID)"
        " ON c.REGION = k.REGION AND c.HumanTestFK = k.TestID"
        " LEFT JOIN dbo.sht_Sheets_C AS r ON r.SheetID = c.SheetFK_R"
        " LEFT JOIN dbo.sht_Sheets_C AS ab ON ab.SheetID = c.SheetFK_AB"
        " LEFT JOIN dbo.sht_Sheets_C AS sc ON sc.SheetID = c.SheetFK_C"
        " LEFT JOIN dbo.sht_Sheets_C AS sd ON sd.SheetID = c.SheetFK_D"
        " WHERE c.DeleteType = 0 ORDER BY c.HumanTestFK, c.ComplectID";
    return sql;
}

/// "{a,b,...}" of every `step`-th text of `texts` from `first`: keys bound as one array.
CString ArrayText(const std::vector<CString>& texts, size_t first, size_t step) {
    // With keys {A1,R1,P1,A2,R2,P2}, first 1 and step 3 give "{R1,R2}"; a `first` past the end
    // gives "{}".
    CString text = "{";
    for (size_t i = first; i < texts.size(); i += step)
        text += (i == first ? "" : ",") + texts[i];
    return text + "}";
}

/// The selection's statements through plain ODBC, each statement's keys taken from the rows of
/// the one before as the loaders take them; with `readRows` false only those keys are read. The
/// listed appeals, or -1 when a later statement missed one of their participants or results.
long PlainSelection(bool readRows) {
    // `keys` gets three texts per listed row, in column order: column 2 (the appeal's id), then
    // the participant's region and id; the steps of 3 below split them apart.
    const CString list = CAppeal::GetQuery("a.REGION = ?", 1);
    std::vector<CString> keys;
    const long rows =
        QorBench::PlainFetchAll(Db(), list.GetString(), {static_cast<int>(F().region)}, readRows,
                                {2, kListParticipantColumn, kListParticipantColumn + 1}, &keys);
    const QorBench::PlainParam appeals(ArrayText(keys, 0, 3));
    for (const char* sql : kSubRecords)
        QorBench::PlainFetchAll(Db(), sql, {appeals}, readRows);
    QorBench::PlainFetchAll(Db(), kCategories, {}, readRows);
    // The two arrays hold the same number of texts, so unnest pairs each region with its own
    // participant.
    const QorBench::PlainParam regions(ArrayText(keys, 1, 3)), people(ArrayText(keys, 2, 3));
    const CString byPerson =
        CString(kPersonKeys) + " ON h.REGION = k.REGION AND h.ParticipantFK = k.ParticipantID";
    const long participants = QorBench::PlainFetchAll(
        Db(),
        ("SELECT " + QorUseLoad::ParticipantSelectList("p") + " FROM dbo.rbd_Participants AS p" +
         kPersonKeys + " ON p.REGION = k.REGION AND p.ParticipantID = k.ParticipantID")
            .GetString(),
        {regions, people}, readRows);
    std::vector<CString> tests;
    // Keeps each result's columns 1 and 2 (its id, then its region), so `tests` alternates id and
    // region.
    const long results = QorBench::PlainFetchAll(
        Db(), (kHumanTests + byPerson + " ORDER BY h.ExamDate, h.HumanTestID").GetString(),
        {regions, people}, readRows, {1, 2}, &tests);
    QorBench::PlainFetchAll(
        Db(),
        (kAnswers + byPerson + " ORDER BY a.HumanTestFK, a.TaskTypeCode, a.TaskNumber").GetString(),
        {regions, people}, readRows);
    QorBench::PlainFetchAll(Db(), (kMarks + byPerson).GetString(), {regions, people}, readRows);
    // The arrays are bound regions first, then result ids, matching the int[] and uuid[] order of
    // the complect statement's unnest.
    QorBench::PlainFetchAll(Db(), ComplectQuery().GetString(),
                            {QorBench::PlainParam(ArrayText(tests, 1, 2)),
                             QorBench::PlainParam(ArrayText(tests, 0, 2))},
                            readRows);
    // Here each appeal has its own participant with exactly one result, so both counts must equal
    // the 999 listed rows; -1 makes Run report a wrong count.
    return participants == rows && results == rows ? rows : -1;
}

// Every column of every row read, as the loaders read them.
long FetchPlain() {
    return PlainSelection(true);
}

// Only the kept keys read, so the time left is mostly the server's work and the rows' transfer.
long ServerPart() {
    return PlainSelection(false);
}

// A wrong count marks the benchmark as failed; items are iterations times 999.
void Run(benchmark::State& state, long (*run)()) {
    for (auto _ : state) {
        if (run() != kAppeals)
            state.SkipWithError("wrong appeal count");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAppeals);
}

}  // namespace

int main(int argc, char** argv) {
    // Without a test server the program exits with success, measuring nothing.
    if (!std::getenv("QOR_TEST_DB_CONN") || !*std::getenv("QOR_TEST_DB_CONN")) {
        std::printf("appeal_list_bench: no test server (QOR_TEST_DB_CONN); nothing measured\n");
        return 0;
    }
    // The 0 keeps a platform the caller already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Records message boxes instead of showing them; any box recorded during setup fails the run.
    Platform::RecordingNotifier notifier;
    CString error;
    F().connection = QorBench::OpenTestConnection(F().settings, &error);
    if (!F().connection) {
        std::printf("appeal_list_bench: %s\n", error.GetString());
        return 1;
    }
    int result = 0;
    try {
        // A timeout of 0 sets no time limit for the fill's bulk statements.
        Db().SetQueryTimeout(0);
        Fill();
        // The dialog gets pointers into the static fixture, which outlives it.
        F().dialog = std::make_unique<ListDlg>();
        F().dialog->region = F().region;
        F().dialog->SetWindowType(1);
        F().dialog->SetScheme(&F().scheme);
        F().dialog->SetRegionArray(&F().regions);
        F().dialog->SetConnectionDB(F().connection.get());
        // InitDialog already runs one selection through RunSelect; measuring starts only when all
        // 999 appeals are listed and no box came up.
        F().dialog->InitDialog();
        if (Listed() != kAppeals || !notifier.Boxes().empty()) {
            std::printf("appeal_list_bench: the appeals were not listed%s%s\n",
                        notifier.Boxes().empty() ? "" : ": ",
                        notifier.Boxes().empty() ? "" : notifier.Boxes()[0].text.GetString());
            result = 1;
        } else {
            // Each benchmark runs five repetitions; the printed ratios divide the best time of
            // each by the plain fetch's best.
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
            // Shows how much of the plain fetch's time is left once its column reads are dropped.
            if (best.count("ServerPart") && best.count("PlainFetchGetData"))
                std::printf(
                    "the server's part of the statements (run, their rows counted unread) / "
                    "plain fetch %.2f\n",
                    best.at("ServerPart") / best.at("PlainFetchGetData"));
            benchmark::Shutdown();
        }
        // The dialog is destroyed while the connection is still open, before the region's rows are
        // removed.
        F().dialog.reset();
        Empty();
    } catch (CException* e) {
        std::printf("appeal_list_bench: %s\n", UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 1;
    }
    return result;
}
