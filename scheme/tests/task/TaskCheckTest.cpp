// The answer check of a task against the plug-ins of this build: categories from the highest
// down, exception answers, structured answers, the alphabets and the snapping of the score.
#include <gtest/gtest.h>

#include <vector>

#include "CCategoryArray.h"
#include "CCheckTypeArray.h"
#include "CTask.h"
#include "TaskFixtures.h"

namespace TaskCheckTest {
namespace {

using namespace SCHEME;
using namespace TaskFixtures;

struct CategoryRow {
    long code;
    const char* value;
    const char* exception;
};

/// A task of one check type with the categories given, linked and (unless told) bound.
class TaskCheck : public ::testing::Test {
protected:
    void Build(const CCheckType& checkTypeValues, long taskType,
               const std::vector<CategoryRow>& categories, bool bind = true) {
        _smart_ptr_t<CCheckType> checkType = CCheckType::Create(checkTypeValues);
        if (bind) {
            ASSERT_EQ(checkType->InitFunction(PluginFolder(), nullptr), 1);
        }
        checkTypes.Add(checkType);
        ASSERT_EQ(checkTypes.InitPointers(nullptr), 1);
        task.SetTaskID(500);
        task.SetVariantFK(50);
        task.SetTaskTypeCode(taskType);
        task.SetTaskNumber(1);
        task.SetCheckTypeCode(checkType->GetCheckTypeCode());
        long id = 5000;
        for (const CategoryRow& given : categories)
            task.GetCategories()->Add(
                MakeCategory(id++, 500, given.code, given.value, given.exception));
        CString err;
        ASSERT_EQ(task.InitTask(checkTypes, nullptr, 50, &err), 1) << err.GetString();
    }

    /// The score of `answer`; the check must run to its end.
    long Score(const CString& answer) {
        long score = -1;
        CString err;
        EXPECT_EQ(task.DoCheck(0, answer, score, &err), 1) << err.GetString();
        return score;
    }

    CCheckTypeArray checkTypes;
    CTask task;
};

const char kMatrix[] = "[{\"line\":\"1\",\"answers\":[\"1\",\"2\"]}]";
const char kOtherMatrix[] = "[{\"line\":\"1\",\"answers\":[\"3\"]}]";

TEST_F(TaskCheck, TriesTheCategoriesFromTheHighestDown) {
    Build(MakeCheckType(5, 1, "ProbeB.dll", "CheckAlphabet", "а-я"), 1,
          {{0, "", ""}, {1, "в", ""}, {2, "а#б", ""}});
    // clang-format off
    const struct { const char* answer; long score; } cases[] = {
        {"Б",     2},  // lower-cased before the comparison
        {"а",     2},
        {"В",     1},
        {"Г",     0},
        {"б1!",   2},  // what is not in the alphabet goes
        {"аб",    0},
    };
    // clang-format on
    for (const auto& row : cases)
        EXPECT_EQ(Score(row.answer), row.score) << row.answer;
}

TEST_F(TaskCheck, ExceptionAnswersWinOverEveryKey) {
    Build(MakeCheckType(5, 1, "ProbeB.dll", "CheckAlphabet", "а-я"), 1,
          {{0, "", "Б#x"}, {1, "в", "Б#Д"}, {2, "а#б", ""}});
    // clang-format off
    const struct { const char* answer; long score; } cases[] = {
        {"Б",   0},  // listed by two categories: the first in array order wins
        {"Д",   1},
        {"x",   0},
        {"б",   2},  // compared byte for byte, case included
        {"Бx",  2},  // no exception answer; the alphabet leaves б
    };
    // clang-format on
    for (const auto& row : cases)
        EXPECT_EQ(Score(row.answer), row.score) << row.answer;
}

TEST_F(TaskCheck, AnAnswerEmptiedByTheAlphabetsScoresNothingWithoutThePlugin) {
    // Unbound: reaching the plug-in would fail the check.
    CCheckType checkType = MakeCheckType(5, 1, "ProbeB.dll", "CheckAlphabet", "а-я");
    checkType.SetRemoveAlphabet("ъ");
    Build(checkType, 1, {{0, "", ""}, {1, "а", ""}}, false);
    EXPECT_EQ(Score("123"), 0);
    EXPECT_EQ(Score("ъ1ъ"), 0);
    EXPECT_EQ(Score(""), 0);
}

TEST_F(TaskCheck, AnIncorrectTaskGivesTheHighestCategoryForAnyAnswer) {
    Build(MakeCheckType(5, 1, "ProbeB.dll", "CheckAlphabet", "а-я"), 1,
          {{2, "а", ""}, {0, "", ""}, {1, "б", ""}});
    task.SetIsIncorrect(1);
    for (const char* answer : {"", "а", "я", "123"})
        EXPECT_EQ(Score(answer), 2) << answer;
}

TEST_F(TaskCheck, AnIncorrectTaskWithoutCategoriesScoresNothing) {
    Build(MakeCheckType(5, 1, "ProbeB.dll", "CheckAlphabet", "а-я"), 1, {});
    task.SetIsIncorrect(1);
    EXPECT_EQ(Score("а"), 0);
}

TEST_F(TaskCheck, ASingleCategoryNeverReachesThePlugin) {
    Build(MakeCheckType(5, 1, "ProbeB.dll", "CheckAlphabet", "а-я"), 1, {{0, "а", ""}}, false);
    EXPECT_EQ(Score("а"), 0);
}

TEST_F(TaskCheck, TaskTypeCTriesEmptyValuesOnceWithAnEmptyKey) {
    // CheckDefault matches when the answer read as a number is the category's code.
    Build(MakeCheckType(300, 2, "ProbeC.dll", "CheckDefault"), 2,
          {{0, "", ""}, {1, "", ""}, {2, "", ""}, {3, "", ""}});
    EXPECT_EQ(Score("2"), 2);
    EXPECT_EQ(Score("3"), 3);
    EXPECT_EQ(Score("5"), 0);
    EXPECT_EQ(Score("0"), 0);
}

TEST_F(TaskCheck, APartialScoreThatIsNoCategoryCodeCountsNothing) {
    // CheckPolitomic always matches; key "12" and answer "1" differ in one bit: 2 - 1 = 1.
    Build(MakeCheckType(100, 0, "ProbeA.dll", "CheckPolitomic"), 0, {{0, "", ""}, {2, "12", ""}});
    EXPECT_EQ(Score("1"), 0);
    EXPECT_EQ(Score("3"), 2);
}

TEST_F(TaskCheck, StructuredAnswersOfCheckType408AreComparedWithTheExceptionsByThePlugin) {
    Build(MakeCheckType(408, 2, "ProbeB.dll", "CheckMatrix"), 2,
          {{0, "", ""}, {1, "", kMatrix}, {2, kOtherMatrix, ""}});
    EXPECT_EQ(Score(kMatrix), 1);
    EXPECT_EQ(Score(kOtherMatrix), 2);
    EXPECT_EQ(Score("[{\"line\":\"1\",\"answers\":[\"9\"]}]"), 0);
}

TEST_F(TaskCheck, StructuredAnswersOfOtherCheckTypesSkipTheExceptionsAndStayUnchanged) {
    // The alphabet would strip the JSON; the key of category 2 matches the answer unchanged.
    Build(MakeCheckType(5, 2, "ProbeB.dll", "CheckAlphabet", "а-я"), 2,
          {{0, "", ""}, {1, "", kMatrix}, {2, kMatrix, ""}});
    EXPECT_EQ(Score(kMatrix), 2);
}

TEST_F(TaskCheck, AStructuredNonMatchAgainstTheExceptionsLeavesNoPoints) {
    // With one category nothing resets what the plug-in left from an exception call.
    Build(MakeCheckType(408, 2, "ProbeB.dll", "CheckMatrix"), 2, {{4, "", kOtherMatrix}});
    EXPECT_EQ(Score(kMatrix), 0);
}

TEST_F(TaskCheck, AnUnboundFunctionStopsTheCheck) {
    Build(MakeCheckType(5, 1, "ProbeB.dll", "CheckAlphabet", "а-я"), 1, {{0, "", ""}, {3, "а", ""}},
          false);
    long score = 0;
    CString err = "прежний текст";
    EXPECT_EQ(task.DoCheck(0, "а", score, &err), 0);
    EXPECT_EQ(err, "\nНе проинициализирована функция проверки.");
    EXPECT_EQ(score, 3);
}

TEST(TaskCheckWithoutCheckType, RefusesToRun) {
    CTask task;
    long score = 7;
    CString err;
    EXPECT_EQ(task.DoCheck(0, "а", score, &err), 0);
    EXPECT_EQ(err, "Не проинициализирован тип проверки.");
    EXPECT_EQ(score, 0);
}

}  // namespace
}  // namespace TaskCheckTest
