// The administration edits of a subject's tasks on the variants in memory (no connection): task
// anchors and flags, check settings with their category counts, their copies between variants,
// task amounts with the renumbering of main numbers, and variant ranges.
#include <gtest/gtest.h>

#include "AdminFixtures.h"
#include "CDatabase.h"
#include "admin/TaskEdits.h"

namespace TaskEditsTest {
namespace {

using namespace SCHEME;
using namespace AdminFixtures;
namespace Edits = QorDat::Internal::TaskEdits;
using QorDat::Internal::SubjectFacts;

// The subject text the edits put into their messages, as in "Вариант №008 не существует в предмете
// '07 - История'".
const CString kSubjectText = "07 - История";

// Variants 1 to 3 have three A tasks and two B tasks. Variant 4 has only two A tasks, so copies
// between variants of different amounts can be tested.
class TaskEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        variants.Add(MakeVariant(ids, 70, 1, {3, 2, 0, 0}));
        variants.Add(MakeVariant(ids, 70, 2, {3, 2, 0, 0}));
        variants.Add(MakeVariant(ids, 70, 3, {3, 2, 0, 0}));
        variants.Add(MakeVariant(ids, 70, 4, {2, 2, 0, 0}));
        // Resetting the static key counters makes new keys predictable. The first new task is
        // 5001, the first new variant 7001, and new categories get IDs above 6000.
        CTaskArray::LastTaskID = 5000;
        CCategoryArray::LastCategoryID = 6000;
        CVariantArray::LastVariantID = 7000;
        // taskAmounts stays at its default, which the checks below read as 0 for type A.
        subject.subjectID = 70;
        subject.testTypeFK = 6;
        subject.text = kSubjectText;
    }

    _smart_ptr_t<CTask> Task(long code, long type, long number) {
        return TaskOf(variants, code, type, number);
    }

    Ids ids{100};
    CVariantArray variants;
    SubjectFacts subject;
    // Never opened; the edits are expected to work on the variants in memory alone.
    CDatabase closed;
    CString error;
};

// ChangeTaskAnchor takes a type, a variant code, a task number and an anchor. Below, variant 1's
// task A2 holds 5, its task B1 holds 6 and variant 2's task A1 holds 7. Only A2 of the same
// variant and type makes anchor 5 a conflict. Type 4, variant 9 and task A4 (variant 1 has three)
// are out of range.
TEST_F(TaskEditsTest, AnchorConflictsOnlyWithinOneVariantAndType) {
    Task(1, 0, 2)->SetAnchorNumber(5);
    Task(1, 1, 1)->SetAnchorNumber(6);
    Task(2, 0, 1)->SetAnchorNumber(7);
    struct Case {
        long type, variant, number, anchor;
        int ok;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {0, 1, 1, 0, 1, ""},                                   // 0 is never compared
        {0, 1, 2, 5, 1, ""},                                   // the task's own anchor
        {0, 1, 1, 6, 1, ""},                                   // held by a task of type B
        {0, 1, 3, 7, 1, ""},                                   // held in another variant
        {0, 1, 1, 5, 0, "Такой номер якорного задания уже существует."},
        {4, 1, 1, 1, 0, "Некорректный код типа задания."},
        {0, 9, 1, 1, 0, "Некорректный номер варианта."},
        {0, 1, 4, 1, 0, "Некорректный номер задания."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << "/" << c.variant << "/" << c.number << "/" << c.anchor);
        // For a refused case, records the anchor of variant 1's task A1 so it can be checked
        // afterwards.
        const long before = c.ok ? 0 : (Task(1, 0, 1) ? Task(1, 0, 1)->GetAnchorNumber() : 0);
        // Preset so that a refusal must replace this text with its own message.
        error = "старый";
        EXPECT_EQ(Edits::ChangeTaskAnchor(variants, c.type, c.variant, c.number, c.anchor, closed,
                                          &error),
                  c.ok);
        if (c.ok) {
            EXPECT_EQ(Task(c.variant, c.type, c.number)->GetAnchorNumber(), c.anchor);
            // Puts the changed anchor back, 5 for A2 and 0 otherwise, so later cases see the same
            // anchors.
            Task(c.variant, c.type, c.number)->SetAnchorNumber(c.number == 2 ? 5 : 0);
        } else {
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(Task(1, 0, 1)->GetAnchorNumber(), before);
        }
    }
}

TEST_F(TaskEditsTest, IncorrectFlagIsStoredAsPassed) {
    // Flag 3 is kept as it is, not reduced to 0 or 1. Variant 2 has two B tasks, so number 3 is
    // refused.
    ASSERT_TRUE(Edits::ChangeTaskIncorrect(variants, 1, 2, 2, 3, closed, &error)) << error;
    EXPECT_EQ(Task(2, 1, 2)->GetIsIncorrect(), 3);
    EXPECT_FALSE(Edits::ChangeTaskIncorrect(variants, 1, 2, 3, 1, closed, &error));
    EXPECT_EQ(error, "Некорректный номер задания.");
}

// After the subject text, ChangeTaskParams takes the type, the variant codes, the task numbers,
// the check type, the number param, the string param and the category count.
TEST_F(TaskEditsTest, ParamsChangeCategoriesToTheWantedCount) {
    // Tasks 1 and 3 of type A in variants 1 and 2 get three categories; 9 names no task.
    ASSERT_TRUE(Edits::ChangeTaskParams(variants, kSubjectText, 0, {1, 2}, {1, 3, 9}, 12, 5, "а'б",
                                        3, closed, &error))
        << error;
    // Each named task goes from categories 0 and 1 to 0, 1 and 2. The new code 2 gets a fresh ID
    // above 6000, the task's own ID as TaskFK and an empty value.
    for (long code : {1, 2}) {
        for (long number : {1, 3}) {
            const auto task = Task(code, 0, number);
            EXPECT_EQ(CategoryCodes(*task), (std::vector<long>{0, 1, 2}));
            EXPECT_EQ(task->GetCheckTypeCode(), 12);
            EXPECT_EQ(task->GetNumberParam(), 5);
            EXPECT_EQ(task->GetStringParam(), "а'б");
            const auto added = task->GetCategories()->GetByCode(2);
            EXPECT_GT(added->GetCategoryID(), 6000);
            EXPECT_EQ(added->GetTaskFK(), task->GetTaskID());
            EXPECT_EQ(added->GetCategoryValue(), "");
        }
        // Task A2 was not named and variant 3 below was not listed, so both keep two categories
        // and check type 0.
        EXPECT_EQ(CategoryCodes(*Task(code, 0, 2)), (std::vector<long>{0, 1}));
        EXPECT_EQ(Task(code, 0, 2)->GetCheckTypeCode(), 0);
    }
    EXPECT_EQ(CategoryCodes(*Task(3, 0, 1)), (std::vector<long>{0, 1}));

    // Fewer: the higher codes go. Equal: no category changes.
    ASSERT_TRUE(Edits::ChangeTaskParams(variants, kSubjectText, 0, {1}, {1, 2}, 12, 5, "", 1,
                                        closed, &error));
    // Variant 1's task A1 (three categories) and task A2 (two) both go down to one: codes 1 and 2
    // go and code 0 stays.
    EXPECT_EQ(CategoryCodes(*Task(1, 0, 1)), (std::vector<long>{0}));
    EXPECT_EQ(CategoryCodes(*Task(1, 0, 2)), (std::vector<long>{0}));
    // Keeps the remaining category's ID to show that an equal count leaves the same category in
    // place while the check type still changes to 13.
    const long kept = Task(1, 0, 1)->GetCategories()->GetByCode(0)->GetCategoryID();
    ASSERT_TRUE(
        Edits::ChangeTaskParams(variants, kSubjectText, 0, {1}, {1}, 13, 5, "", 1, closed, &error));
    EXPECT_EQ(Task(1, 0, 1)->GetCategories()->GetByCode(0)->GetCategoryID(), kept);
    EXPECT_EQ(Task(1, 0, 1)->GetCheckTypeCode(), 13);
}

TEST_F(TaskEditsTest, RepeatedCodesAndNumbersActOnce) {
    ASSERT_TRUE(Edits::ChangeTaskParams(variants, kSubjectText, 0, {1, 1}, {2, 2}, 12, 5, "", 4,
                                        closed, &error));
    // Variant 1 and task 2 are each named twice, yet the task gets exactly four categories, codes
    // 0 to 3.
    EXPECT_EQ(CategoryCodes(*Task(1, 0, 2)), (std::vector<long>{0, 1, 2, 3}));
    // Distinct keeps the first occurrence of each value in its first order: {3, 1, 3, 2, 1} gives
    // {3, 1, 2}.
    EXPECT_EQ(Edits::Distinct({3, 1, 3, 2, 1}), (std::vector<long>{3, 1, 2}));
}

TEST_F(TaskEditsTest, AVariantMissingAnywhereInTheListChangesNothing) {
    struct Case {
        const char* name;
        std::function<int()> edit;
    };
    // Each list has known codes around the missing 8. Every call must refuse with 008 in the
    // message before changing any variant, including those listed ahead of 8.
    const std::vector<Case> cases = {
        {"params",
         [&] {
             return Edits::ChangeTaskParams(variants, kSubjectText, 0, {1, 8, 2}, {1}, 12, 5, "", 5,
                                            closed, &error);
         }},
        {"apply params",
         [&] {
             return Edits::ApplyTaskParams(variants, kSubjectText, 0, {2, 8}, 1, closed, &error);
         }},
        {"apply anchors",
         [&] {
             return Edits::ApplyTaskAnchor(variants, kSubjectText, 0, {2, 8}, 1, closed, &error);
         }},
        {"amount",
         [&] {
             return Edits::ChangeTaskAmount(variants, subject, 0, {1, 8}, 1, 5, closed, &error);
         }},
    };
    // Gives variant 1's task A1 an anchor and a check type, so an apply that had reached variant 2
    // before failing on 8 would show on variant 2's A1.
    Task(1, 0, 1)->SetAnchorNumber(3);
    Task(1, 0, 1)->SetCheckTypeCode(44);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edit(), 0);
        EXPECT_EQ(error, "Вариант №008 не существует в предмете '07 - История'");
        EXPECT_EQ(CategoryCodes(*Task(1, 0, 1)), (std::vector<long>{0, 1}));
        EXPECT_EQ(Task(2, 0, 1)->GetAnchorNumber(), 0);
        EXPECT_EQ(Task(2, 0, 1)->GetCheckTypeCode(), 0);
        // In the amount case variant 1 keeps three A tasks, and the subject's amount stays 0
        // although its flag is 1.
        EXPECT_EQ(variants.GetByCode(1)->GetTaskAmountA(), 3);
        EXPECT_EQ(subject.taskAmounts[0], 0);
    }
}

TEST_F(TaskEditsTest, CopiesSkipTheSourceAndVariantsOfAnotherAmount) {
    const auto source = Task(1, 0, 2);
    source->SetAnchorNumber(4);
    source->SetCheckTypeCode(17);
    source->SetNumberParam(9);
    source->SetStringParam("ключ");
    // Adds a third category (ID 900, code 2, value "x") to the source task.
    source->GetCategories()->Add(TaskFixtures::MakeCategory(900, source->GetTaskID(), 2, "x"));

    // Variant 4 has two tasks of type A, the source three: left out, as is the source itself.
    ASSERT_TRUE(Edits::ApplyTaskAnchor(variants, kSubjectText, 0, {1, 2, 4}, 1, closed, &error));
    // The last argument makes variant 1 the source.
    ASSERT_TRUE(Edits::ApplyTaskParams(variants, kSubjectText, 0, {1, 2, 4}, 1, closed, &error));
    const auto target = Task(2, 0, 2);
    EXPECT_EQ(target->GetAnchorNumber(), 4);
    EXPECT_EQ(target->GetCheckTypeCode(), 17);
    EXPECT_EQ(target->GetNumberParam(), 9);
    EXPECT_EQ(target->GetStringParam(), "ключ");
    EXPECT_EQ(CategoryCodes(*target), (std::vector<long>{0, 1, 2}));
    // The category count is copied but not the value, so the target's code 2 is empty.
    EXPECT_EQ(target->GetCategories()->GetByCode(2)->GetCategoryValue(), "");
    EXPECT_EQ(Task(4, 0, 2)->GetAnchorNumber(), 0);
    EXPECT_EQ(Task(4, 0, 2)->GetCheckTypeCode(), 0);
    // Variant 3 was not listed, so it keeps check type 0.
    EXPECT_EQ(Task(3, 0, 2)->GetCheckTypeCode(), 0);
    EXPECT_EQ(CategoryCodes(*source), (std::vector<long>{0, 1, 2}));

    // Only such variants, or none: success without a change.
    ASSERT_TRUE(Edits::ApplyTaskParams(variants, kSubjectText, 0, {1, 4}, 1, closed, &error));
    ASSERT_TRUE(Edits::ApplyTaskAnchor(variants, kSubjectText, 0, {}, 1, closed, &error));
    EXPECT_FALSE(Edits::ApplyTaskAnchor(variants, kSubjectText, 0, {2}, 6, closed, &error));
    EXPECT_EQ(error, "Вариант №006 не существует в предмете '07 - История'");
}

TEST_F(TaskEditsTest, ParamsFromAnotherSubjectsFirstVariant) {
    CVariantArray other;
    Ids otherIds{3000};
    // Another subject's variant 11, with keys from 3000 and check type 101 set on its task B1.
    other.Add(MakeVariant(otherIds, 71, 11, {3, 2, 0, 0}, 4));
    other.Get(0)->GetTasks()->GetByNumber(1, 1)->SetCheckTypeCode(101);
    // The arguments are this subject's text, type 1, target variant 3, the source array and its
    // text. Params come from the source array's first variant for type B only, so variant 3's A
    // tasks keep two categories.
    ASSERT_TRUE(
        Edits::ApplyTaskParamsFrom(variants, kSubjectText, 1, 3, other, "08 - Физика", &error))
        << error;
    EXPECT_EQ(Task(3, 1, 1)->GetCheckTypeCode(), 101);
    EXPECT_EQ(CategoryCodes(*Task(3, 1, 2)), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(CategoryCodes(*Task(3, 0, 1)), (std::vector<long>{0, 1}));

    // The subject's own first variant onto itself changes nothing.
    const auto first = Task(1, 0, 1);
    // Here the source and the target are the same variant 1.
    ASSERT_TRUE(
        Edits::ApplyTaskParamsFrom(variants, kSubjectText, 0, 1, variants, kSubjectText, &error));
    EXPECT_EQ(CategoryCodes(*first), (std::vector<long>{0, 1}));

    CVariantArray empty;
    // An empty source array is refused with the source subject's text in the message. A missing
    // target variant is reported with this subject's text instead.
    EXPECT_FALSE(
        Edits::ApplyTaskParamsFrom(variants, kSubjectText, 0, 1, empty, "08 - Физика", &error));
    EXPECT_EQ(error, "Отсутствует перечень вариантов для предмета (08 - Физика)!");
    EXPECT_FALSE(Edits::ApplyTaskParamsFrom(variants, kSubjectText, 0, 9, other, "", &error));
    EXPECT_EQ(error, "Вариант №009 не существует в предмете '07 - История'");
}

TEST_F(TaskEditsTest, ShrinkDeletesTheHighestTasksAndClosesTheMainNumbers) {
    // Variant 5 has A tasks at main numbers 1 to 5 and B tasks at 6 to 8.
    variants.Add(MakeVariant(ids, 70, 5, {5, 3, 0, 0}));
    // With the flag at 1 the subject's type-A amount follows to 3. Dropping A4 and A5 lowers each
    // B main number by two: 6, 7, 8 become 4, 5, 6.
    ASSERT_TRUE(Edits::ChangeTaskAmount(variants, subject, 0, {5}, 1, 3, closed, &error)) << error;
    using Shape3 = std::vector<std::array<long, 3>>;
    EXPECT_EQ(Shape(*variants.GetByCode(5)),
              (Shape3{{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {1, 1, 4}, {1, 2, 5}, {1, 3, 6}}));
    EXPECT_EQ(variants.GetByCode(5)->GetTaskAmountA(), 3);
    EXPECT_EQ(subject.taskAmounts[0], 3);
}

TEST_F(TaskEditsTest, ShrinkInTheMiddleLowersEachGapByItsCount) {
    // B tasks between two A tasks: A1 B1 A2 B2 A3 (main 1 to 5); A keeps one task.
    variants.Add(MakeVariant(ids, 70, 5, {3, 2, 0, 0}));
    const auto variant = variants.GetByCode(5);
    for (const auto& task : *variant->GetTasks()) {
        // Indexed as mains[type][number-1]: A1, A2 and A3 at 1, 3 and 5, and B1 and B2 at 2 and 4.
        // The 0 slot stands for a B3 the variant does not have.
        static const long mains[2][3] = {{1, 3, 5}, {2, 4, 0}};
        task->SetMainNumber(mains[task->GetTaskTypeCode()][task->GetTaskNumber() - 1]);
    }
    // Keeping only A1 deletes main numbers 3 and 5. B1 at 2 has no deleted number below it and
    // stays at 2. B2 at 4 has one (3) below it and becomes 3.
    ASSERT_TRUE(Edits::ChangeTaskAmount(variants, subject, 0, {5}, 0, 1, closed, &error));
    using Shape3 = std::vector<std::array<long, 3>>;
    EXPECT_EQ(Shape(*variant), (Shape3{{0, 1, 1}, {1, 1, 2}, {1, 2, 3}}));
    EXPECT_EQ(subject.taskAmounts[0], 0);
}

TEST_F(TaskEditsTest, GrowthAddsDefaultTasksAfterTheLastOne) {
    // Variant 1 (A1 to A3 at 1 to 3, B tasks at 4 and 5) grows to five A tasks. A4 and A5 take 6
    // and 7, after the last main number, rather than joining the A block.
    ASSERT_TRUE(Edits::ChangeTaskAmount(variants, subject, 0, {1}, 0, 5, closed, &error));
    using Shape3 = std::vector<std::array<long, 3>>;
    EXPECT_EQ(
        Shape(*variants.GetByCode(1)),
        (Shape3{{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 4, 6}, {0, 5, 7}, {1, 1, 4}, {1, 2, 5}}));
    const auto added = Task(1, 0, 4);
    // The first key after LastTaskID 5000. The author ID starts out as the task's own ID.
    EXPECT_EQ(added->GetTaskID(), 5001);
    EXPECT_EQ(added->GetAuthorTaskID(), 5001);
    EXPECT_EQ(added->GetVariantFK(), variants.GetByCode(1)->GetVariantID());
    EXPECT_EQ(added->GetCheckTypeCode(), 0);
    EXPECT_EQ(added->GetNumberParam(), 4);
    EXPECT_EQ(CategoryCodes(*added), (std::vector<long>{0, 1}));
    EXPECT_EQ(added->GetCategories()->GetByCode(1)->GetTaskFK(), 5001);

    // Defaults of every type; 0 removes a type; 100 is the most.
    struct Case {
        long type, amount, checkType, numberParam;
    };
    // Variant 2 grows type B to three tasks and gets one C task and one D task. Each type has its
    // own default check type and number param: 100/0, 200/1 and 300/1, against 0/4 for type A
    // above.
    for (const Case& c : {Case{1, 3, 100, 0}, Case{2, 1, 200, 1}, Case{3, 1, 300, 1}}) {
        ASSERT_TRUE(
            Edits::ChangeTaskAmount(variants, subject, c.type, {2}, 0, c.amount, closed, &error));
        EXPECT_EQ(Task(2, c.type, c.amount)->GetCheckTypeCode(), c.checkType);
        EXPECT_EQ(Task(2, c.type, c.amount)->GetNumberParam(), c.numberParam);
    }
    // Amount 0 removes all of variant 3's A tasks and moves its B tasks to main numbers 1 and 2.
    ASSERT_TRUE(Edits::ChangeTaskAmount(variants, subject, 0, {3}, 0, 0, closed, &error));
    EXPECT_EQ(Shape(*variants.GetByCode(3)), (Shape3{{1, 1, 1}, {1, 2, 2}}));
    // 100 is accepted: variant 4's two A tasks plus 100 B tasks make 102. An amount of 101 and
    // type -1 are refused.
    EXPECT_TRUE(Edits::ChangeTaskAmount(variants, subject, 1, {4}, 0, 100, closed, &error));
    EXPECT_EQ(variants.GetByCode(4)->GetTasks()->Size(), 102u);
    EXPECT_FALSE(Edits::ChangeTaskAmount(variants, subject, 1, {4}, 0, 101, closed, &error));
    EXPECT_EQ(error, "Некорректное число заданий.");
    EXPECT_FALSE(Edits::ChangeTaskAmount(variants, subject, -1, {4}, 0, 1, closed, &error));
    EXPECT_EQ(error, "Некорректный код типа задания.");
}

TEST_F(TaskEditsTest, VariantRangeKeepsListedDeletesOthersAndMakesNewOnes) {
    // The new variant's amounts come from these subject facts.
    subject.taskAmounts[0] = 2;
    subject.taskAmounts[1] = 1;
    // For codes {4, 9, 2, 9}, 2 and 4 stay and 1 and 3 go. 9 is made once although it is listed
    // twice, and the list ends up ordered 2, 4, 9.
    ASSERT_TRUE(Edits::ChangeVariantRange(variants, subject, {4, 9, 2, 9}, closed, &error));
    ASSERT_EQ(variants.Size(), 3u);
    EXPECT_EQ(variants.Get(0)->GetVariantCode(), 2);
    EXPECT_EQ(variants.Get(1)->GetVariantCode(), 4);
    const auto made = variants.Get(2);
    EXPECT_EQ(made->GetVariantCode(), 9);
    // The new variant takes key 7001 after LastVariantID, with subject 70 and test type 6 from the
    // subject facts and the amounts A2 and B1 set above.
    EXPECT_EQ(made->GetVariantID(), 7001);
    EXPECT_EQ(made->GetSubjectFK(), 70);
    EXPECT_EQ(made->GetTestTypeFK(), 6);
    EXPECT_EQ(made->GetTaskAmountA(), 2);
    EXPECT_EQ(made->GetTaskAmountB(), 1);
    using Shape3 = std::vector<std::array<long, 3>>;
    EXPECT_EQ(Shape(*made), (Shape3{{0, 1, 1}, {0, 2, 2}, {1, 1, 3}}));
    // Every new task points at variant 7001 and starts with categories 0 and 1.
    for (const auto& task : *made->GetTasks()) {
        EXPECT_EQ(task->GetVariantFK(), 7001);
        EXPECT_EQ(CategoryCodes(*task), (std::vector<long>{0, 1}));
    }

    // An empty code list deletes every variant and still succeeds.
    ASSERT_TRUE(Edits::ChangeVariantRange(variants, subject, {}, closed, &error));
    EXPECT_EQ(variants.Size(), 0u);
}

}  // namespace
}  // namespace TaskEditsTest
