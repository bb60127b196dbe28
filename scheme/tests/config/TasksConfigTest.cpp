/*
 * Checks CTasksConfig in three forms: its text, in which '#' separates items of
 * "exercise|criterion text"; its exercise and criterion model with walking cursors; and its
 * archive block. FakeSubject supplies the getters the configuration calls on a parent, to test how
 * task type codes and subject IDs are taken from it. Walk shows the cursor protocol.
 * FirstOrDefaultExercise starts the outer walk, FirstOrDefaultCriterion restarts the inner one for
 * each exercise, and each Move call returns 0 past the end. The block tests store through Store
 * and read through Load, checking the bytes left after the block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CArchiveException.h"
#include "CTasksConfig.h"
#include "SubjectPartBytes.h"

namespace TasksConfigTest {
namespace {

using SCHEME::CTasksConfig;
using namespace SubjectPartBytes;

/// Stands in for the subject: what the configuration reads of its owner.
struct FakeSubject {
    long id = 0;
    long amountC = 0;
    long amountD = 0;
    // The ID and the code are both answered with id.
    long GetSubjectID() const { return id; }
    long GetSubjectCode() const { return id; }
    long GetTaskAmountC() const { return amountC; }
    long GetTaskAmountD() const { return amountD; }
};

struct Pair {
    long exercise;
    long criterion;
    std::string display;
};

/// Every (exercise, criterion, criterion text) in walking order, through the cursors.
std::vector<Pair> Walk(CTasksConfig& config) {
    // The criterion cursor is restarted inside every exercise, so a pair is recorded for each
    // criterion of each exercise in walking order.
    std::vector<Pair> pairs;
    for (int e = config.FirstOrDefaultExercise(); e; e = config.MoveNextExercise())
        for (int c = config.FirstOrDefaultCriterion(); c; c = config.MoveNextCriterion())
            pairs.push_back({config.GetCurrentExercise()->Number,
                             config.GetCurrentCriterion()->Number,
                             config.GetCurrentCriterion()->DisplayValue.GetString()});
    return pairs;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(TasksConfigText, BuiltInTextGivesExercisesWithNumberedCriteria) {
    CTasksConfig config;
    // "1|" still makes a criterion, with empty text, so exercise 1 has one criterion and exercises
    // 2 and 3 have three each, seven in all.
    CString text = "1|#2|К1#2|К2#2|К3#3|К1#3|К2#3|К3";
    EXPECT_EQ(config.FromString(text, nullptr), 1);

    ASSERT_EQ(config.ExerciseCount(), 3u);
    EXPECT_EQ(config.TotalCriteriesCount(), 7u);
    // clang-format off
    const struct { long number, taskNumber; size_t criteria; } expected[] = {
        {1, 1, 1}, {2, 2, 3}, {3, 5, 3},
    };
    // clang-format on
    for (const auto& row : expected) {
        // A TaskNumber is one plus the criteria of the exercises before it: 1 for exercise 1, 1+1
        // = 2 for exercise 2, 1+1+3 = 5 for exercise 3.
        const auto& exercise = config.GetExercises().at(row.number);
        EXPECT_EQ(exercise.TaskNumber, row.taskNumber) << row.number;
        // No parent is set, so every exercise gets type code 2, ConfigurationID -1 and the fixed
        // description.
        EXPECT_EQ(exercise.TaskTypeCode, 2);
        EXPECT_EQ(exercise.ConfigurationID, -1);
        EXPECT_STREQ(exercise.Description, "-описание-");
        ASSERT_EQ(exercise.Criteria.size(), row.criteria) << row.number;
        long n = 1;
        for (const auto& [key, criterion] : exercise.Criteria) {
            EXPECT_EQ(key, n);
            EXPECT_EQ(criterion.Number, n++);
            EXPECT_STREQ(criterion.Description, "описание (автоматич.)");
            EXPECT_EQ(criterion.Parent, &exercise);
        }
    }
    EXPECT_STREQ(config.GetExercises().at(1).Criteria.at(1).DisplayValue, "");
    EXPECT_STREQ(config.GetExercises().at(2).Criteria.at(3).DisplayValue, "К3");
    // An exercise's DisplayValue is the number text from its items.
    EXPECT_STREQ(config.GetExercises().at(3).DisplayValue, "3");
}

TEST(TasksConfigText, EmptyItemsAndLeadingBars) {
    // clang-format off
    const struct { const char* text; std::vector<long> exercises; } cases[] = {
        {"##5|a##5|b#",   {5}},
        {"|К1",           {0}},
        {"#",             {}},
        {"",              {}},
        {"7|x|ignored#8", {7, 8}},
    };
    // clang-format on
    for (const auto& c : cases) {
        CTasksConfig config;
        CString text = c.text;
        config.FromString(text);
        std::vector<long> numbers;
        for (const auto& [number, exercise] : config.GetExercises())
            numbers.push_back(number);
        EXPECT_EQ(numbers, c.exercises) << c.text;
    }
    CTasksConfig config;
    CString text = "##5|a##5|b#";
    config.FromString(text);
    EXPECT_EQ(config.GetExercises().at(5).Criteria.size(), 2u);
    EXPECT_STREQ(config.GetExercises().at(5).Criteria.at(2).DisplayValue, "b");
}

TEST(TasksConfigText, TaskTypeFollowsTheSubjectsTaskAmounts) {
    // clang-format off
    const struct { long amountC, amountD; long expected; } cases[] = {
        {0, 3, 3}, {-1, 1, 3}, {2, 3, 2}, {0, 0, 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        FakeSubject subject{1, c.amountC, c.amountD};
        CTasksConfig config;
        config.SetParent(&subject);
        CString text = "1|К1";
        config.FromString(text);
        EXPECT_EQ(config.GetExercises().at(1).TaskTypeCode, c.expected)
            << c.amountC << " " << c.amountD;
    }
    // Without a parent the type code falls back to 2.
    CTasksConfig orphan;
    CString text = "1|К1";
    orphan.FromString(text);
    EXPECT_EQ(orphan.GetExercises().at(1).TaskTypeCode, 2);
}

TEST(TasksConfigText, RecurringExerciseNumberKeepsCountingItsCriteria) {
    CTasksConfig config;
    // Exercise 1 comes back after exercise 2; its "c" becomes criterion 2, and its TaskNumber
    // stays the 1 set when it first appeared.
    CString text = "1|a#2|b#1|c";
    config.FromString(text);
    ASSERT_EQ(config.ExerciseCount(), 2u);
    const auto& first = config.GetExercises().at(1);
    ASSERT_EQ(first.Criteria.size(), 2u);
    EXPECT_STREQ(first.Criteria.at(2).DisplayValue, "c");
    EXPECT_EQ(first.TaskNumber, 1);
}

TEST(TasksConfigText, ToStringFillsTwentySlots) {
    CTasksConfig empty;
    // An empty configuration still writes all twenty slots as "|#".
    EXPECT_EQ(std::string(empty.ToString().GetString()), Repeat("|#", 20));

    CTasksConfig config;
    config.AddExersise("19", "", 2, 19, -1, 4);  // no criteria: its task number is the slot
    config.AddExersise("20", "", 2, 20, -1, 1);
    config.AddCriterion(20, "К1", "", 2, -1, -1);
    config.AddCriterion(20, "К2", "", 3, -1, -1);
    config.AddExersise("A", "", 1, 1, -1, 1);  // parts A and B never appear
    config.AddCriterion(1, "x", "", 5, -1, -1);
    // Slots 2 and 3 come from exercise 20's criterion numbers 2 and 3. Slot 4 is criterion-less
    // exercise 19's task number 4, written "19|". Exercise 20's own task number 1 takes no slot,
    // so slot 1 stays empty.
    EXPECT_EQ(std::string(config.ToString().GetString()), "|#20|К1#20|К2#19|#" + Repeat("|#", 16));
}

TEST(TasksConfigText, ToStringSlotOutOfRangeIsReportedNotThrown) {
    CTasksConfig config;
    config.AddExersise("1", "", 2, 1, -1, 1);
    config.AddCriterion(1, "К1", "", 1, -1, -1);
    config.AddCriterion(1, "К21", "", 21, -1, -1);
    config.AddExersise("2", "", 3, 2, -1, 0);
    CString error = "earlier";
    CString text;
    EXPECT_NO_THROW(text = config.ToString(&error));
    // Criterion 21 and the criterion-less exercise 2 with task number 0 get no slot, so only slot
    // 1 is written.
    EXPECT_EQ(std::string(text.GetString()), "1|К1#" + Repeat("|#", 19));
    // The out-of-range positions are listed in the order met and put ahead of the text the error
    // already held.
    EXPECT_STREQ(error, "Позиции конфигурации заданий вне диапазона 1..20: 21, 0.\nearlier");
}

TEST(TasksConfigModel, AddAndRemove) {
    CTasksConfig config;
    ASSERT_NE(config.AddExersise("5", "d", 2, 5, 10, 3), nullptr);
    // A second exercise numbered 5 is refused with nullptr, and the first one's description stays.
    EXPECT_EQ(config.AddExersise("5", "other", 3, 5, 11, 4), nullptr);
    EXPECT_STREQ(config.GetExercises().at(5).Description, "d");

    auto* criterion = config.AddCriterion(5, "К1", "c", 1, 20, 7);
    ASSERT_NE(criterion, nullptr);
    // Adding criterion 1 again updates the stored one in place: same pointer, new text and
    // ConfigurationID.
    auto* again = config.AddCriterion(5, "К1*", "c2", 1, 21, 8);
    EXPECT_EQ(again, criterion);
    EXPECT_STREQ(again->DisplayValue, "К1*");
    EXPECT_EQ(again->ConfigurationID, 21);
    EXPECT_EQ(config.AddCriterion(6, "К1", "", 1, -1, -1), nullptr);
    // An unknown exercise 6 and the overload given no exercise number both give nullptr here.
    EXPECT_EQ(config.AddCriterion("К1", "", 1, -1, -1), nullptr);

    CTasksConfig::exercise_t replacement;
    replacement.Number = 5;
    replacement.DisplayValue = "new";
    // The exercise overload returns 0 for the taken number 5, yet the stored exercise is replaced
    // and its criteria are gone.
    EXPECT_EQ(config.AddExersise(replacement), 0);
    EXPECT_STREQ(config.GetExercises().at(5).DisplayValue, "new");
    EXPECT_TRUE(config.GetExercises().at(5).Criteria.empty());

    CTasksConfig::criterion_t c;
    c.Number = 2;
    auto& stored = const_cast<CTasksConfig::exercise_t&>(config.GetExercises().at(5));
    // The first add of criterion 2 returns 1 and points Parent at the stored exercise; the
    // duplicate returns 0.
    EXPECT_EQ(config.AddCriterion(stored, c), 1);
    EXPECT_EQ(config.AddCriterion(stored, c), 0);
    EXPECT_EQ(stored.Criteria.at(2).Parent, &stored);

    EXPECT_EQ(config.RemoveCriterion(&stored.Criteria.at(2)), 1);
    EXPECT_EQ(config.RemoveCriterion(nullptr), 0);
    // Removals return 1 only for an item still present, and 0 for nullptr or something already
    // removed.
    EXPECT_EQ(config.RemoveCriterion(5, 2), 0);
    EXPECT_EQ(config.RemoveExercise(&stored), 1);
    EXPECT_EQ(config.RemoveExercise(5), 0);
    EXPECT_EQ(config.RemoveExercise(nullptr), 0);
}

TEST(TasksConfigModel, FindsByTaskTypeInNumberOrder) {
    CTasksConfig config;
    config.AddExersise("1", "", 3, 1, -1, 1);
    config.AddCriterion(1, "D1", "", 1, -1, -1);
    config.AddExersise("2", "", 2, 2, -1, 4);
    config.AddExersise("3", "", 2, 3, -1, 5);
    config.AddCriterion(3, "C1", "", 1, -1, -1);

    // Only exercises with the given type code are searched: D1 under type-3 exercise 1 is passed
    // over, and C1 of exercise 3 is found.
    ASSERT_NE(config.FindCriterion(2, 1), nullptr);
    EXPECT_STREQ(config.FindCriterion(2, 1)->DisplayValue, "C1");
    EXPECT_EQ(config.FindCriterion(2, 2), nullptr);
    // Exercise 3 has type 2 and task number 5, so it is found under (2, 5) but not under (3, 5).
    ASSERT_NE(config.FindExercise(2, 5), nullptr);
    EXPECT_EQ(config.FindExercise(2, 5)->Number, 3);
    EXPECT_EQ(config.FindExercise(3, 5), nullptr);
    // The last exercise is the highest number, and an empty configuration gives nullptr.
    EXPECT_EQ(config.GetLastExercise()->Number, 3);
    EXPECT_EQ(CTasksConfig().GetLastExercise(), nullptr);
}

TEST(TasksConfigModel, CursorsWalkEveryCriterionAndStopAtTheEnd) {
    CTasksConfig empty;
    // On an empty configuration every cursor call returns 0 or nullptr.
    EXPECT_EQ(empty.FirstOrDefaultExercise(), 0);
    EXPECT_EQ(empty.FirstOrDefaultCriterion(), 0);
    EXPECT_EQ(empty.GetCurrentCriterion(), nullptr);
    EXPECT_EQ(empty.MoveNextExercise(), 0);

    CTasksConfig config;
    CString text = "1|#2|К1#2|К2";
    config.FromString(text);
    auto pairs = Walk(config);
    // The empty criterion of "1|" is walked too, so exercise 1 adds one pair and exercise 2 adds
    // two.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[2].exercise, 2);
    EXPECT_EQ(pairs[2].display, "К2");

    config.FirstOrDefaultExercise();
    config.MoveNextExercise();
    ASSERT_EQ(config.FirstOrDefaultCriterion(), 1);
    EXPECT_EQ(config.MoveNextCriterion(), 1);
    // Past its last criterion the cursor keeps returning 0 and the current criterion becomes
    // nullptr; the exercise cursor does the same past the last exercise.
    EXPECT_EQ(config.MoveNextCriterion(), 0);
    EXPECT_EQ(config.MoveNextCriterion(), 0);
    EXPECT_EQ(config.GetCurrentCriterion(), nullptr);
    EXPECT_EQ(config.MoveNextExercise(), 0);
    EXPECT_EQ(config.MoveNextExercise(), 0);
    EXPECT_EQ(config.GetCurrentExercise(), nullptr);
}

TEST(TasksConfigModel, CopyWalksAndEditsItsOwnExercises) {
    CTasksConfig source;
    CString text = "1|К1#1|К2";
    source.FromString(text);
    source.FirstOrDefaultExercise();

    CTasksConfig copy(source);
    ASSERT_NE(copy.GetCurrentExercise(), nullptr);
    // The copy's current exercise points into its own map, so removing a criterion from the copy
    // leaves the source's count at 2.
    EXPECT_NE(copy.GetCurrentExercise(), source.GetCurrentExercise());
    auto* criterion =
        &const_cast<CTasksConfig::exercise_t&>(copy.GetExercises().at(1)).Criteria.at(2);
    EXPECT_EQ(copy.RemoveCriterion(criterion), 1);
    EXPECT_EQ(source.TotalCriteriesCount(), 2u);
    EXPECT_EQ(copy.TotalCriteriesCount(), 1u);

    CTasksConfig assigned;
    assigned = source;
    // After assignment, criteria name the assigned object's exercises as Parent, not the source's.
    EXPECT_EQ(assigned.GetExercises().at(1).Criteria.at(1).Parent, &assigned.GetExercises().at(1));
}

TEST(TasksConfigModel, CloneAndInitPointers) {
    FakeSubject subject{42, 0, 3};
    CTasksConfig source;
    source.SetSubjectID(9);
    source.SetInitiated(1);
    source.AddExersise("1", "d", 2, 1, 100, 1);
    source.AddCriterion(1, "К1", "c", 1, 101, 6);
    source.SetParent(&subject);
    source.FirstOrDefaultExercise();

    CTasksConfig target;
    target.AddExersise("9", "", 2, 9, -1, 1);
    // Clone replaces the target's exercise 9 with the source's exercises and takes the subject ID,
    // the initiated flag and each criterion's ConfigurationID and TaskNumber. The parent is not
    // taken, and the source's current exercise is reset to nullptr.
    target.Clone(&source);
    EXPECT_EQ(target.GetSubjectID(), 9);
    EXPECT_EQ(target.IsInitiated(), 1);
    EXPECT_EQ(target.GetParent(), nullptr);
    ASSERT_EQ(target.ExerciseCount(), 1u);
    EXPECT_EQ(target.GetExercises().at(1).Criteria.at(1).ConfigurationID, 101);
    EXPECT_EQ(target.GetExercises().at(1).Criteria.at(1).TaskNumber, 6);
    EXPECT_EQ(source.GetCurrentExercise(), nullptr);
    // Clone(nullptr) leaves the target as it was.
    target.Clone(nullptr);
    EXPECT_EQ(target.ExerciseCount(), 1u);

    CTasksConfig bare;
    // InitPointers copies the subject's ID and returns 0 for a null subject. Only a configuration
    // that has exercises is marked initiated.
    EXPECT_EQ(bare.InitPointers(&subject), 1);
    EXPECT_EQ(bare.GetSubjectID(), 42);
    EXPECT_EQ(bare.IsInitiated(), 0);  // nothing to link
    EXPECT_EQ(target.InitPointers(static_cast<FakeSubject*>(nullptr)), 0);
    EXPECT_EQ(target.InitPointers(&subject), 1);
    EXPECT_EQ(target.GetSubjectID(), 42);
    EXPECT_EQ(target.IsInitiated(), 1);

    // Clear resets the subject ID to -1 and drops the exercises but keeps the initiated flag.
    target.Clear();
    EXPECT_EQ(target.GetSubjectID(), -1);
    EXPECT_EQ(target.ExerciseCount(), 0u);
    EXPECT_EQ(target.IsInitiated(), 1);
}

TEST(TasksConfigBlock, GoldenBytesAndRoundTrip) {
    CTasksConfig config;
    config.SetSubjectID(7);
    config.SetInitiated(1);
    config.AddExersise("5", "E", 3, 5, 30, 2);
    config.AddCriterion(5, "К1", "C", 1, 31, 9);
    config.GetExercises();
    // ParentID is set by hand to 30 so that it is written into the criterion record.
    const_cast<CTasksConfig::exercise_t&>(config.GetExercises().at(5)).Criteria.at(1).ParentID = 30;
    // Block order: subject ID, exercise count. Each exercise is its ConfigurationID, type code,
    // TaskNumber, number, display and description texts, then the criterion count. Each criterion
    // is its ConfigurationID, ParentID, number and two texts. The initiated flag is not written.
    const std::string expected = I32(7) + I32(1) + I32(30) + I32(3) + I32(2) + I32(5) + Str("5") +
                                 Str("E") + I32(1) + I32(31) + I32(30) + I32(1) +
                                 Str("\xCA"
                                     "1") +
                                 Str("C");
    EXPECT_EQ(Store([&](CArchive& ar) { ar << config; }), expected);

    CTasksConfig read;
    EXPECT_EQ(Load(expected, [&](CArchive& ar) { ar >> read; }), 0u);
    EXPECT_EQ(read.IsInitiated(), 1);
    EXPECT_EQ(read.GetSubjectID(), 7);
    const auto& exercise = read.GetExercises().at(5);
    EXPECT_EQ(exercise.TaskTypeCode, 3);
    EXPECT_EQ(exercise.TaskNumber, 2);
    EXPECT_EQ(exercise.ConfigurationID, 30);
    const auto& criterion = exercise.Criteria.at(1);
    EXPECT_STREQ(criterion.DisplayValue, "К1");
    EXPECT_EQ(criterion.ParentID, 30);
    EXPECT_EQ(criterion.TaskNumber, -1);  // not carried by the block
    EXPECT_EQ(criterion.Parent, &exercise);
}

TEST(TasksConfigBlock, WithoutContentIsOneMinusOne) {
    CTasksConfig idle;
    idle.SetSubjectID(7);
    idle.AddExersise("1", "", 2, 1, -1, 1);
    // A configuration that is not initiated writes only -1, whatever exercises it holds.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << idle; }), I32(-1));

    CTasksConfig target;
    target.SetSubjectID(3);
    target.AddExersise("4", "", 2, 4, -1, 1);
    // Reading -1 takes its 4 bytes and leaves the target's ID, exercises and uninitiated flag as
    // they were.
    EXPECT_EQ(Load(I32(-1) + "tail", [&](CArchive& ar) { ar >> target; }), 4u);
    EXPECT_EQ(target.GetSubjectID(), 3);
    EXPECT_EQ(target.ExerciseCount(), 1u);
    EXPECT_EQ(target.IsInitiated(), 0);

    CTasksConfig empty;
    // A real subject ID with count 0 still marks the reader initiated.
    Load(I32(7) + I32(0), [&](CArchive& ar) { ar >> empty; });
    EXPECT_EQ(empty.IsInitiated(), 1);
    EXPECT_EQ(empty.GetSubjectID(), 7);
    EXPECT_EQ(empty.ExerciseCount(), 0u);
}

// An initiated configuration that lost its subject ID (Clear keeps the flag) used to write its
// exercises after a -1, which the reader takes as the end of the block.
TEST(TasksConfigBlock, InitiatedWithoutSubjectIdReadsBackWhole) {
    CTasksConfig config;
    CString text = "1|К1";
    config.FromString(text);
    config.SetInitiated(1);
    ASSERT_EQ(config.GetSubjectID(), -1);
    const std::string bytes = Store([&](CArchive& ar) {
        ar << config;
        ar << long(12345);
    });
    // The exercise from "1|К1" is not written at all: the configuration is the single -1, and the
    // next value follows it.
    EXPECT_EQ(bytes, I32(-1) + I32(12345));
    long next = 0;
    CTasksConfig read;
    Load(bytes, [&](CArchive& ar) {
        ar >> read;
        ar >> next;
    });
    EXPECT_EQ(next, 12345);
}

TEST(TasksConfigBlock, DamagedCountsAreRefusedBeforeReading) {
    // clang-format off
    const std::string cases[] = {
        I32(7) + I32(0x7FFFFFFF),
        I32(7) + I32(-2),
        I32(7) + I32(1) + Repeat(I32(0), 4) + Str("") + Str("") + I32(1000000),
        I32(7) + I32(1) + Repeat(I32(0), 4) + Str("x"),
    };
    // clang-format on
    for (const auto& bytes : cases) {
        CTasksConfig config;
        try {
            Load(bytes, [&](CArchive& ar) { ar >> config; });
            ADD_FAILURE() << "damaged block was read";
        } catch (CArchiveException* e) {
            // Each damaged block throws CArchiveException, with badIndex or endOfFile, and the
            // configuration is left with no exercises.
            EXPECT_TRUE(e->m_cause == CArchiveException::badIndex ||
                        e->m_cause == CArchiveException::endOfFile);
            e->Delete();
        }
        EXPECT_EQ(config.ExerciseCount(), 0u);
    }
}

TEST(TasksConfigBlock, SkipLoadConsumesOneBlock) {
    CTasksConfig config;
    CString text = "1|К1#2|К2";
    config.FromString(text);
    config.SetSubjectID(4);
    config.SetInitiated(1);
    const std::string bytes = Store([&](CArchive& ar) { ar << config; }) + "rest";
    long storage[16] = {};
    EXPECT_EQ(Load(bytes,
                   [&](CArchive& ar) {
                       // SkipLoad moves past one whole block, exercises and criteria included,
                       // leaving the 4 bytes of "rest".
                       CTasksConfig::SkipLoad(ar,
                                              reinterpret_cast<SCHEME::configuration_t&>(storage));
                   }),
              4u);
}

}  // namespace
}  // namespace TasksConfigTest
