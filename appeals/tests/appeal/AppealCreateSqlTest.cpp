// The creation dialog's seven statements: their SQL Server texts, and each run on the test server
// through its dialect with every value bound.
#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>

#include "AppealDialogFixture.h"
#include "CAppealCreateDlg.h"
#include "CDbDialect.h"
#include "CRecordset.h"
#include "RbdRegionArray.h"
#include "UtilTables.h"

namespace AppealCreateSqlTest {
namespace {

using Dlg = CAppealCreateDlg;

const CDbDialect kSqlServer(CDbDialect::SqlServer);
const CGuid kGuid(CString("6F9619FF-8B86-D011-B42D-00CF4FC964FF"));

// Each case pairs a built statement with its exact expected text and the number of values it
// binds, so any change to spacing, line endings (\n against \r\n) or clause order fails here.
// MakeSchoolQuery with false binds region and school (2). With true and test type 4 it adds an
// EXISTS clause and binds a third value. MakeSearchQuery adds one LIKE per filled field, so region
// plus "Ив" and "12" gives 3.
TEST(AppealCreateSql, SqlServerTexts) {
    // clang-format off
    const struct { Dlg::Statement st; const char* sql; size_t params; } cases[] = {
        {Dlg::MakeSchoolQuery(kSqlServer, 77, kGuid, false, -1),
         "SELECT p.*\nFROM (SELECT * FROM rbd_Schools\n       WHERE (DeleteType = 0 AND\n"
         "              REGION = ? AND\n              SchoolID = ?)) AS s\n"
         "INNER JOIN rbd_Participants AS p\n   ON p.DeleteType = 0 AND\n"
         "      p.REGION = s.REGION AND\n      p.SchoolRegistration = s.SchoolID\n"
         "ORDER BY p.REGION, p.Surname, p.Name, p.SecondName", 2},
        {Dlg::MakeSchoolQuery(kSqlServer, 77, kGuid, true, 4),
         "SELECT p.*\nFROM (SELECT * FROM rbd_Schools\n       WHERE (DeleteType = 0 AND\n"
         "              REGION = ? AND\n              SchoolID = ?)) AS s\n"
         "INNER JOIN rbd_Participants AS p\n   ON p.DeleteType = 0 AND\n"
         "      p.REGION = s.REGION AND\n      p.SchoolRegistration = s.SchoolID\n"
         " WHERE EXISTS(SELECT HumanTestID\r\n                FROM res_HumanTests AS t\r\n"
         "               WHERE t.ProcessCondition BETWEEN 6 AND 10 AND\r\n"
         "                     p.ParticipantID = t.ParticipantFK AND\r\n"
         "                     p.Region = t.REGION AND\r\n"
         "                     t.TestTypeCode = ?)\r\n"
         "ORDER BY p.REGION, p.Surname, p.Name, p.SecondName", 3},
        {Dlg::MakeCachedRegionsQuery(kSqlServer, -1),
         "SELECT r.*, a.*, s.*  FROM rbdc_Regions AS r\r\n  LEFT JOIN rbd_Areas AS a\r\n"
         "    ON a.Region = r.REGION AND\r\n       a.IsDeleted = 0\r\n"
         "  LEFT JOIN rbd_Schools AS s\r\n    ON s.AreaFK = a.AreaID AND\r\n"
         "       s.REGION = a.REGION AND\r\n       s.DeleteType = 0\r\n"
         " WHERE EXISTS(SELECT HumanTestID\r\n                FROM res_HumanTests AS t\r\n"
         "                JOIN rbd_Participants AS p\r\n"
         "                  ON p.ParticipantID = t.ParticipantFK AND\r\n"
         "                     p.Region = t.REGION\r\n"
         "               WHERE t.ProcessCondition BETWEEN 6 AND 10 AND\r\n"
         "                     p.SchoolRegistration = s.SchoolID AND\r\n"
         "                     p.REGION = s.REGION AND\r\n"
         "                     p.DeleteType = 0 )\r\n"
         " ORDER BY r.REGION, a.AreaCode, s.SchoolCode", 0},
        {Dlg::MakeExamQuery(kSqlServer, 20, nullptr, 77, false, 5),
         "SELECT de.ExamGlobalID, de.SchemeVersionID, de.TestTypeCode, de.SubjectCode, "
         "de.ExamDate, de.WaveCode,\r\n       de.ExamType, s.SubjectName\r\n"
         "  FROM dat_Exams AS de\r\n"
         "  JOIN dat_Subjects AS s ON s.SubjectCode = de.SubjectCode AND s.TestTypeCode = "
         "de.TestTypeCode AND\r\n                           s.SchemeVersionID = "
         "de.SchemeVersionID\r\n WHERE de.SchemeVersionID = (SELECT MAX(v.SchemeVersionID) FROM "
         "dat_Exams AS v\r\n                             WHERE v.ExamGlobalID = de.ExamGlobalID) "
         "AND\r\n       CONVERT(DATE, de.ExamDate, 102) BETWEEN GETDATE()-? AND GETDATE()"
         " AND\r\nde.TestTypeCode = ?", 2},
        {Dlg::MakeSearchByIdQuery(kSqlServer, "{6f9619ff-8b86-d011-b42d-00cf4fc964ff}"),
         "SELECT  rbd_Participants.*\n  FROM rbd_Participants\n WHERE ParticipantID = ? AND\n"
         "       DeleteType = 0\n", 1},
        {Dlg::MakeSearchQuery(kSqlServer, 77, "Ив", "", "", "", "12"),
         "SELECT rbd_Participants.*\n  FROM (SELECT * FROM rbd_Participants\n"
         "         WHERE (DeleteType = 0\n                 AND REGION = ? "
         " AND Surname LIKE ? ESCAPE '!' AND DocumentNumber LIKE ? ESCAPE '!'       )) "
         "rbd_Participants\n INNER JOIN rbd_Schools\n    ON (rbd_Schools.DeleteType = 0 AND\n"
         "        rbd_Schools.REGION = rbd_Participants.REGION AND\n"
         "        rbd_Schools.SchoolID = rbd_Participants.SchoolRegistration)\n"
         " ORDER BY rbd_Participants.REGION, rbd_Participants.ParticipantID", 3},
        {Dlg::MakeRegionQuery(kSqlServer, kGuid),
         "SELECT Region FROM rbd_Participants\n WHERE ParticipantID = ?", 1},
        {Dlg::MakeOpenAppealQuery(kSqlServer, 77, 504, kGuid),
         "SELECT COUNT(*)\n  FROM ac_AppealDecisions\n WHERE REGION = ? AND\n"
         "       ExamID = ? AND\n       IsDeleted = 0 AND\n       ParticipantFK = ?", 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The text is compared whole, so a stray space or a \n where \r\n is expected fails.
        EXPECT_EQ(c.st.sql, c.sql);
        // The loop has no index, so the SQL is streamed to name the failing case.
        EXPECT_EQ(c.st.params.size(), c.params) << c.sql;
    }
    // Identifiers go to the server upper case, without braces; nothing searched, no statement.
    EXPECT_EQ(Dlg::MakeSearchByIdQuery(kSqlServer, "{6f9619ff-8b86-d011-b42d-00cf4fc964ff}")
                  .params[0]
                  .GetText(),
              "6F9619FF-8B86-D011-B42D-00CF4FC964FF");
    // Region 0 with every field empty gives an empty text, which stands for no statement at all
    // rather than a search of everything.
    EXPECT_TRUE(Dlg::MakeSearchQuery(kSqlServer, 0, "", "", "", "", "").sql.IsEmpty());
}

// Runs the built statements on the test server through the base fixture's connection, so binding,
// escaping and server collation are checked as well as the text.
class AppealCreateSqlDb : public AppealDialogTest::AppealDb {
protected:
    /// Column `column` of every row of the statement, run on the test server.
    std::vector<CString> Run(const Dlg::Statement& st, const char* column = nullptr) {
        // The rows are collected in server order; the callers here either search them or sort
        // them.
        std::vector<CString> values;
        CRecordset rs(&db);
        // The SQL holds only ? placeholders, so the values must be bound before the open runs it.
        rs.SetParameters(st.params);
        CString error;
        // Forward-only and read-only: each row is read once, in order.
        if (!UTIL::OpenTable(&rs, "[]", CRecordset::forwardOnly, st.sql, CRecordset::readOnly,
                             &error)) {
            // ADD_FAILURE does not stop the test; the empty list returned makes the caller's own
            // expectation fail too.
            ADD_FAILURE() << error.GetString() << "\n" << st.sql.GetString();
            return values;
        }
        for (; !rs.IsEOF(); rs.MoveNext()) {
            CString value;
            // With no column named, the first column is read, as for the single-column region and
            // COUNT statements.
            if (column)
                rs.GetFieldValue(column, value);
            else
                rs.GetFieldValue(short(0), value);
            // Upper-casing makes identifiers compare equal whatever case the server returns them
            // in.
            value.MakeUpper();
            values.push_back(value);
        }
        return values;
    }
    // The dialect of the server actually connected, unlike kSqlServer, so these tests build
    // statements for whichever server runs them.
    const CDbDialect& Dialect() { return db.GetDialect(); }
    /// Whether the participant `id` is among the rows of the statement.
    bool Finds(const Dlg::Statement& st, CString id) {
        // Upper-cased to match what Run returns, so a lower-case identifier still compares equal.
        id.MakeUpper();
        // The column is read by name, so the statement must return ParticipantID; the school and
        // search statements select all participant columns.
        const std::vector<CString> ids = Run(st, "ParticipantID");
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(AppealCreateSqlDb, SearchesFindByPrefixAndByIdentifier) {
    using AppealTest::AppealScheme::WrittenExamID;
    // The second surname contains an apostrophe, which the search must match as plain text.
    const auto ivanov = results->AddResult(WrittenExamID, "Иванов");
    const auto dartagnan = results->AddResult(WrittenExamID, "Д'Артаньян");
    const long r = region->withAreas;
    // Searches by surname prefix alone, with the other four fields empty.
    auto bySurname = [&](const char* prefix, const CString& id) {
        return Finds(Dlg::MakeSearchQuery(Dialect(), r, prefix, "", "", "", ""), id);
    };
    // The lower-case prefix finds Иванов, so the match ignores case.
    EXPECT_TRUE(bySurname("иван", ivanov.participantId));
    EXPECT_FALSE(bySurname("иван", dartagnan.participantId));
    // The apostrophe travels as a bound value, not as part of the SQL, and matches.
    EXPECT_TRUE(bySurname("Д'А", dartagnan.participantId));
    // The % is matched literally (the text shows ESCAPE '!'), so "Д%" finds no one even though the
    // surname starts with Д.
    EXPECT_FALSE(bySurname("Д%", dartagnan.participantId));
    // With the surname empty and the four other fields filled, each filled field adds a condition;
    // all of them hold for this participant.
    EXPECT_TRUE(Finds(Dlg::MakeSearchQuery(Dialect(), r, "", "Ив", "Петр", "4502", "111"),
                      ivanov.participantId));
    CString lower = ivanov.participantId;
    lower.MakeLower();
    // Both a lower-case and a braced identifier find the participant, matching the text test,
    // where the bound value is upper case without braces.
    for (const CString& id : {lower, "{" + ivanov.participantId + "}"})
        EXPECT_TRUE(Finds(Dlg::MakeSearchByIdQuery(Dialect(), id), ivanov.participantId))
            << id.GetString();
    CString regionText;
    // Formatted with %ld to compare with the text Run reads.
    regionText.Format("%ld", r);
    // Exactly one row, holding the participant's region.
    EXPECT_EQ(Run(Dlg::MakeRegionQuery(Dialect(), CGuid(dartagnan.participantId))),
              std::vector<CString>{regionText});
}

TEST_F(AppealCreateSqlDb, SchoolParticipantsRegionsAndOpenAppeals) {
    using AppealTest::AppealScheme::WrittenExamID;
    const auto checked = results->AddResult(WrittenExamID, "Петров");
    // The cases below show this participant is found only when results are not required.
    const auto unchecked = results->AddResult(WrittenExamID, "Сидоров", "Иван", "", 3);
    const long r = region->withAreas;
    // Both participants' rows must point to this school for the statement to return them, as the
    // first case shows.
    const CGuid school(region->areas[1].schools[0].id);
    // clang-format off
    const struct { bool withResults; long testType; bool checked, unchecked; } cases[] = {
        {false, -1, true, true},
        {true, -1, true, false},
        {true, 5, true, false},
        {true, 4, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Worked through the cases: without results both are listed. Requiring results with test
        // type -1 drops the second. Test type 5 keeps the first, and test type 4 lists no one, so
        // the test type is one more filter.
        const Dlg::Statement st =
            Dlg::MakeSchoolQuery(Dialect(), r, school, c.withResults, c.testType);
        // Streaming the test type names the case that failed.
        EXPECT_EQ(Finds(st, checked.participantId), c.checked) << c.testType;
        EXPECT_EQ(Finds(st, unchecked.participantId), c.unchecked) << c.testType;
    }

    // Test type 5 here, where the text test used -1 and bound nothing.
    const Dlg::Statement cached = Dlg::MakeCachedRegionsQuery(Dialect(), 5);
    RBD::CRegionArray regions;
    CString error;
    // LoadDB returns 1 on success; the region must then be among those loaded.
    ASSERT_EQ(regions.LoadDB(cached.sql, cached.params, db, &error), 1) << error.GetString();
    EXPECT_TRUE(regions.GetByCode(r));

    const Dlg::Statement open =
        Dlg::MakeOpenAppealQuery(Dialect(), r, WrittenExamID, CGuid(checked.participantId));
    // The count arrives as text through the first column: 0 before any appeal exists.
    EXPECT_EQ(Run(open), std::vector<CString>{"0"});
    // AddAppeal returns a non-empty value on success; after it the same statement counts 1.
    ASSERT_FALSE(results->AddAppeal(checked, AppealUtils::AppealOnProcedure, 10).IsEmpty());
    EXPECT_EQ(Run(open), std::vector<CString>{"1"});
}

TEST_F(AppealCreateSqlDb, PreliminaryExamsByAgeRegistrationAndOncePerExam) {
    using AppealTest::AppealScheme::WrittenExamID;
    const auto person = results->AddResult(WrittenExamID, "Кузнецов");
    // Exams of a test type of their own, 0, 19 and 21 days old, each in two scheme versions.
    const long testType = 70 + getpid() % 20;
    const long firstExam = 900000 + (getpid() % 1000) * 10;
    // Every exam gets the current scheme version and the one below it, so the statement must list
    // each exam once, from its newest version.
    const double versions[] = {AppealTest::ProcessAppealSchemeVersion(),
                               AppealTest::ProcessAppealSchemeVersion() - 1};
    const int ages[] = {0, 19, 21};
    std::vector<long> exams;
    for (int i = 0; i < 3; ++i) {
        const long exam = firstExam + i;
        exams.push_back(exam);
        const CString date =
            QorControl::FromQt(QDate::currentDate().addDays(-ages[i]).toString("yyyy.MM.dd"));
        for (double version : versions)
            ASSERT_TRUE(DbTest::Exec(db,
                                     "INSERT INTO dbo.dat_Exams (ExamGlobalID, SchemeVersionID, "
                                     "TestTypeCode, SubjectCode, ExamDate) VALUES (?, ?, ?, 20, ?)",
                                     {CDatabaseParam(exam), CDatabaseParam(version),
                                      CDatabaseParam(testType), CDatabaseParam(date)}));
    }
    // Subjects exist in both versions because the statement joins them on SchemeVersionID as well
    // as on the code.
    for (double version : versions)
        ASSERT_TRUE(DbTest::Exec(db,
                                 "INSERT INTO dbo.dat_Subjects (SubjectGlobalID, SchemeVersionID, "
                                 "TestTypeCode, SubjectCode, SubjectName) VALUES (1, ?, ?, 20, "
                                 "'Предмет')",
                                 {CDatabaseParam(version), CDatabaseParam(testType)}));
    // Registered for the 19-day-old exam only.
    ASSERT_TRUE(DbTest::Exec(db,
                             "INSERT INTO dbo.rbd_ParticipantsExams (REGION, ParticipantID, "
                             "ExamGlobalID) VALUES (?, ?, ?)",
                             {CDatabaseParam(region->withAreas),
                              CDatabaseParam(person.participantId), CDatabaseParam(exams[1])}));
    CParticipant participant;
    // The participant's identifier drives the registration filter when it is asked for.
    participant.SetParticipantID(CGuid(person.participantId));
    auto listed = [&](long days, bool registered) {
        // Reads ExamGlobalID from the first column and sorts the numbers, since the exam statement
        // has no ORDER BY.
        std::vector<CString> ids = Run(Dlg::MakeExamQuery(Dialect(), days, &participant,
                                                          region->withAreas, registered, testType));
        std::vector<long> found;
        for (const CString& id : ids)
            found.push_back(atol(id));
        std::sort(found.begin(), found.end());
        return found;
    };
    // One row an exam, from its newest version.
    EXPECT_EQ(listed(20, false), (std::vector<long>{exams[0], exams[1]}));
    // Worked: a 20-day window holds the exams 0 and 19 days old; a 30-day window also takes the
    // one 21 days old.
    EXPECT_EQ(listed(30, false), (std::vector<long>{exams[0], exams[1], exams[2]}));
    // Requiring registration leaves only exams[1], whatever the window.
    EXPECT_EQ(listed(20, true), (std::vector<long>{exams[1]}));
    EXPECT_EQ(listed(30, true), (std::vector<long>{exams[1]}));
    // Removes this run's exams and subjects by version and test type; the results of the deletes
    // are not checked.
    for (double version : versions) {
        DbTest::Exec(db, "DELETE FROM dbo.dat_Exams WHERE SchemeVersionID = ? AND TestTypeCode = ?",
                     {CDatabaseParam(version), CDatabaseParam(testType)});
        DbTest::Exec(db,
                     "DELETE FROM dbo.dat_Subjects WHERE SchemeVersionID = ? AND TestTypeCode = ?",
                     {CDatabaseParam(version), CDatabaseParam(testType)});
    }
}

}  // namespace
}  // namespace AppealCreateSqlTest
