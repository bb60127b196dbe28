// The decisions manager's statements as SQL Server receives them: texts kept with a `?` for each
// value, and as many values as markers in both servers' forms.
#include <gtest/gtest.h>

#include "CDbDialect.h"
#include "CManageAppealDecisions.h"

namespace ManageAppealDecisionsTest {
namespace {

using Dlg = CManageAppealDecisions;

// The two dialect objects are the only switch between the forms: each builder is called once with
// each and must emit that server's syntax.
const CDbDialect kSqlServer(CDbDialect::SqlServer);
const CDbDialect kPostgreSQL(CDbDialect::PostgreSQL);
// Two fixed ids that differ only in their last digit, so a value bound in the wrong place would
// still be a well-formed id.
const CGuid kAppeal(CString("0A1B2C3D-0000-4000-8000-00000000000A"));
const CGuid kPerson(CString("0A1B2C3D-0000-4000-8000-00000000000B"));

// Counts every `?` character in the text with no regard to quoting, so the count matches the bound
// values only while no literal in the statement holds a `?`. For example, "REGION = ? AND AppealID
// = ?" gives 2.
int Markers(const CString& sql) {
    int count = 0;
    for (int i = 0; i < sql.GetLength(); ++i)
        count += sql[i] == '?' ? 1 : 0;
    return count;
}

// Each expected text is compared whole, so the `\r\n` or `\n` line breaks and the trailing space
// after `is null` must match exactly. Some builders use one kind of break and some the other.
TEST(ManageAppealDecisionsSql, SqlServerTexts) {
    // clang-format off
    const struct { Dlg::Statement st; const char* text; } cases[] = {
        {Dlg::MakeResultQuery(kSqlServer, 77, kPerson, "2026.06.10", 4, 9),
         "SELECT CAST(1 AS INT), HumanTestID\r\n  FROM res_HumanTests\r\n WHERE ProcessCondition BETWEEN 6 AND 20 AND\r\n"
         "       REGION = ? AND\r\n       ParticipantFK = ? AND\r\n       ExamDate = ? AND\r\n       TestTypeCode = ? AND\r\n"
         "       SubjectCode = ?\r\nUNION\r\nSELECT CAST(2 AS INT), SubTestID\r\n  FROM res_SubTests\r\n"
         " WHERE ProcessCondition BETWEEN 6 AND 20 AND\r\n       REGION = ? AND\r\n       ParticipantFK = ? AND\r\n"
         "       ExamDate = ? AND\r\n       TestTypeCode = ? AND\r\n       SubjectCode = ?\r\nORDER BY 1, 2\r\n"},
        {Dlg::MakeDeclineAppeal(kSqlServer, 101, kAppeal),
         "UPDATE ac_Appeals SET AppealCondition = ?, DeclinedByCommittee = 1, InProcess = GETDATE() WHERE AppealID = ? AND AppealCondition IN (0, 10, 11, 12)"},
        {Dlg::MakeDeclineDecisions(kSqlServer, 77, 506, kPerson),
         "UPDATE ac_AppealDecisions\n   SET IsDeleted = 1\n WHERE REGION = ? AND\n       ExamID = ? AND\n       ParticipantFK = ?"},
        {Dlg::MakeBarcodesQuery(kSqlServer, kAppeal), "select 1 from ac_AppealBarcodes where AppealID = ?"},
        {Dlg::MakeDeleteExperts(kSqlServer, 77, kAppeal), "DELETE FROM ac_AppealExperts\n WHERE REGION = ? AND AppealID = ?"},
        {Dlg::MakeDeletePreliminary(kSqlServer, 77, kAppeal),
         "DELETE FROM ac_Appeals WHERE REGION = ? AND AppealID = ? AND\n       HumanTestFK = "
         "'00000000-0000-0000-0000-000000000000' AND\n       AppealCondition = 0 AND AppealType = 2"},
        {Dlg::MakeDecisionsQuery(kSqlServer, 0, true),
         "SELECT ad.DecisionID, ad.REGION, ad.AppealID, ad.ExamID, ad.ParticipantFK, ad.IsDeleted,\n"
         "       pt.Surname, pt.Name, pt.SecondName\n  FROM ac_AppealDecisions as ad\n INNER JOIN rbd_Participants as pt\n"
         "    ON pt.Region = ad.REGION AND\n       pt.ParticipantID = ad.ParticipantFK\n WHERE ad.IsDeleted = ?\n"
         "        AND ad.DecisionDate is null "},
        {Dlg::MakeProcessingCountQuery(kSqlServer, 77, kPerson, 506),
         "SELECT COUNT(HumanTestID)\r\n  FROM res_HumanTests AS t\r\n  JOIN dat_Exams AS de\r\n"
         "    ON de.SubjectCode = t.SubjectCode AND\r\n       de.ExamDate = t.ExamDate AND\r\n"
         "       de.TestTypeCode = t.TestTypeCode AND\r\n"
         "       de.SchemeVersionID = (SELECT MAX(x.SchemeVersionID) FROM dat_Exams AS x\r\n"
         "                              WHERE x.ExamGlobalID = de.ExamGlobalID)\r\n"
         " WHERE ProcessCondition BETWEEN 6 AND 10 AND\r\n       REGION = ? AND\r\n"
         "       ParticipantFK = ? AND\r\n       ExamGlobalID = ?"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(c.st.sql, c.text);
        // The expected text is streamed into the failure message so a mismatch names the statement
        // it came from.
        EXPECT_EQ(Markers(c.st.sql), int(c.st.params.size())) << c.text;
    }
}

// The list reads the chained loaders' columns in their order, then the exam's subject and both
// kinds of result; one apply per kind keeps one row per appeal.
TEST(ManageAppealDecisionsSql, LoadQueryKeepsTheColumnOrderAndOneRowPerAppeal) {
    // The second argument picks the filter: 0 leaves the base query, while 1 adds the
    // declined-decision condition, as the last check below shows.
    const CString all = Dlg::MakeLoadQuery(kSqlServer, 0).sql;
    const CString declined = Dlg::MakeLoadQuery(kSqlServer, 1).sql;
    const CString head =
        "SELECT a.*,\r\n       rs.IPAddress + ': ' + rb.BlockTime AS Blocked,\r\n"
        "       i.*, d.*, p.*, ";
    // Only the prefix is compared, because the join list in the middle of the query is too long to
    // pin here.
    EXPECT_EQ(all.Left(head.GetLength()), head);
    EXPECT_GE(all.Find("de.SubjectCode AS ExamSubjectCode,\r\n       ht.HumanTestID AS "
                       "MainTestID, st.SubtestID AS SubTestID\r\n"),
              0);
    // `TOP 1` with the descending scheme-version order keeps a single exam row per appeal, so the
    // join cannot multiply appeals.
    EXPECT_GE(all.Find("CROSS APPLY(SELECT TOP 1 e.TestTypeCode"), 0);
    EXPECT_GE(all.Find("ORDER BY e.SchemeVersionID DESC) AS de"), 0);
    // No UNION is allowed in the load query; the two result kinds arrive as columns, not as extra
    // rows.
    EXPECT_EQ(all.Find("UNION"), -1);
    // The 24 characters are exactly the newline plus " WHERE a.AppealType = 2", so the base query
    // must end on that clause.
    EXPECT_EQ(all.Right(24), "\n WHERE a.AppealType = 2");
    // Passing 1 only appends the condition after the base WHERE, so the rest of the text is
    // identical for both filters.
    EXPECT_EQ(declined, all + " AND ISNULL(d.IsDeleted, 0) <> 0");

    const CString portable = Dlg::MakeLoadQuery(kPostgreSQL, 1).sql;
    // The PostgreSQL form concatenates with `||` and wraps the address in COALESCE, where the SQL
    // Server form uses `+`.
    EXPECT_GE(portable.Find("COALESCE(rs.IPAddress, '') || ': ' || rb.BlockTime AS Blocked"), 0);
    EXPECT_GE(portable.Find("LEFT JOIN LATERAL"), 0);
    // Neither APPLY nor TOP may appear in the portable text, since the LATERAL join takes their
    // place.
    EXPECT_EQ(portable.Find("APPLY"), -1);
    EXPECT_EQ(portable.Find("TOP "), -1);
    const CString tail = " AND COALESCE(d.IsDeleted, 0) <> 0";
    // The declined filter keeps the same position at the end but uses COALESCE in place of ISNULL.
    EXPECT_EQ(portable.Right(tail.GetLength()), tail);
}

TEST(ManageAppealDecisionsSql, BothFormsBindAValuePerMarker) {
    // Every statement builder is run in both dialects with sample arguments, and each must bind
    // exactly one value per marker.
    for (const CDbDialect* dialect : {&kSqlServer, &kPostgreSQL}) {
        const Dlg::Statement statements[] = {
            Dlg::MakeLoadQuery(*dialect, 1),
            Dlg::MakeDecisionsQuery(*dialect, 1, false),
            Dlg::MakeExamsQuery(*dialect),
            Dlg::MakeResultsExistQuery(*dialect, kAppeal),
            Dlg::MakeResultQuery(*dialect, 77, kPerson, "2026.06.10", 4, 9),
            Dlg::MakeProcessingCountQuery(*dialect, 77, kPerson, 506),
            Dlg::MakeDeclineAppeal(*dialect, 101, kAppeal),
            Dlg::MakeDeclineDecisions(*dialect, 77, 506, kPerson),
            Dlg::MakeBarcodesQuery(*dialect, kAppeal),
            Dlg::MakeDeleteExperts(*dialect, 77, kAppeal),
            Dlg::MakeDeletePreliminary(*dialect, 77, kAppeal),
        };
        // GetString hands the stream a plain C string, so the failing text prints readably.
        for (const auto& st : statements)
            EXPECT_EQ(Markers(st.sql), int(st.params.size())) << st.sql.GetString();
    }
    const CString exists = Dlg::MakeResultsExistQuery(kSqlServer, kAppeal).sql;
    // The 22 characters cover "SELECT TOP 1 h.region" and its newline, so the SQL Server form must
    // open with TOP.
    EXPECT_EQ(exists.Left(22), "SELECT TOP 1 h.region\n");
    // In the PostgreSQL form TOP must appear nowhere in the text.
    EXPECT_EQ(Dlg::MakeResultsExistQuery(kPostgreSQL, kAppeal).sql.Find("TOP"), -1);
}

}  // namespace
}  // namespace ManageAppealDecisionsTest
