// The rules of the subjects that read the result tables, on result rows of this test only.
#include <gtest/gtest.h>

#include <vector>

#include "CGuid.h"
#include "SchemeDbTest.h"
#include "scaler_t.h"

namespace FinalMarkDbTest {
namespace {

// The default region of every row written here. The language test writes kRegion + 1 to show that
// rows of another region are not joined.
const long kRegion = 77;

// Every result GUID this fixture creates is recorded in m_tests, so Cleanup removes exactly those
// rows through the connection and Exec that SchemeDbTest provides.
class FinalMarkDbTest : public SchemeDbTest {
protected:
    // Answers and marks are deleted before the res_HumanTests row they refer to. Only GUIDs
    // created by this fixture are touched.
    void Cleanup() override {
        for (const CGuid& test : m_tests) {
            const CString id = test.AsText();
            Exec("DELETE FROM res_Answers WHERE HumanTestFK = ?", {id});
            Exec("DELETE FROM res_Marks WHERE HumanTestID = ?", {id});
            Exec("DELETE FROM res_HumanTests WHERE HumanTestID = ?", {id});
        }
    }

    /// A result of the participant with its primary marks (total, A, B, C).
    CGuid AddResult(const CGuid& participant, long subject, long primaryMark,
                    long region = kRegion) {
        // The GUID is recorded before any insert, so Cleanup still deletes whatever rows were
        // written if a later step fails.
        CGuid test = CGuid::New();
        m_tests.push_back(test);
        Exec(
            "INSERT INTO res_HumanTests (HumanTestID, REGION, ParticipantFK, SubjectCode) "
            "VALUES (?, ?, ?, ?)",
            {test.AsText(), region, participant.AsText(), subject});
        // Part marks A, B and C are always 1, 2 and 3, so only the total primary mark differs
        // between results.
        Exec(
            "INSERT INTO res_Marks (HumanTestID, REGION, PrimaryMark, PrimaryMarkA, PrimaryMarkB, "
            "PrimaryMarkC) VALUES (?, ?, ?, ?, ?, ?)",
            {test.AsText(), region, primaryMark, 1L, 2L, 3L});
        return test;
    }

    // Writes one res_Answers row. The answer and category values go in as text, which lets a test
    // store a value that is not a number.
    void AddAnswer(const CGuid& test, long taskType, long taskNumber, const char* answerValue,
                   const char* categoryValue, long region = kRegion) {
        Exec(
            "INSERT INTO res_Answers (HumanTestFK, REGION, TaskTypeCode, TaskNumber, AnswerValue, "
            "CategoryValue) VALUES (?, ?, ?, ?, ?, ?)",
            {test.AsText(), region, taskType, taskNumber, answerValue, categoryValue});
    }

    /// Category values of one task type, one per listed task number.
    void AddCategories(const CGuid& test, long taskType, const std::vector<long>& numbers,
                       const char* value = "1") {
        // Each listed task number gets one row with an empty answer and the given category value,
        // which is "1" unless another is passed.
        for (long number : numbers)
            AddAnswer(test, taskType, number, "", value);
    }

    // Holds the return value of get_mark5, the mark it wrote, and the error text after the run.
    struct Outcome {
        int result;
        long mark;
        CString error;
    };
    // A new scaler_t is built for every call against this fixture's connection. The mark starts at
    // -1, so any other value was written by get_mark5.
    Outcome Mark(const CGuid& test, long primaryMark, long subject) {
        scaler_t scaler(&db, test, primaryMark, subject);
        Outcome outcome{0, -1, CString()};
        outcome.result = scaler.get_mark5(outcome.mark);
        outcome.error = scaler.get_error_message();
        return outcome;
    }

    // The GUIDs of results written during the current test, read by Cleanup.
    std::vector<CGuid> m_tests;
};

// Primary marks of 30 and above make subject 1 read the type-2 answers of tasks 8 to 11. For
// example, at 30 the sum 1+1+1+1=4 gives mark 4 and the sum 3 gives mark 3. At 40 the sum 6 gives
// 5 and the sum 5 gives 4.
TEST_F(FinalMarkDbTest, SubjectOneWeighsTheAnswersOfTasksEightToEleven) {
    struct Case {
        long primaryMark;
        const char* answers[4];  // tasks 8 to 11
        long mark;
    };
    // clang-format off
    const Case cases[] = {
        {30, {"1", "1", "1", "1"}, 4},
        {30, {"1", "1", "1", "0"}, 3},
        {36, {"2", "2", "0", "0"}, 4},
        {40, {"2", "2", "2", "0"}, 5},
        {40, {"2", "2", "1", "0"}, 4},
        {99, {"5", "1", "0", "0"}, 5},
    };
    // clang-format on
    const CGuid participant = CGuid::New();
    // Every case writes a new result for the same participant, so no case reads the answers of
    // another.
    for (const Case& c : cases) {
        const CGuid test = AddResult(participant, 1, c.primaryMark);
        for (int i = 0; i < 4; ++i)
            AddAnswer(test, 2, 8 + i, c.answers[i], "0");
        // This answer of 9 would push every sum above the bands tested, so the expected marks show
        // that task 12 is left out.
        AddAnswer(test, 2, 12, "9", "0");  // outside tasks 8 to 11
        const Outcome outcome = Mark(test, c.primaryMark, 1);
        EXPECT_EQ(outcome.result, 1) << outcome.error.GetString();
        EXPECT_EQ(outcome.mark, c.mark) << c.primaryMark;
    }
}

// Primary mark 30 makes subject 1 read answers, and this result has none: get_mark5 returns 0,
// writes mark 2, and reports the message checked here.
TEST_F(FinalMarkDbTest, SubjectOneWithoutAnswersFailsAndKeepsTheMark) {
    const CGuid test = AddResult(CGuid::New(), 1, 30);
    const Outcome outcome = Mark(test, 30, 1);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.mark, 2);
    EXPECT_NE(outcome.error.Find("Нет баллов для данного теста!"), -1);
}

// Every case fills all 26 category rows, 11 algebra, 8 geometry and 7 third part, each with the
// value of its part. With all parts at "1", primary marks 7, 8, 16, 23 and 39 give 2, 3, 4, 5 and
// 1. With any one part at "0", primary 30 gives 2.
TEST_F(FinalMarkDbTest, SubjectTwoNeedsTheMinimumOfEveryPart) {
    const CGuid participant = CGuid::New();
    struct Case {
        const char* algebra;   // value of each algebra category
        const char* geometry;  // of each geometry category
        const char* third;     // of each category of the third part
        long primaryMark;
        long mark;
    };
    // Algebra has 11 tasks, geometry 8, the third part 7: "0" everywhere sums to 0.
    // clang-format off
    const Case cases[] = {
        {"1", "1", "1", 8, 3},
        {"1", "1", "1", 15, 3},
        {"1", "1", "1", 16, 4},
        {"1", "1", "1", 23, 5},
        {"1", "1", "1", 39, 1},
        {"1", "1", "1", 7, 2},
        {"0", "1", "1", 30, 2},
        {"1", "0", "1", 30, 2},
        {"1", "1", "0", 30, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Algebra spans three task types (type 0 numbers 1-3, type 1 numbers 1-5, type 2 numbers
        // 1-3). Geometry and the third part take the other numbers of types 1 and 2, and of types
        // 0 and 1.
        const CGuid test = AddResult(participant, 2, c.primaryMark);
        AddCategories(test, 0, {1, 2, 3}, c.algebra);
        AddCategories(test, 1, {1, 2, 3, 4, 5}, c.algebra);
        AddCategories(test, 2, {1, 2, 3}, c.algebra);
        AddCategories(test, 1, {6, 7, 8, 9, 10}, c.geometry);
        AddCategories(test, 2, {4, 5, 6}, c.geometry);
        AddCategories(test, 0, {4}, c.third);
        AddCategories(test, 1, {11, 12, 13, 14, 15, 16}, c.third);
        const Outcome outcome = Mark(test, c.primaryMark, 2);
        EXPECT_EQ(outcome.result, 1) << outcome.error.GetString();
        EXPECT_EQ(outcome.mark, c.mark) << c.algebra << c.geometry << c.third << c.primaryMark;
    }
}

// The categories sum to 2 for algebra (type 0 tasks 1 and 2), 5 for geometry and 3 for the third
// part. With primary 30 the result is mark 2 with success, not an error.
TEST_F(FinalMarkDbTest, SubjectTwoAlgebraOfTwoGivesTwo) {
    // Tasks no one answered read as 0, not as missing.
    const CGuid test = AddResult(CGuid::New(), 2, 30);
    AddCategories(test, 0, {1, 2});
    AddCategories(test, 1, {6, 7, 8, 9, 10});
    AddCategories(test, 0, {4});
    AddCategories(test, 1, {11, 12});
    const Outcome outcome = Mark(test, 30, 2);
    EXPECT_EQ(outcome.result, 1) << outcome.error.GetString();
    EXPECT_EQ(outcome.mark, 2);
}

// A category value of "x" cannot be summed as a number, so the run returns 0, writes mark 2 and
// leaves a non-empty error.
TEST_F(FinalMarkDbTest, UnreadableResultDataFailsInsteadOfMakingUpAMark) {
    // A category that is no number cannot be summed: subject 2 fails and keeps its mark.
    const CGuid math = AddResult(CGuid::New(), 2, 30);
    AddCategories(math, 0, {1}, "x");
    Outcome outcome = Mark(math, 30, 2);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.mark, 2);
    EXPECT_FALSE(outcome.error.IsEmpty());

    // Subject 4 in its upper bands without answers of type 2.
    const CGuid physics = AddResult(CGuid::New(), 4, 30);
    // Subject 4 at primary 30 reads type-2 answers (the band test decides it without results only
    // up to 26). With no answers the run fails with the same message as subject 1.
    outcome = Mark(physics, 30, 4);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.mark, 2);
    EXPECT_NE(outcome.error.Find("Нет баллов для данного теста!"), -1);

    // A language result without marks.
    outcome = Mark(CGuid::New(), 60, 9);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.mark, 2);
    EXPECT_NE(outcome.error.Find("Нет баллов для данного теста!"), -1);
}

// Answers 3 and 2 of tasks 1 and 20 both count, whatever their number, summing to 5 and giving
// mark 5 at primary 30. At primary 27 a single answer of 4 gives mark 4.
TEST_F(FinalMarkDbTest, SubjectFourCountsAllAnswersOfTypeTwo) {
    const CGuid participant = CGuid::New();
    const CGuid five = AddResult(participant, 4, 30);
    AddAnswer(five, 2, 1, "3", "0");
    AddAnswer(five, 2, 20, "2", "0");
    EXPECT_EQ(Mark(five, 30, 4).mark, 5);
    const CGuid four = AddResult(participant, 4, 27);
    AddAnswer(four, 2, 1, "4", "0");
    const Outcome outcome = Mark(four, 27, 4);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.mark, 4);
}

// Mark passes primary 0 because the language rule reads the total from res_Marks. Written 40 plus
// an oral 19 under subject 29 gives 59.
TEST_F(FinalMarkDbTest, LanguageAddsTheOralPartOfTheSameRegion) {
    const CGuid participant = CGuid::New();
    const CGuid written = AddResult(participant, 9, 40);
    // Written 40 alone is mark 3; with the oral 19 it is 59, mark 5.
    EXPECT_EQ(Mark(written, 0, 9).mark, 3);
    // This oral result is of another region, so the mark stays at 3.
    AddResult(participant, 29, 19, kRegion + 1);
    EXPECT_EQ(Mark(written, 0, 9).mark, 3);
    // The same participant and region, so 40 + 19 = 59 gives mark 5.
    AddResult(participant, 29, 19);
    const Outcome outcome = Mark(written, 0, 9);
    EXPECT_EQ(outcome.result, 1) << outcome.error.GetString();
    EXPECT_EQ(outcome.mark, 5);
}

}  // namespace
}  // namespace FinalMarkDbTest
