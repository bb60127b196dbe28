/*
 * Builds the parameterised SELECTs that read one human test's answer sums and primary marks. Each
 * returns a Statement whose params must hold one value per "?" in the order the markers appear in
 * sql.
 */
#include "results/ResultStatements.h"

#include "CDbDialect.h"

namespace QorDat::Internal::ResultSql {

namespace {

// The join also matches REGION, so answers from another region with the same test ID are not
// counted.
const char kAnswersOfTest[] =
    "  FROM res_HumanTests\n"
    "  JOIN res_Answers\n"
    "    ON res_Answers.HumanTestFK = res_HumanTests.HumanTestID\n"
    "   AND res_Answers.REGION = res_HumanTests.REGION\n";

}  // namespace

Statement CategorySum(const CDbDialect& dialect, long taskType,
                      const std::vector<long>& taskNumbers, const CString& humanTest) {
    Statement statement;
    // The dialect's IsNull turns the SUM of no matching answers into 0. The task-type marker sits
    // in the ON clause before the test-ID marker in WHERE, so params start with taskType, then
    // humanTest.
    statement.sql = "SELECT " + dialect.IsNull("SUM(CAST(res_Answers.CategoryValue AS INT))", "0") +
                    " AS xrt\n" + kAnswersOfTest +
                    "   AND res_Answers.TaskTypeCode = ?\n"
                    " WHERE res_HumanTests.HumanTestID = ?\n"
                    "   AND res_Answers.TaskNumber IN(";
    statement.params = {taskType, humanTest};
    // One marker per task number: {1, 2, 3} gives "IN(?, ?, ?)", with the three numbers bound
    // after the two leading params.
    for (size_t i = 0; i < taskNumbers.size(); ++i) {
        statement.sql += i ? ", ?" : "?";
        statement.params.emplace_back(taskNumbers[i]);
    }
    statement.sql += ")";
    return statement;
}

Statement AnswerSum(int mode, const CString& humanTest) {
    Statement statement;
    // This SUM has no IsNull, so a test with no matching answers reads as NULL.
    statement.sql = CString("SELECT SUM(CAST(res_Answers.AnswerValue AS INT)) AS Crt14\n") +
                    kAnswersOfTest +
                    "   AND res_Answers.TaskTypeCode = 2\n"
                    " WHERE res_HumanTests.HumanTestID = ?\n";
    if (mode == 0)
        statement.sql += "   AND res_Answers.TaskNumber BETWEEN 8 AND 11\n";
    statement.params = {humanTest};
    return statement;
}

Statement LanguageSummary(const CDbDialect& dialect, long oralSubjectCode,
                          const CString& humanTest) {
    Statement statement;
    // If no test of the oral subject code exists for that participant and region, the LEFT JOINs
    // leave m2 NULL. The sum is then NULL, and IsNull falls back to the written mark alone.
    statement.sql = "SELECT " + dialect.IsNull("m.PrimaryMark + m2.PrimaryMark", "m.PrimaryMark") +
                    " AS PrimaryMark,\n"
                    "       m.PrimaryMarkA, m.PrimaryMarkB, " +
                    dialect.IsNull("m.PrimaryMarkC + m2.PrimaryMarkC", "m.PrimaryMarkC") +
                    " AS PrimaryMarkC\n"
                    "  FROM res_HumanTests AS ht\n"
                    "  JOIN res_Marks AS m\n"
                    "    ON m.HumanTestID = ht.HumanTestID\n"
                    "  LEFT JOIN res_HumanTests AS ht2\n"
                    "    ON ht.REGION = ht2.REGION\n"
                    "   AND ht.ParticipantFK = ht2.ParticipantFK\n"
                    "   AND ht.HumanTestID <> ht2.HumanTestID\n"
                    "   AND ht2.SubjectCode = ?\n"
                    "  LEFT JOIN res_Marks AS m2\n"
                    "    ON m2.HumanTestID = ht2.HumanTestID\n"
                    " WHERE ht.HumanTestID = ?";
    statement.params = {oralSubjectCode, humanTest};
    return statement;
}

Statement ABSolvedCount(const CString& humanTest) {
    return Statement{CString("SELECT (PrimaryMarkA + PrimaryMarkB) AS ABcount\n"
                             "FROM res_Marks\n"
                             "WHERE res_Marks.HumanTestID = ?"),
                     {humanTest}};
}

}  // namespace QorDat::Internal::ResultSql
