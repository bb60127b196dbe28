// What the task data imports do with rows once a file is read: every row checked before anything
// changes, a task numbered beyond its row refused with the row's text, and memory changed only
// when every statement could run.
#include <gtest/gtest.h>

#include "AdminFixtures.h"
#include "CDatabase.h"
#include "admin/TaskImports.h"

namespace TaskImportsTest {
namespace {

using namespace SCHEME;
using namespace AdminFixtures;
namespace Imports = QorDat::Internal::TaskImports;

class TaskImportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        variants.Add(MakeVariant(ids, 70, 1, {3, 1, 0, 0}));
        variants.Add(MakeVariant(ids, 70, 2, {3, 1, 0, 0}));
    }

    CString Value(long code, long type, long number, long category) {
        return TaskOf(variants, code, type, number)
            ->GetCategories()
            ->GetByCode(category)
            ->GetCategoryValue();
    }

    Ids ids{100};
    CVariantArray variants;
    CDatabase closed;
    CString error;
    CCommentCreater comment{&error, "test"};
};

TEST_F(TaskImportsTest, FieldsReadAsLeadingNumbers) {
    struct Case {
        const char* field;
        long number;
    };
    // clang-format off
    const Case cases[] = {
        {"12", 12}, {"  7x", 7}, {"-3", -3}, {"", 0}, {"abc", 0}, {"+5", 5},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(Imports::FieldNumber(c.field), c.number) << c.field;
}

TEST_F(TaskImportsTest, CategoryTextsReplaceTheCategoriesOfEachTask) {
    const auto before = TaskOf(variants, 1, 0, 2)->GetCategories()->GetByCode(1);
    ASSERT_TRUE(Imports::ImportCategoryTexts(variants, {{"1", "1", "A", "B'C", "D"}}, 0,
                                             Imports::CategoryText::Value, closed, comment));
    EXPECT_EQ(Value(1, 0, 1, 1), "A");
    EXPECT_EQ(Value(1, 0, 2, 1), "B'C");
    EXPECT_EQ(Value(1, 0, 3, 1), "D");
    EXPECT_EQ(Value(1, 0, 1, 0), "");
    EXPECT_EQ(Value(2, 0, 1, 1), "");
    // The category is replaced by a copy: a holder of the old one keeps its text.
    EXPECT_EQ(before->GetCategoryValue(), "");

    ASSERT_TRUE(Imports::ImportCategoryTexts(variants, {{"2", "0", "e", "f", "g"}}, 0,
                                             Imports::CategoryText::Exception, closed, comment));
    EXPECT_EQ(TaskOf(variants, 2, 0, 3)->GetCategories()->GetByCode(0)->GetExceptionValue(), "g");
    // A category code the tasks lack changes nothing.
    EXPECT_TRUE(Imports::ImportCategoryTexts(variants, {{"2", "5", "e", "f", "g"}}, 0,
                                             Imports::CategoryText::Value, closed, comment));
}

// A task numbered above the fields of its row made the import read past the row and throw a
// standard exception that nothing caught.
TEST_F(TaskImportsTest, TaskBeyondItsRowIsRefusedWithTheRowsText) {
    TaskOf(variants, 2, 0, 3)->SetTaskNumber(5);
    struct Case {
        const char* name;
        std::function<int()> import;
    };
    const Imports::Rows categories = {{"1", "1", "a", "b", "c"}, {"2", "1", "a", "b", "c"}};
    const Imports::Rows numbers = {{"1", "1", "2", "3"}, {"2", "1", "2", "3"}};
    const std::vector<Case> cases = {
        {"categories",
         [&] {
             return Imports::ImportCategoryTexts(variants, categories, 0,
                                                 Imports::CategoryText::Value, closed, comment);
         }},
        {"numbers",
         [&] { return Imports::ImportNumberParams(variants, numbers, closed, comment); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.import(), 0);
        EXPECT_EQ(error, "Ошибка в строке 2.\nНеверное число разделителей.");
        EXPECT_EQ(Value(1, 0, 1, 1), "");
        EXPECT_EQ(TaskOf(variants, 1, 0, 1)->GetNumberParam(), 0);
    }
    // The shaken tasks link what their row reaches and leave the rest.
    ASSERT_TRUE(Imports::ImportAuthorTasks(variants, {{"2", "1", "1", "1"}}, 0, closed, comment));
    EXPECT_EQ(TaskOf(variants, 2, 0, 1)->GetAuthorTaskID(), TaskOf(variants, 1, 0, 1)->GetTaskID());
    EXPECT_EQ(TaskOf(variants, 2, 0, 5)->GetAuthorTaskID(), TaskOf(variants, 2, 0, 5)->GetTaskID());
}

TEST_F(TaskImportsTest, NumberParamsAndAuthorTasks) {
    ASSERT_TRUE(Imports::ImportNumberParams(variants, {{"1", "3", "0", "5"}}, closed, comment));
    EXPECT_EQ(TaskOf(variants, 1, 0, 1)->GetNumberParam(), 3);
    EXPECT_EQ(TaskOf(variants, 1, 0, 3)->GetNumberParam(), 5);
    EXPECT_EQ(TaskOf(variants, 1, 1, 1)->GetNumberParam(), 0);

    // 0 and unknown variants link nothing; type B takes its own field 1.
    ASSERT_TRUE(Imports::ImportAuthorTasks(variants, {{"1", "2", "0", "9"}}, 0, closed, comment));
    EXPECT_EQ(TaskOf(variants, 1, 0, 1)->GetAuthorTaskID(), TaskOf(variants, 2, 0, 1)->GetTaskID());
    EXPECT_EQ(TaskOf(variants, 1, 0, 2)->GetAuthorTaskID(), TaskOf(variants, 1, 0, 2)->GetTaskID());
    EXPECT_EQ(TaskOf(variants, 1, 0, 3)->GetAuthorTaskID(), TaskOf(variants, 1, 0, 3)->GetTaskID());

    error = "прежний";
    EXPECT_FALSE(
        Imports::ImportAuthorTasks(variants, {{"1", "2"}, {"4", "1"}}, 1, closed, comment));
    EXPECT_EQ(error, "Неизвестный номер варианта 004 в позиции 2.\nпрежний");
    EXPECT_EQ(TaskOf(variants, 1, 1, 1)->GetAuthorTaskID(), TaskOf(variants, 1, 1, 1)->GetTaskID());
}

TEST_F(TaskImportsTest, CheckBoxRowsNeedAKnownVariantAndOneFieldPerTypeATask) {
    struct Case {
        std::vector<CString> row;
        int ok;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {{"1", "1", "0", "1"}, 1, ""},
        {{"3", "1", "0", "1"}, 0, "Неизвестный номер варианта 003."},
        {{"1", "1", "0"}, 0, "Неверное число разделителей."},
        {{}, 0, "Неверное число разделителей."},
    };
    // clang-format on
    for (const Case& c : cases) {
        error.Empty();
        EXPECT_EQ(Imports::CheckNumberParamRow(variants, c.row, &error), c.ok);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(TaskImportsTest, SummaryOfAddedVariants) {
    EXPECT_EQ(Imports::AddedVariantsSummary("", " 1 2", "История"),
              "Новых вариантов не обнаружено.\nУже добавленные варианты ( 1 2)");
    EXPECT_EQ(Imports::AddedVariantsSummary(" 7", "", "История"),
              "Успешно добавлены варианты ( 7) для предмета (История).");
    EXPECT_EQ(Imports::AddedVariantsSummary(" 7", " 1", "История"),
              "Успешно добавлены варианты ( 7) для предмета (История).\nУже добавленные "
              "варианты ( 1)");
}

}  // namespace
}  // namespace TaskImportsTest
