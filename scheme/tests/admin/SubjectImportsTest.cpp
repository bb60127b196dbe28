// The subject's task data imports from the '$'-separated files under tests/data/taskimport: one
// case folder per layout and fault, each read through the subject's members.
#include <gtest/gtest.h>

#include "AdminDbTest.h"
#include "AdminFixtures.h"
#include "CDatabase.h"
#include "CSubject.h"
#include "RecordingNotifier.h"

namespace SubjectImportsTest {
namespace {

using namespace SCHEME;
using namespace AdminFixtures;

/// Subject 07 with two variants, each with three tasks of type A and one of type B.
void FillSubject(CSubject& subject, Ids& ids, long first = 1, long second = 2) {
    subject.SetSubjectID(ids());
    subject.SetTestTypeFK(6);
    subject.SetSubjectCode(7);
    subject.SetSubjectName("История");
    subject.SetTaskAmountA(3);
    subject.SetTaskAmountB(1);
    // Both variants carry the subject's own amounts: three A tasks and one B task.
    subject.GetVariants()->Add(MakeVariant(ids, subject.GetSubjectID(), first, {3, 1, 0, 0}));
    subject.GetVariants()->Add(MakeVariant(ids, subject.GetSubjectID(), second, {3, 1, 0, 0}));
}

// The fixture subject holds variants 1 and 2. Task and Value read their tasks in memory.
class SubjectImportsTest : public ::testing::Test {
protected:
    void SetUp() override { FillSubject(subject, ids); }

    _smart_ptr_t<CTask> Task(long code, long type, long number) {
        return TaskOf(*subject.GetVariants(), code, type, number);
    }
    // Reads the value of category `category` on task A`number` of variant `code`; all three must
    // exist.
    CString Value(long code, long number, long category) {
        return Task(code, 0, number)->GetCategories()->GetByCode(category)->GetCategoryValue();
    }

    Ids ids{100};
    CSubject subject;
    CDatabase closed;
    CString error;
    // Message boxes raised during the test are read back from here.
    Platform::RecordingNotifier notifier;
};

TEST_F(SubjectImportsTest, CategoryValuesAndExceptionsByTaskNumber) {
    // The second argument is the task type code, and 0 loads type A. "B'C" shows that an
    // apostrophe in a field is kept as it is. Category 0, which the file does not fill, stays
    // empty.
    ASSERT_TRUE(subject.LoadCategories(Input("categories"), 0, closed, &error)) << error;
    EXPECT_EQ(Value(1, 1, 1), "A");
    EXPECT_EQ(Value(1, 2, 1), "B'C");
    EXPECT_EQ(Value(1, 3, 1), "D");
    EXPECT_EQ(Value(2, 3, 1), "z");
    EXPECT_EQ(Value(1, 1, 0), "");
    // This call shows no box.
    EXPECT_TRUE(notifier.Boxes().empty());

    // Exception values land on category 0 of the tasks the file names.
    ASSERT_TRUE(subject.LoadExceptions(Input("exceptions"), 0, closed, &error)) << error;
    EXPECT_EQ(Task(1, 0, 1)->GetCategories()->GetByCode(0)->GetExceptionValue(), "e'1");
    EXPECT_EQ(Task(1, 0, 3)->GetCategories()->GetByCode(0)->GetExceptionValue(), "e3");
}

TEST_F(SubjectImportsTest, RefusedRowsAndTypesChangeNothing) {
    // Leaves variant 2 without a task A3; its type-A tasks are now numbered 1, 2 and 5.
    Task(2, 0, 3)->SetTaskNumber(5);
    struct Case {
        const char* name;
        std::function<int()> import;
        const char* error;
    };
    // Each case is a file or type code that a loader refuses. The messages differ in form between
    // loaders: some start with a file-error line, and the shaken-task one ends in a newline. So
    // each message is compared whole. The public LoadCategories refuses a variant code it does not
    // know, while _LoadCategories below adds it.
    const std::vector<Case> cases = {
        {"short row",
         [&] { return subject.LoadCategories(Input("categories-short-row"), 0, closed, &error); },
         "Ошибка загрузки файла.\nОшибка в строке 1.\nНе сходится число разделителей в файле "
         "'4' и в схеме '5'."},
        {"unknown variant",
         [&] { return subject.LoadCategories(Input("categories-new-variant"), 0, closed, &error); },
         "Ошибка загрузки файла.\nОшибка в строке 2.\nНеизвестный номер варианта: 007 (7)."},
        {"beyond the task list",
         [&] {
             return subject.LoadCategories(Input("categories-beyond-tasks"), 0, closed, &error);
         },
         "Ошибка в строке 2.\nНеверное число разделителей."},
        {"categories of type D",
         [&] { return subject.LoadCategories(Input("categories"), 3, closed, &error); },
         "Некорректный код типа задания."},
        {"exceptions of type C",
         [&] { return subject.LoadExceptions(Input("exceptions"), 2, closed, &error); },
         "Некорректный код типа задания."},
        {"check boxes of type B",
         [&] { return subject.LoadCheckBoxes(Input("checkboxes"), 1, closed, &error); },
         "Некорректный код типа задания."},
        {"check boxes of an unknown variant",
         [&] {
             return subject.LoadCheckBoxes(Input("checkboxes-unknown-variant"), 0, closed, &error);
         },
         "Ошибка загрузки файла.\nОшибка в строке 2.\nНеизвестный номер варианта 009."},
        {"shaken tasks of an unknown variant",
         [&] {
             return subject.LoadShakeTasks(Input("shaketasks-unknown-variant"), 0, closed, &error);
         },
         "Неизвестный номер варианта 008 в позиции 2.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error.Empty();
        EXPECT_EQ(c.import(), 0);
        EXPECT_EQ(error, c.error);
        // After each refusal nothing the loaders write may have moved: category values, number
        // params, author task IDs and the variant count. Each author task ID must still equal the
        // task's own ID.
        EXPECT_EQ(Value(1, 1, 1), "");
        EXPECT_EQ(Task(1, 0, 1)->GetNumberParam(), 0);
        EXPECT_EQ(Task(2, 0, 1)->GetAuthorTaskID(), Task(2, 0, 1)->GetTaskID());
        EXPECT_EQ(subject.GetVariants()->Size(), 2u);
    }
}

// _LoadCategories adds variant 7 from the file, and the new variant copies the first variant's
// task settings. So check type 17, the third category added below, B1's main number 9 and its
// check type 101 must all reappear on variant 7.
TEST_F(SubjectImportsTest, NewVariantIsAddedWithTheFirstVariantsSettings) {
    Task(1, 0, 2)->SetCheckTypeCode(17);
    // Gives variant 1's task A2 a third category (code 2, value "z"), so variant 7's copy must
    // have three codes.
    Task(1, 0, 2)->GetCategories()->Add(TaskFixtures::MakeCategory(ids(), 0, 2, "z"));
    Task(1, 1, 1)->SetMainNumber(9);
    Task(1, 1, 1)->SetCheckTypeCode(101);
    ASSERT_TRUE(subject._LoadCategories(Input("categories-new-variant"), 0, closed, &error))
        << error;
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    // Each code follows a space: the added variant on the first line, then a second line of codes
    // already present.
    EXPECT_EQ(notifier.Boxes()[0].text,
              "Успешно добавлены варианты ( 7) для предмета (История).\nУже добавленные "
              "варианты ( 1)");
    const auto made = subject.GetVariants()->GetByCode(7);
    ASSERT_TRUE(made);
    EXPECT_EQ(Value(7, 1, 1), "A");
    EXPECT_EQ(Value(7, 3, 1), "C");
    // The same file also overwrites variant 1's values, so category 1 of its task A1 becomes "a".
    EXPECT_EQ(Value(1, 1, 1), "a");
    EXPECT_EQ(Task(7, 0, 2)->GetCheckTypeCode(), 17);
    EXPECT_EQ(CategoryCodes(*Task(7, 0, 2)), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(Task(7, 1, 1)->GetMainNumber(), 9);
    EXPECT_EQ(Task(7, 1, 1)->GetCheckTypeCode(), 101);

    // A file naming only known variants still shows a box here, unlike the public LoadCategories
    // above, and says no new variants were found.
    ASSERT_TRUE(subject._LoadCategories(Input("categories"), 0, closed, &error)) << error;
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes()[1].text,
              "Новых вариантов не обнаружено.\nУже добавленные варианты ( 1 2)");
}

TEST_F(SubjectImportsTest, CheckBoxesAndShakenTasks) {
    // Number params of the type-A tasks come from the file. Variant 2's task B1 stays 0 because
    // the load is for type A.
    ASSERT_TRUE(subject.LoadCheckBoxes(Input("checkboxes"), 0, closed, &error)) << error;
    EXPECT_EQ(Task(1, 0, 1)->GetNumberParam(), 3);
    EXPECT_EQ(Task(1, 0, 2)->GetNumberParam(), 0);
    EXPECT_EQ(Task(1, 0, 3)->GetNumberParam(), 5);
    EXPECT_EQ(Task(2, 0, 3)->GetNumberParam(), 1);
    EXPECT_EQ(Task(2, 1, 1)->GetNumberParam(), 0);

    // Shaking points variant 2's tasks A1 and A3 at the same-numbered tasks of variant 1 through
    // the author ID, while A2 keeps its own ID.
    ASSERT_TRUE(subject.LoadShakeTasks(Input("shaketasks"), 0, closed, &error)) << error;
    EXPECT_EQ(Task(2, 0, 1)->GetAuthorTaskID(), Task(1, 0, 1)->GetTaskID());
    EXPECT_EQ(Task(2, 0, 2)->GetAuthorTaskID(), Task(2, 0, 2)->GetTaskID());
    EXPECT_EQ(Task(2, 0, 3)->GetAuthorTaskID(), Task(1, 0, 3)->GetTaskID());
}

// A new variant whose code sorts in front of the others became the first variant itself and so
// copied its own default settings instead of those of the variant that was first.
TEST_F(SubjectImportsTest, NewVariantSortedFirstTakesTheSettingsOfTheFormerFirst) {
    // A second subject with variants 5 and 6, so that the file's variant 3 sorts in front of both.
    // Its settings must come from variant 5.
    CSubject other;
    FillSubject(other, ids, 5, 6);
    TaskOf(*other.GetVariants(), 5, 0, 2)->SetCheckTypeCode(17);
    TaskOf(*other.GetVariants(), 5, 1, 1)->SetMainNumber(9);
    ASSERT_TRUE(other._LoadCategories(Input("categories-new-first-variant"), 0, closed, &error))
        << error;
    // The new variant 3 is now at index 0, ahead of 5 and 6.
    ASSERT_EQ(other.GetVariants()->Get(0)->GetVariantCode(), 3);
    EXPECT_EQ(TaskOf(*other.GetVariants(), 3, 0, 2)->GetCheckTypeCode(), 17);
    EXPECT_EQ(TaskOf(*other.GetVariants(), 3, 1, 1)->GetMainNumber(), 9);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Успешно добавлены варианты ( 3) для предмета (История).");
}

// Variants a failing file had added stayed in memory without their categories.
TEST_F(SubjectImportsTest, FailedImportTakesBackTheVariantsItAdded) {
    // Cleared so that only this call's message is compared.
    error.Empty();
    EXPECT_FALSE(
        subject._LoadCategories(Input("categories-new-variant-short-row"), 0, closed, &error));
    EXPECT_EQ(error,
              "Ошибка загрузки файла.\nОшибка в строке 2.\nНе сходится число разделителей в файле "
              "'3' и в схеме '5'.");
    // The error is in row 2. The count back at two, the absence of code 7 and the empty box list
    // show that nothing the import added remains.
    EXPECT_EQ(subject.GetVariants()->Size(), 2u);
    EXPECT_FALSE(subject.GetVariants()->GetByCode(7));
    EXPECT_TRUE(notifier.Boxes().empty());
}

// The new code used to reach the variants as a range text, where "-3" reads as the run 0 to 3.
TEST_F(SubjectImportsTest, NegativeVariantNumberAddsThatOneVariant) {
    // A code of -3 in the file adds exactly that one variant. It sorts first, ahead of 1 and 2,
    // and takes the file's values.
    ASSERT_TRUE(subject._LoadCategories(Input("categories-negative-variant"), 0, closed, &error))
        << error;
    const auto variants = subject.GetVariants();
    ASSERT_EQ(variants->Size(), 3u);
    EXPECT_EQ(variants->Get(0)->GetVariantCode(), -3);
    EXPECT_EQ(Value(-3, 2, 1), "B");
}

}  // namespace
}  // namespace SubjectImportsTest
