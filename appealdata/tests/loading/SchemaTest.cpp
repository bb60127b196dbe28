// The schema the participant and appeal data libraries ship: every table and column the record
// classes and the dialogs' statements name is there, and the patches apply to an empty database
// and as an upgrade from every earlier version of themselves.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CDatabase.h"
#include "CRecordset.h"
#include "CSchool.h"
#include "DbTestServer.h"
#include "EnvGuard.h"
#include "Script.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// One expected table and its columns. The table name is looked up as written, so it must be the
// lower-case "schema.table" key that ReadColumns builds. The columns are space-separated words
// compared without regard to case.
struct TableColumns {
    const char* table;
    const char* columns;
};

// Written by hand from the record classes and the statements of the dialogs.
// clang-format off
const TableColumns kExpected[] = {
    {"dbo.rbdc_regions", "REGION RegionName"},
    {"dbo.rbd_areas", "REGION AreaID AreaCode AreaName IsDeleted"},
    {"dbo.rbd_schools", "REGION SchoolID SchoolCode SchoolName AreaFK SchoolKindFK SchoolPropertyFK "
                        "TownTypeFK TownshipFK GovernmentFK DeleteType"},
    {"dbo.rbd_infocenters", "REGION CenterID CenterCode CenterName"},
    {"dbo.rbdc_documenttypes", "TypeCode TypeName"},
    {"dbo.rbd_participantclasses", "ParticipantClassID ParticipantID SchoolClassID CreateDate "
                                   "UpdateDate ImportCreateDate ImportUpdateDate ClassCode "
                                   "DescriptionClass ClassProfileID YearClassID REGION SchoolID "
                                   "DeleteType"},
    {"dbo.rbd_participants", "REGION ParticipantID ParticipantCode Surname Name SecondName "
                             "DocumentSeries DocumentNumber DocumentHash DocumentTypeCode "
                             "DeleteType GraduateCategoryCode SchoolRegistration Snils "
                             "SchoolNumber PhoneNumber SchoolOutCode OlkAccapted "
                             "HasForeignEducation AutonomicSchool HasDisabilities IsRefugee "
                             "CompositionPassed CompositionFailed IsApproved OrderOfDismission "
                             "IsFromExUkraine MedalPretender"},
    {"dbo.rbd_participantsexams", "ParticipantsExamsID REGION ParticipantID ExamGlobalID"},
    {"dbo.rbd_experts", "ExpertID REGION Surname Name SecondName DocumentSeries DocumentNumber "
                        "InConflictCommission ExpertCode IsDeleted"},
    {"dbo.res_humantests", "HumanTestID REGION ParticipantFK PackageFK FileName DepartmentCode "
                           "TestTypeCode WaveCode SubjectCode ExamDate StationCode AuditoriumCode "
                           "VariantCode ProcessCondition ReplicationCondition HumanTestOld ExamID"},
    {"dbo.res_marks", "HumanTestID REGION PrimaryMark PercentMark Mark100 Mark5 MarkX Rating "
                      "TestResultA"},
    {"dbo.res_answers", "HumanTestFK REGION TaskTypeCode TaskNumber AnswerValue ReplaceValue "
                        "CategoryValue"},
    {"dbo.res_subtests", "REGION SubtestID HumanTestID ParticipantFK PackageFK SubtestType "
                         "ModuleCode TestTypeCode WaveCode SubjectCode SubtestName ExamDate "
                         "StationCode RunupAuditoriumCode AnswerAuditoriumCode VariantCode "
                         "ProcessCondition ReplicationCondition UpdateDate Tasks PrimaryMark Mark "
                         "Minimum"},
    {"dbo.sht_packages", "PackageID REGION FileName"},
    {"dbo.sht_sheets_c", "SheetID REGION Barcode CRC DeleteType"},
    {"sheets.crc", "REGION ImageID ParentID ImageType Code ProjectName BatchID BatchName "
                   "DocPosition BatchPosition CRC Calculated NotActual"},
    {"dbo.ac_appeals", "REGION AppealID HumanTestFK AppealType DeclinedByCommittee "
                       "AppealCondition WorkStationCode AppealComment HumanTestOld SessionID "
                       "CreateDate InProcess"},
    {"dbo.ac_appealidentities", "AppealID REGION ObjectType"},
    {"dbo.ac_appealdecisions", "DecisionID REGION AppealID SheetFK_R ExamID ParticipantFK "
                               "IsDeleted DecisionNumber DecisionDate Responsible ExpectedTestID"},
    {"dbo.ac_appealexperts", "REGION AppealID ExpertName ExpertID DecisionNumber DecisionDate"},
    {"dbo.ac_appealtasks", "REGION AppealTaskID AppealFK TaskTypeCode TaskNumber OldValue "
                           "NewValue"},
    {"dbo.ac_appealchanges", "REGION AppealID OldPrimaryMark OldMark100 OldMark5 NewPrimaryMark "
                             "NewMark100 NewMark5 CreateDate UpdateDate ProcessDate"},
    {"dbo.ac_appealbarcodes", "REGION AppealID Barcode"},
    {"dbo.ac_appealappendixes", "REGION AppealAppendixID AppealFK OriginalFileName FileName "
                                "AppendixComment"},
    {"dbo.ac_corrections", "REGION CorrectionID ParticipantFK OldSurname OldName OldSecondName "
                           "OldDocumentSeries OldDocumentNumber OldDocumentTypeCode OldSexCode "
                           "OldClass OldBirthDay OldSchoolFK NewSurname NewName NewSecondName "
                           "NewDocumentSeries NewDocumentNumber NewDocumentTypeCode NewSexCode "
                           "NewClass NewBirthDay NewSchoolFK CorrectionComment"},
    {"dbo.ac_correctionappendixes", "CorrectionAppendixID CorrectionFK"},
    {"dbo.ac_personcorrectionappendixes", "CorrectionAppendixID CorrectionFK"},
    {"dbo.ac_cancellations", "REGION CancellationID CreateTime UpdateTime CriterionCode Decision "
                             "TestTypeCode SubjectsCount TestCount ParticipantInfo"},
    {"dbo.ac_cancellationappendixes", "Region AppendixID CancellationFK FileName CreateTime "
                                      "FileData"},
    {"dbo.ac_unstickappendixes", "UnstickAppendixID UnstickFK"},
    {"dbo.rt_blocks", "TableID ObjectID SessionFK BlockTime CloseTime"},
};
// clang-format on

std::string Lower(std::string text) {
    // Casting each char to unsigned char keeps bytes above 0x7F, such as UTF-8 text, out of the
    // negative range that tolower may not receive.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Every "schema.table" of the database with its columns in order, lower case.
std::map<std::string, std::vector<std::string>> ReadColumns(CDatabase& db) {
    // Keyed by lower-cased "schema.table", for example "dbo" and "ac_Appeals" give
    // "dbo.ac_appeals". Each vector keeps the columns in their table order.
    std::map<std::string, std::vector<std::string>> tables;
    CRecordset rs(&db);
    // Only the dbo and sheets schemas are read, so tables of any other schema never reach the
    // comparison. Ordering by ordinal_position is what keeps each column vector in table order.
    rs.Open(CRecordset::forwardOnly,
            "SELECT table_schema, table_name, column_name FROM information_schema.columns "
            "WHERE table_schema IN ('dbo', 'sheets') ORDER BY table_schema, table_name, "
            "ordinal_position",
            CRecordset::readOnly);
    // A forward-only, read-only pass: each row adds one column to its table's vector, which
    // creates the vector on first sight.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CString schema, table, column;
        rs.GetFieldValue(short(0), schema);
        rs.GetFieldValue(short(1), table);
        rs.GetFieldValue(short(2), column);
        // The schema and table are joined before lowering, so mixed-case names in the database
        // still match the lower-case keys of kExpected.
        tables[Lower(std::string(schema.GetString()) + "." + table.GetString())].push_back(
            Lower(column.GetString()));
    }
    return tables;
}

/// Adds a failure for every table or column of the hand-written list that is missing.
void ExpectListedColumns(CDatabase& db) {
    std::map<std::string, std::vector<std::string>> tables;
    // A failed query ends the check with a single failure, rather than reporting every listed
    // table as missing from an empty map.
    try {
        tables = ReadColumns(db);
    } catch (CException* e) {
        // The recordset throws a CException pointer, which is reported and then released with
        // Delete, as every catch of one in these tests does.
        ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
        e->Delete();
        return;
    }
    // A missing table costs one failure and skips its columns. Each listed column that is absent
    // adds its own failure, so one run reports every gap.
    for (const TableColumns& expected : kExpected) {
        const auto found = tables.find(expected.table);
        if (found == tables.end()) {
            ADD_FAILURE() << "no table " << expected.table;
            continue;
        }
        // A set of the found columns lets each listed word be checked by lookup, whatever the
        // column order.
        const std::set<std::string> have(found->second.begin(), found->second.end());
        std::istringstream words(expected.columns);
        // The stream splits the list on whitespace. "Region AppendixID" yields "Region" and
        // "AppendixID", and both are lowered before the lookup.
        for (std::string column; words >> column;)
            EXPECT_TRUE(have.count(Lower(column))) << expected.table << " has no " << column;
    }
    // The school loader reads every stored field of a school, in table order.
    EXPECT_EQ(static_cast<long>(tables["dbo.rbd_schools"].size()), RBD::CSchool::GetFieldsCount());
}

// Runs against the `db` connection that DbFixture provides, without building or upgrading the
// schema itself.
class AppealSchema : public DbFixture {};

TEST_F(AppealSchema, HoldsEveryListedTableAndColumn) {
    ExpectListedColumns(db);
}

// A birth day travels in its stored form "yyyy-mm-dd hh:mm:ss.fff"; a narrower column refused
// every correction and participant written with one.
TEST_F(AppealSchema, BirthDayColumnsHoldTheStoredForm) {
    // This text is 23 characters: 10 for the date, 1 space, 8 for the time, 1 point and 3 digits.
    // Every column below must allow at least that length.
    const std::string stored = "2008-05-17 00:00:00.000";
    // clang-format off
    const struct { const char* table; const char* column; } columns[] = {
        {"rbd_participants", "birthday"},
        {"ac_corrections",   "oldbirthday"},
        {"ac_corrections",   "newbirthday"},
        {"rbd_participantsview", "birthday"},
    };
    // clang-format on
    for (const auto& c : columns) {
        // A column with no character length, such as a date type, reads as 0 through COALESCE, so
        // it fails the length check instead of being skipped. The names are compared exactly, so
        // they are written in lower case. rbd_participantsview is queried the same way as the
        // tables.
        CRecordset rs(&db);
        rs.Open(
            CRecordset::forwardOnly,
            CString("SELECT COALESCE(character_maximum_length, 0) FROM information_schema.columns "
                    "WHERE table_schema = 'dbo' AND table_name = '") +
                c.table + "' AND column_name = '" + c.column + "'",
            CRecordset::readOnly);
        // No row means the column does not exist. The test stops there, because no length can be
        // read.
        ASSERT_FALSE(rs.IsEOF()) << c.table << "." << c.column;
        CString length;
        rs.GetFieldValue(short(0), length);
        // The length comes back as text and is converted with atoi. For example "10" gives 10,
        // which is below 23 and fails.
        EXPECT_GE(std::atoi(length.GetString()), static_cast<int>(stored.size()))
            << c.table << "." << c.column;
    }
}

// ---- applying and upgrading on the scratch database ----

fs::path SourceDir() {
    // QOR_SOURCE_DIR is a compile-time macro naming the source tree the sql folders are read from.
    return fs::path(QOR_SOURCE_DIR);
}

/// The patch scripts of every library in the order scripts/apply-schema.sh applies them.
std::vector<fs::path> AllScripts() {
    // The folder order is fixed here. Inside a folder, files are sorted by full path, so file-name
    // prefixes such as "70-" decide the order. A folder without an sql directory contributes
    // nothing, and only .xml files count.
    std::vector<fs::path> scripts;
    for (const char* folder :
         {"util", "scheme", "net", "participantdata", "appealdata", "appeals"}) {
        std::vector<fs::path> own;
        const fs::path sql = SourceDir() / folder / "sql";
        if (fs::is_directory(sql))
            for (const auto& entry : fs::directory_iterator(sql))
                if (entry.path().extension() == ".xml")
                    own.push_back(entry.path());
        std::sort(own.begin(), own.end());
        scripts.insert(scripts.end(), own.begin(), own.end());
    }
    return scripts;
}

/// One patch of the shipped schema, in apply order.
struct OwnPatch {
    // The script that holds a patch and that patch's version string. The list of OwnPatch entries
    // gives every prefix state the upgrade test starts from.
    fs::path script;
    std::string version;
};

/// Patches of the scheme's scripts that come before this schema: the results tables' first one.
size_t BasePatches(const fs::path& script) {
    // 70-results.xml keeps its first patch in every earlier state, so the oldest state tested
    // already has it. For example, with three versions there, only the second and third become
    // OwnPatch entries.
    return script.filename() == "70-results.xml" ? 1 : 0;
}

bool IsOwnScript(const fs::path& script) {
    const std::string folder = script.parent_path().parent_path().filename().string();
    return folder == "participantdata" || folder == "appealdata" ||
           script.filename() == "70-results.xml";
}

// Returns one version string per record, in record order. A load failure is reported as a
// non-fatal expectation, and the loop still runs over whatever records the Script reports.
std::vector<std::string> Versions(const fs::path& script) {
    Script file(script.string().c_str());
    EXPECT_TRUE(file.LoadXML()) << file.GetLastError();
    std::vector<std::string> versions;
    for (int i = 0; i < file.NoOfRecs(); ++i) {
        CString type, version, date, guid, comment;
        std::string sql;
        file.GetRecord(i, type, version, date, guid, comment, sql);
        versions.emplace_back(version.GetString());
    }
    return versions;
}

// Needs a database whose dbo, results and sheets schemas it may drop. The connection string comes
// from the environment, and a temporary directory holds the truncated scripts and the tool's log.
class ScratchSchema : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset or empty variable skips the test locally but fails it under CI. FAIL() returns
        // from SetUp, so the skip is not reached there.
        const char* conn = std::getenv("QOR_TEST_SCRATCH_DB_CONN");
        if (!conn || !*conn) {
            if (std::getenv("CI"))
                FAIL() << "QOR_TEST_SCRATCH_DB_CONN is not set: CI must start the test server";
            GTEST_SKIP() << "no scratch database: run through scripts/test.sh";
        }
        m_conn = conn;
    }

    /// Drops everything the schema made, leaving an empty dbo.
    void Reset() {
        // Opens its own connection each time. Errors become non-fatal failures, so a failed reset
        // shows up in the report rather than stopping the test at this point.
        CDatabase db;
        try {
            db.OpenEx(m_conn.c_str(), CDatabase::noOdbcDialog);
            db.ExecuteSQL(
                "DROP SCHEMA IF EXISTS dbo CASCADE; DROP SCHEMA IF EXISTS results "
                "CASCADE; DROP SCHEMA IF EXISTS sheets CASCADE; CREATE SCHEMA dbo;");
        } catch (CException* e) {
            ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
        }
    }

    /// Applies the scripts with the tool administrators use; false with its output on failure.
    bool Apply(const std::vector<fs::path>& scripts) {
        // The connection string goes through the environment, never onto a command line.
        QorTest::EnvGuard conn("QOR_DB_CONN", m_conn);
        // detect_leaks=0 is inherited by the child process, so leak reports from an instrumented
        // qor-schema cannot turn a successful apply into a failing exit status.
        QorTest::EnvGuard leaks("ASAN_OPTIONS", "detect_leaks=0");
        // Standard output and error of each run go to the same log file, which is overwritten
        // every call and read only when the command fails.
        const fs::path log = m_temp.Path() / "apply.log";
        // The scripts are passed in the given order, each wrapped in single quotes for the shell.
        std::string command = std::string(QOR_BIN_DIR) + "/qor-schema apply -";
        for (const fs::path& script : scripts)
            command += " '" + script.string() + "'";
        command += " > '" + log.string() + "' 2>&1";
        // std::system returns 0 only when the command ran and exited with status 0. Anything else
        // dumps the whole log into the failure message.
        if (std::system(command.c_str()) == 0)
            return true;
        std::ifstream in(log);
        ADD_FAILURE() << "qor-schema failed:\n"
                      << std::string(std::istreambuf_iterator<char>(in), {});
        return false;
    }

    /// A copy of `script` under the same file name (the ledger keys on it) holding only its
    /// first `keep` patches.
    fs::path Truncated(const fs::path& script, size_t keep, const std::string& folder) {
        // The folder is a separate subdirectory per caller, for example "k3" or "renamed", so
        // copies made for different states do not overwrite one another.
        const fs::path dir = m_temp.Path() / folder;
        fs::create_directories(dir);
        const fs::path copy = dir / script.filename();
        Script file(script.string().c_str());
        EXPECT_TRUE(file.LoadXML());
        const std::vector<std::string> versions = Versions(script);
        // Records are removed by version, from index keep to the end, leaving the first keep
        // patches. With keep 2 and four versions, versions 3 and 4 are deleted.
        for (size_t i = keep; i < versions.size(); ++i)
            file.DeleteRec(versions[i].c_str());
        EXPECT_TRUE(file.SaveAs(copy.string().c_str())) << file.GetLastError();
        return copy;
    }

    std::string m_conn;
    QorTest::TempDir m_temp{"qor-schema-test"};
};

TEST_F(ScratchSchema, AppliesToAnEmptyDatabaseAndUpgradesFromEveryEarlierVersion) {
    // Step k of the loop starts from the schema with the first k own patches applied, then
    // upgrades with the full scripts and checks the result against the list.
    const std::vector<fs::path> scripts = AllScripts();
    // Every state the shipped schema went through: the first k of its own patches applied.
    std::vector<OwnPatch> own;
    // Own scripts are walked in apply order, so the entries for each script are contiguous and
    // follow that script's record order.
    for (const fs::path& script : scripts) {
        if (!IsOwnScript(script))
            continue;
        const std::vector<std::string> versions = Versions(script);
        for (size_t i = BasePatches(script); i < versions.size(); ++i)
            own.push_back({script, versions[i]});
    }
    // A lower count means the source tree's scripts were not found or were cut short, which would
    // make the loop below prove little.
    ASSERT_GE(own.size(), 7u);

    // k runs to own.size() inclusive. k = 0 keeps only the base patches. k = own.size() keeps
    // every patch, so the first apply builds the whole schema from empty and the second has
    // nothing new.
    for (size_t k = 0; k <= own.size(); ++k) {
        SCOPED_TRACE(k == own.size() ? std::string("all at once")
                                     : "from before " + own[k].script.filename().string() + " " +
                                           own[k].version);
        Reset();
        // Counts, per script, how many of the first k own patches it holds. For example, with own
        // = [A v1, A v2, B v1] and k = 2, A keeps 2 and B keeps 0.
        std::map<fs::path, size_t> kept;
        for (size_t i = 0; i < k; ++i)
            ++kept[own[i].script];
        std::vector<fs::path> earlier;
        for (const fs::path& script : scripts) {
            // Scripts from other libraries go in whole every time; only own scripts are cut back
            // to their prefix state.
            if (!IsOwnScript(script)) {
                earlier.push_back(script);
                continue;
            }
            // kept[] yields 0 for a script with none of the first k patches. A keep of 0 leaves
            // that script out of the earlier state altogether, except that 70-results.xml always
            // keeps 1.
            const size_t keep = BasePatches(script) + kept[script];
            if (keep > 0)
                earlier.push_back(Truncated(script, keep, "k" + std::to_string(k)));
        }
        // The earlier state is built first, and then the full script set is applied over it as an
        // upgrade.
        ASSERT_TRUE(Apply(earlier));
        ASSERT_TRUE(Apply(scripts)) << "upgrade";
        CDatabase db;
        // The check runs on a fresh connection, opened with an extra option appended to the same
        // connection string.
        ASSERT_TRUE(db.OpenEx((m_conn + "BoolsAsChar=0;").c_str(), CDatabase::noOdbcDialog));
        ExpectListedColumns(db);
    }
    // Applying again finds nothing new to do.
    ASSERT_TRUE(Apply(scripts));
    // Leaves an empty dbo behind for whatever test uses the scratch database next.
    Reset();
}

// A database stored before the sheets' appeal column was renamed keeps its rows under the new
// name.
TEST_F(ScratchSchema, StoredSheetsKeepTheirAppealWhenItsColumnIsRenamed) {
    const std::vector<fs::path> scripts = AllScripts();
    std::vector<fs::path> before;
    for (const fs::path& script : scripts) {
        if (script.parent_path().parent_path().filename() == "appeals")
            continue;
        if (script.filename() != "QorAC.xml") {
            before.push_back(script);
            continue;
        }
        const std::vector<std::string> versions = Versions(script);
        const auto renamed = std::find(versions.begin(), versions.end(), "1.0.0.10");
        ASSERT_NE(renamed, versions.end());
        before.push_back(Truncated(script, size_t(renamed - versions.begin()), "renamed"));
    }
    Reset();
    ASSERT_TRUE(Apply(before));
    // A fixed identifier, passed as a parameter and cast to uuid by the database in each
    // statement.
    const char appeal[] = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    {
        CDatabase db;
        ASSERT_TRUE(db.OpenEx(m_conn.c_str(), CDatabase::noOdbcDialog));
        // Only AppealID is given, so the appeal row takes whatever defaults the earlier schema
        // sets for its other columns.
        ASSERT_TRUE(DbTest::Exec(db,
                                 "INSERT INTO dbo.ac_Appeals (AppealID) VALUES (CAST(? AS uuid))",
                                 {CDatabaseParam(appeal)}));
        // The barcode row is written under the old column name AppealFK.
        ASSERT_TRUE(DbTest::Exec(db,
                                 "INSERT INTO dbo.ac_AppealBarcodes (AppealFK, Barcode)"
                                 " VALUES (CAST(? AS uuid), '2000000000011')",
                                 {CDatabaseParam(appeal)}));
    }
    // The full upgrade must carry the stored value across from AppealFK to AppealID.
    ASSERT_TRUE(Apply(scripts));
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(m_conn.c_str(), CDatabase::noOdbcDialog));
    CRecordset rs(&db);
    rs.SetParameters({CDatabaseParam(appeal)});
    rs.Open(CRecordset::forwardOnly,
            "SELECT Barcode FROM dbo.ac_AppealBarcodes WHERE AppealID = CAST(? AS uuid)",
            CRecordset::readOnly);
    // No row means the barcode was lost by the rename, so there is no value to compare.
    ASSERT_FALSE(rs.IsEOF());
    CString barcode;
    rs.GetFieldValue(short(0), barcode);
    EXPECT_EQ(barcode, "2000000000011");
    // The recordset and connection are closed before Reset, which opens its own connection to drop
    // the schemas.
    rs.Close();
    db.Close();
    Reset();
}

}  // namespace
