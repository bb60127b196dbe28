// The administration statements as SQL Server receives them: the texts stay those of the
// system, with every value bound to a marker instead of written in.
#include <gtest/gtest.h>

#include "CCategory.h"
#include "CTask.h"
#include "CVariant.h"
#include "admin/AdminStatements.h"

namespace AdminStatementsTest {
namespace {

namespace Sql = QorDat::Internal::AdminSql;
using QorDat::Internal::Statement;
using QorDat::Internal::StatementBatch;

// Turns each bound value into a number, with -99 for any value that is not an integer, so one
// vector comparison checks both the integers and the places of text values. For example,
// ChangedTaskParams(5, 4, "s", 11, 1, {2, 7}) gives {5, 4, -99, 11, 1, 2, 7}, where -99 stands
// where "s" is bound.
std::vector<long long> Integers(const Statement& statement) {
    std::vector<long long> values;
    for (const auto& param : statement.params)
        values.push_back(param.GetKind() == CDatabaseParam::kInteger ? param.GetInteger() : -99);
    return values;
}

// Category 31 of task 21, with a quote in its value, so the statements below can show that "a'b"
// is bound unchanged and never written into the SQL text.
SCHEME::CCategory Category() {
    SCHEME::CCategory category;
    category.SetCategoryID(31);
    category.SetTaskFK(21);
    category.SetCategoryCode(2);
    category.SetCategoryValue("a'b");
    return category;
}

// Every expected text is compared byte for byte, so its tabs, newlines, indentation and any
// trailing semicolon are part of what each statement must keep.
TEST(AdminStatementsTest, SingleStatementTexts) {
    struct Case {
        Statement statement;
        const char* text;
    };
    const SCHEME::CCategory category = Category();
    // clang-format off
    const Case cases[] = {
        {Sql::TaskAnchor(3, 21), "UPDATE sc_Tasks\nSET AnchorNumber = ?\nWHERE (TaskID = ?)"},
        {Sql::TaskIncorrect(1, 21), "UPDATE sc_Tasks\n   SET IsIncorrect = ?\n WHERE (TaskID = ?)"},
        {Sql::AppliedAnchor(3, 21), "UPDATE sc_Tasks SET AnchorNumber = ? WHERE (TaskID = ?);"},
        {Sql::ChangedCategory(category), "INSERT INTO sc_Categories \t\t\t\t\t\t\t\t(CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue) \t\t\t\t\t\t\t\tVALUES (?, ?, ?, ?, ?);"},
        {Sql::AppliedCategory(category), "INSERT INTO sc_Categories\n   (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\nVALUES (?, ?, ?, ?, ?);"},
        {Sql::RemovedCategory(31), "DELETE FROM sc_Categories WHERE (CategoryID = ?);"},
        {Sql::ChangedTaskParams(5, 4, "s", 11, 1, {}), "UPDATE sc_Tasks\nSET CheckTypeCode = ?,\n    NumberParam = ?,\n    StringParam = ?\nWHERE (VariantFK = ? AND\n       TaskTypeCode = ? AND\n       TaskNumber IN (-1));"},
        {Sql::ChangedTaskParams(5, 4, "s", 11, 1, {2, 7}), "UPDATE sc_Tasks\nSET CheckTypeCode = ?,\n    NumberParam = ?,\n    StringParam = ?\nWHERE (VariantFK = ? AND\n       TaskTypeCode = ? AND\n       TaskNumber IN (-1, ?, ?));"},
        {Sql::AppliedTaskParams(5, 4, "s", 11, 21), "UPDATE sc_Tasks\nSET CheckTypeCode = ?,\n    NumberParam = ?,\n    StringParam = ?\nWHERE (VariantFK = ? AND\n       TaskID = ?);"},
        {Sql::CloseMainNumbers(2, 11, 4, 1000), "UPDATE sc_Tasks\nSET MainNumber = MainNumber - ?\nWHERE (VariantFK = ? AND\n       MainNumber > ? AND\n       MainNumber < ?);"},
        {Sql::VariantTaskAmount(2, 7, 11), "UPDATE sc_Variants\nSET TaskAmountC = ?\nWHERE (VariantID = ?);"},
        {Sql::SubjectTaskAmount(3, 7, 41), "UPDATE sc_Subjects\nSET TaskAmountD = ?\nWHERE (SubjectID = ?)"},
        {Sql::ImportedCategoryValue("x", 31), "UPDATE sc_Categories\nSET CategoryValue = ?\nWHERE (CategoryID = ?);"},
        {Sql::ImportedExceptionValue("x", 31), "UPDATE sc_Categories\nSET ExceptionValue = ?\nWHERE (CategoryID = ?);"},
        {Sql::ImportedNumberParam(3, 21), "UPDATE sc_Tasks\tSET NumberParam = ? WHERE (TaskID = ?);"},
        {Sql::ImportedAuthorTask(22, 21), "UPDATE sc_Tasks SET AuthorTaskID = ? WHERE (TaskID = ?);"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.statement.sql, c.text);
    // cases[7] binds the check type, number and string parameters, then the variant and task type,
    // then one marker per task number. The -1 is written into the text and is not bound, which is
    // why cases[6], with no numbers, still reads IN (-1).
    EXPECT_EQ(Integers(cases[7].statement), (std::vector<long long>{5, 4, -99, 11, 1, 2, 7}));
    EXPECT_EQ(cases[7].statement.params[2].GetText(), "s");
    // In cases[3], ChangedCategory binds the value with its quote unchanged as the fourth
    // parameter.
    EXPECT_EQ(cases[3].statement.params[3].GetText(), "a'b");
    // CloseMainNumbers(2, 11, 4, 1000) binds, in marker order, the shift 2, the variant 11, the
    // lower bound 4 and the upper bound 1000.
    EXPECT_EQ(Integers(cases[9].statement), (std::vector<long long>{2, 11, 4, 1000}));
}

TEST(AdminStatementsTest, BatchTextsOfTaskAmountsAndVariants) {
    StatementBatch shrink;
    // The categories are deleted first, while their tasks still exist for the subquery to find. If
    // the tasks of variant 11 with type 0 and number above 3 went first, the subquery would match
    // nothing and those categories would stay.
    Sql::RemoveTasksAbove(shrink, 11, 0, 3);
    EXPECT_EQ(shrink.GetText(),
              "DELETE FROM sc_Categories\n"
              "WHERE (TaskFK IN (SELECT TaskID FROM sc_Tasks\n"
              "                  WHERE (VariantFK = ? AND\n"
              "                         TaskTypeCode = ? AND\n"
              "                         TaskNumber > ?)));\n"
              "DELETE FROM sc_Tasks\n"
              "WHERE (VariantFK = ? AND\n"
              "       TaskTypeCode = ? AND\n"
              "       TaskNumber > ?);");
    ASSERT_EQ(shrink.GetStatements().size(), 2u);
    // Each statement of a batch keeps its own parameters, so the second DELETE binds 11, 0 and 3
    // again rather than sharing the first statement's values.
    EXPECT_EQ(Integers(shrink.GetStatements()[1]), (std::vector<long long>{11, 0, 3}));

    StatementBatch removed;
    // Four deletes, children before parents: categories through tasks through the variant, then
    // tasks, then scaling data, then the variant row. Each of them binds the variant ID 11 to its
    // own marker.
    Sql::RemoveVariant(removed, 11);
    EXPECT_EQ(removed.GetText(),
              "DELETE FROM sc_Categories\n"
              "WHERE (TaskFK IN (SELECT TaskID FROM sc_Tasks\n"
              "                  WHERE (VariantFK IN (SELECT VariantID FROM sc_Variants\n"
              "\t                                     WHERE (VariantID = ?)))));\n"
              "DELETE FROM sc_Tasks\n"
              "WHERE (VariantFK IN (SELECT VariantID FROM sc_Variants\n"
              "                     WHERE (VariantID = ?)));\n"
              "DELETE FROM sc_ScalingData\n"
              "WHERE (VariantFK IN (SELECT VariantID FROM sc_Variants\n"
              "                     WHERE (VariantID = ?)));\n"
              "DELETE FROM sc_Variants WHERE (VariantID = ?);");

    SCHEME::CVariant variant;
    variant.SetVariantID(11);
    variant.SetSubjectFK(41);
    variant.SetVariantCode(301);
    variant.SetTaskAmountA(1);
    SCHEME::CTask task;
    task.SetTaskID(21);
    task.SetVariantFK(11);
    // GetText puts the statement texts one after another with no separator between them. The
    // variant and task inserts end with ';', but NewCategory with false does not, so its two
    // inserts follow each other directly in the expected text.
    StatementBatch made;
    made.Add(Sql::NewVariant(variant));
    made.Add(Sql::NewTask(task));
    made.Add(Sql::NewCategory(Category(), false));
    made.Add(Sql::NewCategory(Category(), false));
    EXPECT_EQ(made.GetText(),
              "INSERT INTO sc_Variants\n"
              "  (VariantID, SubjectFK, VariantCode,\n"
              "   TaskAmountA, TaskAmountB, TaskAmountC, TaskAmountD, AuthorCode)\n"
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?);"
              "INSERT INTO sc_Tasks\n"
              "  (TaskID, VariantFK,\tMainNumber, TaskTypeCode, TaskNumber,\n"
              "   IsIncorrect, AnchorNumber, CheckTypeCode, NumberParam, StringParam,\n"
              "   AuthorTaskID, EquatMethod, EquatParam)\n"
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"
              "INSERT INTO sc_Categories\n"
              "   (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\n"
              "VALUES(?, ?, ?, ?, ?)"
              "INSERT INTO sc_Categories\n"
              "   (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\n"
              "VALUES(?, ?, ?, ?, ?)");
    // The variant insert binds its ID 11 first, and binds AuthorCode, its eighth value, as empty
    // text because the variant sets none.
    EXPECT_EQ(Integers(made.GetStatements()[0]).front(), 11);
    EXPECT_EQ(made.GetStatements()[0].params[7].GetText(), "");
    // With true, the category insert differs from the false form only by its trailing semicolon.
    EXPECT_EQ(Sql::NewCategory(Category(), true).sql,
              "INSERT INTO sc_Categories\n"
              "   (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\n"
              "VALUES(?, ?, ?, ?, ?);");
}

}  // namespace
}  // namespace AdminStatementsTest
