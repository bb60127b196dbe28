/*
 * Writes a test region into the shared test database and removes it again, for tests that need
 * areas, schools, participants with results, a package and appeal records. RegionFixture::Build
 * first clears this process's two region codes, then stores the demo scheme as a process-keyed
 * scheme version and reads the exam's test type, subject and date back from it. Only then does it
 * insert the registers, participants, sheets and appeal records, all of which reuse those values.
 * Each step runs only while every earlier statement succeeded, and the generated ids are kept in
 * public fields so tests and the other fixtures can find the rows. The destructor deletes the same
 * regions and scheme version, so fixtures that hold a reference to a RegionFixture must be
 * destroyed before it.
 */
#pragma once

// A small region built in code on the test server for the participant and appeal libraries'
// tests: areas and schools, participants with results, a package with its sheets, an appeal, a
// correction and a cancellation. Its exams come from the demo scheme stored as a scheme version
// (dat_Exams and dat_Subjects are never filled by hand). Test programs share one database, so the
// rows are keyed by the test process: its region codes and scheme version come from the process
// id, and stale rows of an earlier process with the same id are removed first. A test program
// that includes this links QorDat and needs the check plug-ins of the build (the demo scheme).
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CGuid.h"
#include "CRecordset.h"
#include "CSchemeVersion.h"
#include "CString.h"
#include "DbTestServer.h"
#include "DemoScheme.h"
#include "ModelTables.h"
#include "UtilErrors.h"

namespace AppealTest {

/// Region code `n` (0 or 1) of this test process; no other running process has it.
inline long ProcessRegion(int n) {
    // Two codes per process id, and distinct pids never share one: pid 1234 gives 2468 and 2469.
    // With n = 2, pid 1234 would give 2470, which is pid 1235's first code.
    return 2L * static_cast<long>(getpid()) + n;
}

/// This process's scheme version: below the newest versions the scheme tests store (from 2e9) and
/// above their process-keyed ones.
inline double ProcessSchemeVersion() {
    // For pid 1234 this is 1500001234. A double holds such integers exactly, and BuildExams prints
    // the value with "%.0f" as the same integer text.
    return 1500000000.0 + static_cast<double>(getpid());
}

using DbTest::Exec;

/// The first column of the first row of a counting query; -1 on failure.
inline long CountRows(CDatabase& db, const char* sql, const std::vector<CDatabaseParam>& params) {
    // The field is fetched as text and parsed with atol, so only an integral count survives. For
    // example, "12.5" becomes 12, and non-numeric text becomes 0, which cannot be told apart from
    // an empty count.
    try {
        CRecordset rs(&db);
        rs.SetParameters(params);
        rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
        CString text;
        rs.GetFieldValue(short(0), text);
        return std::atol(text.GetString());
    } catch (CException* e) {
        // The failure records the SQL but does not stop the test. The caught exception pointer is
        // released with Delete once its message has been read.
        ADD_FAILURE() << "SQL failed: " << sql << "\n" << UTIL::GetExceptionMessage(e).GetString();
        e->Delete();
        return -1;
    }
}

/// Removes every row of one region from the tables of both libraries, children first.
inline void RemoveRegionRows(CDatabase& db, long region) {
    // clang-format off
    static const char* const kStatements[] = {
        "DELETE FROM dbo.ac_AppealExperts WHERE REGION = ?",
        "DELETE FROM dbo.ac_Appeals WHERE REGION = ?",
        "DELETE FROM dbo.ac_Corrections WHERE REGION = ?",
        "DELETE FROM dbo.ac_Cancellations WHERE REGION = ?",
        "DELETE FROM dbo.ac_Unsticks WHERE REGION = ?",
        "DELETE FROM sheets.CRC WHERE REGION = ? AND ParentID IS NOT NULL",
        "DELETE FROM sheets.CRC WHERE REGION = ?",
        "DELETE FROM dbo.sht_Sheets_C WHERE REGION = ?",
        "DELETE FROM dbo.sht_Packages WHERE REGION = ?",
        "DELETE FROM dbo.res_SubTests WHERE REGION = ?",
        "DELETE FROM dbo.res_Answers WHERE REGION = ?",
        "DELETE FROM dbo.res_Marks WHERE REGION = ?",
        "DELETE FROM dbo.res_HumanTests WHERE REGION = ?",
        "DELETE FROM dbo.rbd_ParticipantsExams WHERE REGION = ?",
        "DELETE FROM dbo.rbd_ParticipantClasses WHERE REGION = ?",
        "DELETE FROM dbo.rbd_Participants WHERE REGION = ?",
        "DELETE FROM dbo.rbd_Experts WHERE REGION = ?",
        "DELETE FROM dbo.rbd_Schools WHERE REGION = ?",
        "DELETE FROM dbo.rbd_InfoCenters WHERE REGION = ?",
        "DELETE FROM dbo.rbd_Areas WHERE REGION = ?",
        "DELETE FROM dbo.rbdc_Regions WHERE REGION = ?",
    };
    // clang-format on
    for (const char* sql : kStatements)
        Exec(db, sql, {CDatabaseParam(region)});
}

/// Removes a stored scheme version with its flat copies.
inline void RemoveSchemeVersion(CDatabase& db, double version) {
    // The tables that carry SchemeVersionID go first and dat_SchemeVersions last, so rows that
    // refer to a version are gone before the version row. Exec results are ignored, and a version
    // that was never stored simply matches no rows.
    for (const char* sql : {"DELETE FROM dbo.dat_Exams WHERE SchemeVersionID = ?",
                            "DELETE FROM dbo.dat_MarkBorders WHERE SchemeVersionID = ?",
                            "DELETE FROM dbo.dat_Waves WHERE SchemeVersionID = ?",
                            "DELETE FROM dbo.dat_Sheets WHERE SchemeVersionID = ?",
                            "DELETE FROM dbo.dat_Subjects WHERE SchemeVersionID = ?",
                            "DELETE FROM dbo.dat_TestTypes WHERE SchemeVersionID = ?",
                            "DELETE FROM dbo.dat_SchemeVersions WHERE SchemeVersionID = ?"})
        Exec(db, sql, {CDatabaseParam(version)});
}

/// The rows of the fixture region. Build fills them in; the destructor removes them.
class RegionFixture {
public:
    // The id is fresh GUID text and code is the value written to SchoolCode. Several tests rely on
    // the codes 101 and 102.
    struct School {
        CString id;
        long code;
        CString name;
    };
    // Schools are kept with their area only in memory; in the database each school points to its
    // area through AreaFK = area id.
    struct Area {
        CString id;
        long code;
        CString name;
        std::vector<School> schools;
    };
    // humanTest is the id of the participant's own res_HumanTests row. It is generated separately
    // from the participant id, and sheets and appeals use it as their foreign key.
    struct Participant {
        CString id;
        CString surname;
        CString humanTest;
    };

    // Only a reference is kept, so the connection must outlive the fixture. Nothing is written
    // until Build is called.
    explicit RegionFixture(CDatabase& db) : m_db(db) {}
    // This runs whether Build succeeded, failed halfway or never ran; deletes of absent rows match
    // nothing, so teardown is the same in every case.
    ~RegionFixture() {
        for (long region : {withAreas, withoutAreas})
            RemoveRegionRows(m_db, region);
        RemoveSchemeVersion(m_db, ProcessSchemeVersion());
    }
    // A copy's destructor would delete the region rows while the original is still in use, so
    // copying is disallowed.
    RegionFixture(const RegionFixture&) = delete;
    RegionFixture& operator=(const RegionFixture&) = delete;

    /// Writes the region. False (with test failures added) when a statement failed.
    bool Build() {
        // Both regions are cleared before any insert, so leftover rows with the same keys cannot
        // make the inserts below fail.
        for (long region : {withAreas, withoutAreas})
            RemoveRegionRows(m_db, region);
        // The exam must come first, because the human tests, sheets and packages copy
        // testTypeCode, subjectCode and examDate read from the stored scheme.
        if (!BuildExams())
            return false;
        // Each `ok && Exec(...)` skips later statements once one has failed, so a single bad
        // insert gives one test failure rather than a cascade of follow-on errors.
        bool ok = Exec(m_db, "INSERT INTO dbo.rbdc_Regions (REGION, RegionName) VALUES (?, ?)",
                       {CDatabaseParam(withAreas), CDatabaseParam(regionName)}) &&
                  Exec(m_db, "INSERT INTO dbo.rbdc_Regions (REGION, RegionName) VALUES (?, ?)",
                       {CDatabaseParam(withoutAreas), CDatabaseParam("Регион без районов")});
        // Area codes are stored out of order, so a load must sort them by its query.
        areas = {
            {NewId(), 2, "Район без школ", {}},
            {NewId(), 1, "Район «Заречный»", {}},
        };
        // Only areas[1] (code 1) gets schools, and areas[0] (code 2) stays empty. Later code
        // reaches the schools through index 1.
        areas[1].schools = {
            {NewId(), 101, "Школа \"Ромашка\" 'им. А. С. Пушкина'"},
            {NewId(), 102, "Гимназия №2"},
        };
        // Each area row is written before its schools, so every AreaFK written in the inner loop
        // already points at an existing area.
        for (const Area& area : areas) {
            ok = ok && Exec(m_db,
                            "INSERT INTO dbo.rbd_Areas (REGION, AreaID, AreaCode, AreaName) "
                            "VALUES (?, ?, ?, ?)",
                            {CDatabaseParam(withAreas), CDatabaseParam(area.id),
                             CDatabaseParam(area.code), CDatabaseParam(area.name)});
            for (const School& school : area.schools)
                ok = ok && Exec(m_db,
                                "INSERT INTO dbo.rbd_Schools (REGION, SchoolID, SchoolCode, "
                                "SchoolName, AreaFK) VALUES (?, ?, ?, ?, ?)",
                                {CDatabaseParam(withAreas), CDatabaseParam(school.id),
                                 CDatabaseParam(school.code), CDatabaseParam(school.name),
                                 CDatabaseParam(area.id)});
        }
        // A deleted school stays out of every register load.
        ok = ok && Exec(m_db,
                        "INSERT INTO dbo.rbd_Schools (REGION, SchoolID, SchoolCode, SchoolName, "
                        "AreaFK, DeleteType) VALUES (?, ?, 103, 'Закрытая школа', ?, 1)",
                        {CDatabaseParam(withAreas), CDatabaseParam(NewId()),
                         CDatabaseParam(areas[1].id)});
        // Order is required: participants use areas[1].schools[0], sheets use
        // participants[0].humanTest, and the appeal records use both participants. If the region
        // or area inserts failed, none of these run.
        return ok && BuildParticipants() && BuildSheets() && BuildAppealRecords();
    }

    // All areas, schools, results and appeal rows go under withAreas. withoutAreas gets only its
    // rbdc_Regions row.
    const long withAreas = ProcessRegion(0);
    const long withoutAreas = ProcessRegion(1);
    // The guillemets, apostrophe and double quotes exercise quoting in any code that writes or
    // reads the name.
    const CString regionName = "Регион «Север» 'тест' \"№1\"";
    // The vector order is the insertion order, which the existing comment in Build notes is
    // deliberately not code order.
    std::vector<Area> areas;
    // Filled by BuildParticipants. participants[0] gets the sheet, appeal and cancellation, while
    // participants[1] gets the correction.
    std::vector<Participant> participants;
    /// The demo scheme's unified Russian language exam, as stored in dat_Exams.
    long examId = 101;
    // This and subjectCode stay 0 until BuildExams reads them from dat_Exams.
    long testTypeCode = 0;
    long subjectCode = 0;
    // Kept exactly as the recordset returned it and passed back unchanged into every row that
    // carries ExamDate.
    CString examDate;
    // This and the three ids below are generated during Build, so they are empty until then and
    // differ on every run.
    CString packageId;
    CString appealId;
    CString correctionId;
    CString cancellationId;

    // Every key is a fresh GUID in text form, so no two runs or fixtures ever insert the same id.
    static CString NewId() { return CGuid::New().AsText(); }

private:
    bool BuildExams() {
        const double version = ProcessSchemeVersion();
        // A version left by an earlier process with the same pid is dropped first, so CreateDB
        // starts with no rows under this id.
        RemoveSchemeVersion(m_db, version);
        CString error;
        // A null pointer means the scheme could not be built, and error then carries the reason.
        _smart_ptr_t<SCHEME::CScheme> scheme = QorTest::Demo::MakeScheme(&error);
        if (!scheme) {
            ADD_FAILURE() << "the demo scheme does not link: " << error.GetString();
            return false;
        }
        CString id;
        // "%.0f" prints the version with no fraction or exponent, e.g. 1500001234, matching the
        // numeric SchemeVersionID bound below.
        id.Format("%.0f", version);
        // Storing the scheme fills the flat dat_ tables, including the dat_Exams row the query
        // below reads; RemoveSchemeVersion deletes those tables again.
        if (!SCHEME::CSchemeVersion::CreateDB(*scheme, 0, id, "01.06.2026", SchemeType::Keys, m_db,
                                              &error)) {
            ADD_FAILURE() << "the demo scheme is not stored: " << error.GetString();
            return false;
        }
        try {
            CRecordset rs(&m_db);
            // Parameters bind in the order of the ? marks: version first, then exam id.
            rs.SetParameters({CDatabaseParam(version), CDatabaseParam(examId)});
            rs.Open(CRecordset::forwardOnly,
                    "SELECT TestTypeCode, SubjectCode, ExamDate FROM dbo.dat_Exams "
                    "WHERE SchemeVersionID = ? AND ExamGlobalID = ?",
                    CRecordset::readOnly);
            // With no row the three exam values would stay 0 and every later insert would
            // reference a non-existent exam, so Build stops here.
            if (rs.IsEOF()) {
                ADD_FAILURE() << "the demo scheme has no exam " << examId;
                return false;
            }
            CString text;
            rs.GetFieldValue(short(0), text);
            // Codes are read as text and parsed with atol, like CountRows does.
            testTypeCode = std::atol(text.GetString());
            rs.GetFieldValue(short(1), text);
            subjectCode = std::atol(text.GetString());
            rs.GetFieldValue(short(2), examDate);
        } catch (CException* e) {
            ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
            return false;
        }
        return true;
    }

    bool BuildParticipants() {
        // Every participant is registered at the first school of areas[1], code 101.
        const School& school = areas[1].schools[0];
        participants = {{NewId(), "Иванов", NewId()}, {NewId(), "Петрова", NewId()}};
        bool ok = true;
        // Mark100 starts at 40 and grows by 25, and PrimaryMark is half of it with integer
        // division. The first participant gets 40/20 and the second 65/32.
        long mark = 40;
        for (const Participant& p : participants) {
            // For each participant the rows go in parent-to-child order: participant, exam
            // registration, human test, marks, then one answer.
            ok = ok &&
                 Exec(m_db,
                      "INSERT INTO dbo.rbd_Participants (REGION, ParticipantID, Surname, Name, "
                      "DocumentSeries, DocumentNumber, SchoolRegistration) "
                      "VALUES (?, ?, ?, 'Имя', '4500', '123456', ?)",
                      {CDatabaseParam(withAreas), CDatabaseParam(p.id), CDatabaseParam(p.surname),
                       CDatabaseParam(school.id)}) &&
                 Exec(m_db,
                      "INSERT INTO dbo.rbd_ParticipantsExams (REGION, ParticipantID, "
                      "ExamGlobalID) VALUES (?, ?, ?)",
                      {CDatabaseParam(withAreas), CDatabaseParam(p.id), CDatabaseParam(examId)}) &&
                 Exec(m_db,
                      "INSERT INTO dbo.res_HumanTests (HumanTestID, REGION, ParticipantFK, "
                      "SubjectCode, TestTypeCode, ExamDate, ProcessCondition) "
                      "VALUES (?, ?, ?, ?, ?, ?, 6)",
                      {CDatabaseParam(p.humanTest), CDatabaseParam(withAreas), CDatabaseParam(p.id),
                       CDatabaseParam(subjectCode), CDatabaseParam(testTypeCode),
                       CDatabaseParam(examDate)}) &&
                 Exec(m_db,
                      "INSERT INTO dbo.res_Marks (HumanTestID, REGION, PrimaryMark, Mark100) "
                      "VALUES (?, ?, ?, ?)",
                      {CDatabaseParam(p.humanTest), CDatabaseParam(withAreas),
                       CDatabaseParam(mark / 2), CDatabaseParam(mark)}) &&
                 Exec(m_db,
                      "INSERT INTO dbo.res_Answers (HumanTestFK, REGION, TaskTypeCode, "
                      "TaskNumber, AnswerValue) VALUES (?, ?, 1, 1, '3')",
                      {CDatabaseParam(p.humanTest), CDatabaseParam(withAreas)});
            mark += 25;
        }
        // If any statement failed, the remaining inserts for this and later participants were
        // skipped.
        return ok;
    }

    bool BuildSheets() {
        // packageId is stored on the fixture because ParticipantFixture and SheetFixture attach
        // their rows to this package.
        packageId = NewId();
        // This id becomes the parent CRC row's ImageID and the child row's ParentID. That is why
        // RemoveRegionRows deletes CRC rows with a ParentID before the rest.
        const CString image = NewId();
        // The package holds a single sheet, linked to participants[0]'s human test and participant
        // id.
        return Exec(m_db,
                    "INSERT INTO dbo.sht_Packages (PackageID, REGION, FileName) VALUES (?, ?, ?)",
                    {CDatabaseParam(packageId), CDatabaseParam(withAreas),
                     CDatabaseParam("0102060001.b2p")}) &&
               Exec(m_db,
                    "INSERT INTO dbo.sht_Sheets_C (SheetID, REGION, PackageFK, HumanTestFK, "
                    "ParticipantFK, Barcode, CRC) VALUES (?, ?, ?, ?, ?, '2000000000011', "
                    "'A94A8FE5CCB19BA61C4C0873D391E987982FBBD3')",
                    {CDatabaseParam(NewId()), CDatabaseParam(withAreas), CDatabaseParam(packageId),
                     CDatabaseParam(participants[0].humanTest),
                     CDatabaseParam(participants[0].id)}) &&
               Exec(m_db,
                    "INSERT INTO sheets.CRC (REGION, ImageID, Code, CRC) VALUES (?, ?, "
                    "'2000000000011', 'A94A8FE5CCB19BA61C4C0873D391E987982FBBD3')",
                    {CDatabaseParam(withAreas), CDatabaseParam(image)}) &&
               Exec(m_db,
                    "INSERT INTO sheets.CRC (REGION, ImageID, ParentID, Code, DocPosition, CRC) "
                    "VALUES (?, ?, ?, '2000000000011', 1, "
                    "'62CDB7020FF920E5AA642C3D4066950DD1F01F4D')",
                    {CDatabaseParam(withAreas), CDatabaseParam(NewId()), CDatabaseParam(image)});
    }

    bool BuildAppealRecords() {
        appealId = NewId();
        correctionId = NewId();
        cancellationId = NewId();
        // The appeal, its identity and its decision belong to participants[0]. The correction
        // renames participants[1], recording the current surname as OldSurname. The cancellation
        // names participants[0]'s human test inside its XML.
        const Participant& first = participants[0];
        // The CAST lets the text built below be stored as xml. A GUID text contains no quotes, so
        // concatenating it into the attribute keeps the XML well formed.
        return Exec(m_db,
                    "INSERT INTO dbo.ac_Appeals (REGION, AppealID, HumanTestFK, AppealType, "
                    "AppealCondition) VALUES (?, ?, ?, 1, 10)",
                    {CDatabaseParam(withAreas), CDatabaseParam(appealId),
                     CDatabaseParam(first.humanTest)}) &&
               Exec(m_db,
                    "INSERT INTO dbo.ac_AppealIdentities (AppealID, REGION, ObjectType) "
                    "VALUES (?, ?, 1)",
                    {CDatabaseParam(appealId), CDatabaseParam(withAreas)}) &&
               Exec(m_db,
                    "INSERT INTO dbo.ac_AppealDecisions (REGION, AppealID, ExamID, ParticipantFK) "
                    "VALUES (?, ?, ?, ?)",
                    {CDatabaseParam(withAreas), CDatabaseParam(appealId), CDatabaseParam(examId),
                     CDatabaseParam(first.id)}) &&
               Exec(
                   m_db,
                   "INSERT INTO dbo.ac_Corrections (REGION, CorrectionID, ParticipantFK, "
                   "OldSurname, NewSurname) VALUES (?, ?, ?, ?, 'Петрова-Сидорова')",
                   {CDatabaseParam(withAreas), CDatabaseParam(correctionId),
                    CDatabaseParam(participants[1].id), CDatabaseParam(participants[1].surname)}) &&
               Exec(m_db,
                    "INSERT INTO dbo.ac_Cancellations (REGION, CancellationID, CancellationName, "
                    "ParticipantInfo) VALUES (?, ?, 'Удаление с экзамена', "
                    "CAST(? AS xml))",
                    {CDatabaseParam(withAreas), CDatabaseParam(cancellationId),
                     CDatabaseParam("<participants_info><participant human_test_id=\"" +
                                    first.humanTest + "\" result=\"0\"/></participants_info>")});
    }

    // A reference, so the connection must outlive the fixture.
    CDatabase& m_db;
};

}  // namespace AppealTest
