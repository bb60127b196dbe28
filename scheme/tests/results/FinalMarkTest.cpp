// The 5-point mark of a result: the bands of each subject (no database needed) and the statements
// the rules that read results send, as SQL Server receives them.
#include <gtest/gtest.h>

#include "CDbDialect.h"
#include "results/ResultStatements.h"
#include "scaler_t.h"

namespace FinalMarkTest {
namespace {

namespace Sql = QorDat::Internal::ResultSql;

// One expected outcome: the subject code, the primary mark given to scaler_t, and the 5-point mark
// get_mark5 should write.
struct BandCase {
    long subject;
    long primaryMark;
    long mark;
};

// A fixed GUID text used both as the test ID of every scaler_t here and as the text expected in
// bound parameters.
const char kGuid[] = "0F8FAD5B-D9CB-469F-A165-70867728950E";

// Subject 3 shows the pattern of every banded subject: -5 to 8 gives 2, 9 to 18 gives 3, 19 to 29
// gives 4, 30 to 40 gives 5, and 41 or more gives 1. There is no lower limit, since -5 still gets
// 2.
TEST(FinalMark, BandsOfEverySubjectCode) {
    // Each band is closed: its upper limit still gets its mark, the next value the next one.
    // clang-format off
    const BandCase cases[] = {
        {3, -5, 2}, {3, 8, 2}, {3, 9, 3}, {3, 18, 3}, {3, 19, 4}, {3, 29, 4}, {3, 30, 5},
        {3, 40, 5}, {3, 41, 1},
        {5, 4, 2}, {5, 5, 3}, {5, 11, 3}, {5, 12, 4}, {5, 17, 4}, {5, 18, 5}, {5, 22, 5},
        {5, 23, 1},
        {6, 12, 2}, {6, 13, 3}, {6, 25, 3}, {6, 26, 4}, {6, 36, 4}, {6, 37, 5}, {6, 46, 5},
        {6, 47, 1},
        {7, 12, 2}, {7, 13, 3}, {7, 23, 3}, {7, 24, 4}, {7, 34, 4}, {7, 35, 5}, {7, 44, 5},
        {7, 45, 1},
        {8, 11, 2}, {8, 12, 3}, {8, 19, 3}, {8, 20, 4}, {8, 26, 4}, {8, 27, 5}, {8, 32, 5},
        {8, 33, 1},
        {12, 14, 2}, {12, 15, 3}, {12, 24, 3}, {12, 25, 4}, {12, 33, 4}, {12, 34, 5}, {12, 39, 5},
        {12, 40, 1},
        {18, 6, 2}, {18, 7, 3}, {18, 13, 3}, {18, 14, 4}, {18, 18, 4}, {18, 19, 5}, {18, 23, 5},
        {18, 24, 1},
        // Subjects 1 and 4 decide their lower bands without reading results.
        {1, 0, 2}, {1, 17, 2}, {1, 18, 3}, {1, 27, 3},
        {4, 8, 2}, {4, 9, 3}, {4, 17, 3}, {4, 18, 4}, {4, 26, 4}, {4, 35, 1}, {4, 90, 1},
    };
    // clang-format on
    for (const BandCase& c : cases) {
        // No connection is passed, so every subject listed must reach its mark without a query,
        // with success and an empty error.
        scaler_t scaler(nullptr, CGuid(CString(kGuid)), c.primaryMark, c.subject);
        // The mark starts at -7 so a run that wrote nothing would fail the check.
        long mark = -7;
        EXPECT_EQ(scaler.get_mark5(mark), 1) << c.subject << " P " << c.primaryMark;
        EXPECT_EQ(mark, c.mark) << c.subject << " P " << c.primaryMark;
        EXPECT_TRUE(scaler.get_error_message().IsEmpty());
    }
}

// Code 0, negative codes and the codes 14 to 17 and 19 have no bands. Each returns 0, writes mark
// 1 and sets the same fixed message.
TEST(FinalMark, SubjectWithoutRulesGivesMarkOneAndFails) {
    for (long subject : {0L, 14L, 15L, 16L, 17L, 19L, -3L}) {
        scaler_t scaler(nullptr, CGuid(CString(kGuid)), 30, subject);
        long mark = 0;
        EXPECT_EQ(scaler.get_mark5(mark), 0) << subject;
        EXPECT_EQ(mark, 1) << subject;
        EXPECT_STREQ(scaler.get_error_message().GetString(),
                     "Ошибка! Критерии для предмета не найдены");
    }
}

// Subject 9 has to query the oral part, which fails without a connection: get_mark5 returns 0, the
// mark read back is 2, and the message contains the text checked here.
TEST(FinalMark, RuleWithoutConnectionFailsAndKeepsTheMark) {
    // Without a connection the language rule cannot read the oral part: the mark stays as it
    // was and the reason is kept.
    scaler_t scaler(nullptr, CGuid(CString(kGuid)), 50, 9);
    long mark = -1;
    EXPECT_EQ(scaler.get_mark5(mark), 0);
    EXPECT_EQ(mark, 2);
    EXPECT_NE(scaler.get_error_message().Find("иностранного языка"), -1);
}

// A failing run on subject 15 leaves an error. Both the copy constructor and copy assignment carry
// that text over, even into a scaler for banded subject 3 that never ran.
TEST(FinalMark, ErrorTextOfOneRunOnly) {
    scaler_t scaler(nullptr, CGuid(CString(kGuid)), 30, 15);
    long mark = 0;
    scaler.get_mark5(mark);
    scaler_t copy = scaler;
    EXPECT_FALSE(copy.get_error_message().IsEmpty());
    scaler_t banded(nullptr, CGuid(CString(kGuid)), 30, 3);
    banded = copy;
    EXPECT_EQ(banded.get_error_message(), copy.get_error_message());
}

TEST(FinalMarkStatements, SqlServerTexts) {
    const CDbDialect sqlServer(CDbDialect::SqlServer);
    // The parameters are bound as task type, test GUID, then one per task number, so three numbers
    // make 5. ISNULL turns an empty sum into 0, which is why unanswered tasks count as 0.
    const auto sum = Sql::CategorySum(sqlServer, 1, {6, 7, 8}, kGuid);
    EXPECT_STREQ(sum.sql.GetString(),
                 "SELECT ISNULL(SUM(CAST(res_Answers.CategoryValue AS INT)), 0) AS xrt\n"
                 "  FROM res_HumanTests\n"
                 "  JOIN res_Answers\n"
                 "    ON res_Answers.HumanTestFK = res_HumanTests.HumanTestID\n"
                 "   AND res_Answers.REGION = res_HumanTests.REGION\n"
                 "   AND res_Answers.TaskTypeCode = ?\n"
                 " WHERE res_HumanTests.HumanTestID = ?\n"
                 "   AND res_Answers.TaskNumber IN(?, ?, ?)");
    ASSERT_EQ(sum.params.size(), 5u);
    EXPECT_EQ(sum.params[0].GetInteger(), 1);
    EXPECT_STREQ(sum.params[1].GetText().GetString(), kGuid);
    EXPECT_EQ(sum.params[4].GetInteger(), 8);

    // AnswerSum takes no dialect, writes type 2 into the text, and binds only the GUID. Argument 0
    // adds the range of tasks 8 to 11, while argument 1 leaves it out and so sums every task
    // number of type 2.
    EXPECT_STREQ(Sql::AnswerSum(0, kGuid).sql.GetString(),
                 "SELECT SUM(CAST(res_Answers.AnswerValue AS INT)) AS Crt14\n"
                 "  FROM res_HumanTests\n"
                 "  JOIN res_Answers\n"
                 "    ON res_Answers.HumanTestFK = res_HumanTests.HumanTestID\n"
                 "   AND res_Answers.REGION = res_HumanTests.REGION\n"
                 "   AND res_Answers.TaskTypeCode = 2\n"
                 " WHERE res_HumanTests.HumanTestID = ?\n"
                 "   AND res_Answers.TaskNumber BETWEEN 8 AND 11\n");
    EXPECT_EQ(Sql::AnswerSum(1, kGuid).sql.Find("BETWEEN"), -1);

    // The LEFT JOIN picks another test of the same participant and region with the bound subject
    // code. ISNULL keeps the written mark alone when there is none. For example, 40 and 19 give
    // 59, and only the total and part C are added.
    const auto language = Sql::LanguageSummary(sqlServer, 29, kGuid);
    EXPECT_STREQ(language.sql.GetString(),
                 "SELECT ISNULL(m.PrimaryMark + m2.PrimaryMark, m.PrimaryMark) AS PrimaryMark,\n"
                 "       m.PrimaryMarkA, m.PrimaryMarkB, ISNULL(m.PrimaryMarkC + m2.PrimaryMarkC, "
                 "m.PrimaryMarkC) AS PrimaryMarkC\n"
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
                 " WHERE ht.HumanTestID = ?");
    EXPECT_EQ(language.params[0].GetInteger(), 29);

    // Reads the sum of parts A and B of one result, bound by GUID only.
    EXPECT_STREQ(Sql::ABSolvedCount(kGuid).sql.GetString(),
                 "SELECT (PrimaryMarkA + PrimaryMarkB) AS ABcount\n"
                 "FROM res_Marks\n"
                 "WHERE res_Marks.HumanTestID = ?");
}

}  // namespace
}  // namespace FinalMarkTest
