// The cache statements as SQL Server receives them: the texts stay the system's, with every value
// bound to a marker instead of written in.
#include <gtest/gtest.h>

#include "CDbDialect.h"
#include "admin/AdminFixtures.h"
#include "results/CacheStatements.h"

namespace CacheStatementsTest {
namespace {

namespace Sql = QorDat::Internal::CacheSql;

// The SQL Server dialect passed to every builder here except ClearSubject, which takes only the
// subject and gives the SQL Server text directly.
const CDbDialect kSqlServer(CDbDialect::SqlServer);

// Both procedures are called with the ODBC CALL escape and bind nothing, so only the text is
// checked.
TEST(CacheStatements, ProcedureCalls) {
    EXPECT_STREQ(Sql::CreateCacheTables(kSqlServer).sql.GetString(),
                 "{CALL results.qor_CreateCacheTables}");
    EXPECT_STREQ(Sql::RemoveCacheTables(kSqlServer).sql.GetString(),
                 "{CALL results.qor_RemoveCacheTables}");
}

// Two variants are built: both pass 7, and their codes are 31 and 32. The first variant's amounts
// are {1, 0, 0, 0} and the second's are {0, 1, 0, 0}.
TEST(CacheStatements, MergeOfTwoVariantsTheirTasksAndCategories) {
    AdminFixtures::Ids ids{100};
    const auto first = AdminFixtures::MakeVariant(ids, 7, 31, {1, 0, 0, 0}, 1);
    const auto second = AdminFixtures::MakeVariant(ids, 7, 32, {0, 1, 0, 0}, 0);
    // The quote in this category value has to come back unchanged as a bound parameter, because
    // the statement text holds only markers.
    first->GetTasks()->Get(0)->GetCategories()->Get(0)->SetCategoryValue("a'b");

    // Each variant adds one VALUES row of seven markers, so two variants bind 14 parameters, row
    // by row in the order given.
    const auto variants = Sql::MergeVariants(kSqlServer, {first.get(), second.get()});
    EXPECT_STREQ(
        variants.sql.GetString(),
        "MERGE INTO dbo.dat_Variants AS tgt\r\nUSING (VALUES (?, ?, ?, ?, ?, ?, ?),\r\n"
        "(?, ?, ?, ?, ?, ?, ?))\r\n"
        "   AS src (VariantID, SubjectFK, VariantCode, TaskAmountA, TaskAmountB, TaskAmountC, "
        "TaskAmountD)\r\n   ON tgt.VariantID = src.VariantID\r\n WHEN MATCHED\r\n"
        " THEN UPDATE SET SubjectFK = src.SubjectFK,\r\n      VariantCode = src.VariantCode,\r\n"
        "      TaskAmountA = src.TaskAmountA,\r\n      TaskAmountB = src.TaskAmountB,\r\n"
        "      TaskAmountC = src.TaskAmountC,\r\n      TaskAmountD = src.TaskAmountD\r\n"
        " WHEN NOT MATCHED BY TARGET\r\n THEN INSERT (VariantID, SubjectFK, VariantCode, "
        "TaskAmountA, TaskAmountB, TaskAmountC, TaskAmountD)\r\n VALUES (src.VariantID, "
        "src.SubjectFK, src.VariantCode, src.TaskAmountA, src.TaskAmountB, src.TaskAmountC, "
        "src.TaskAmountD);");
    // Row two starts at index 7, so index 9 is its VariantCode (32) and index 11 is its
    // TaskAmountB (1). For the first row, index 2 holds code 31 and index 3 holds TaskAmountA 1.
    ASSERT_EQ(variants.params.size(), 14u);
    EXPECT_EQ(variants.params[0].GetInteger(), first->GetVariantID());
    EXPECT_EQ(variants.params[2].GetInteger(), 31);
    EXPECT_EQ(variants.params[3].GetInteger(), 1);
    EXPECT_EQ(variants.params[9].GetInteger(), 32);
    EXPECT_EQ(variants.params[11].GetInteger(), 1);

    std::vector<SCHEME::CTask*> tasks;
    std::vector<SCHEME::CCategory*> categories;
    // Both variants append to the same two vectors, first then second, and this order fixes the
    // order of the merge rows.
    first->AddCacheableUnits(&tasks, &categories);
    second->AddCacheableUnits(&tasks, &categories);
    // One amount per variant gives two task rows of six markers each, 12 in all. Unlike the
    // variant and category merges, this text ends with a PRINT line and a trailing line break.
    const auto taskMerge = Sql::MergeTasks(kSqlServer, tasks);
    EXPECT_STREQ(
        taskMerge.sql.GetString(),
        "MERGE INTO dbo.dat_Tasks AS tgt\r\nUSING (VALUES (?, ?, ?, ?, ?, ?),\r\n"
        "(?, ?, ?, ?, ?, ?))\r\n"
        "   AS src (TaskID, VariantFK, MainNumber, TaskTypeCode, TaskNumber, IsIncorrect)\r\n"
        "   ON tgt.TaskID = src.TaskID\r\n WHEN MATCHED\r\n"
        " THEN UPDATE SET VariantFK = src.VariantFK,\r\n      MainNumber = src.MainNumber,\r\n"
        "      TaskTypeCode = src.TaskTypeCode,\r\n      TaskNumber = src.TaskNumber,\r\n"
        "      IsIncorrect = src.IsIncorrect\r\n WHEN NOT MATCHED BY TARGET\r\n"
        " THEN INSERT (TaskID, VariantFK, MainNumber, TaskTypeCode, TaskNumber, IsIncorrect)\r\n"
        " VALUES (src.TaskID, src.VariantFK, src.MainNumber, src.TaskTypeCode, src.TaskNumber, "
        "src.IsIncorrect);\r\nPRINT 'Tasks Done!';\r\n");
    ASSERT_EQ(taskMerge.params.size(), 12u);
    // Index 9 is field 3 of row two (6 + 3), the TaskTypeCode column.
    EXPECT_EQ(taskMerge.params[9].GetInteger(), 1);  // the second task is of type 1

    const auto categoryMerge = Sql::MergeCategories(kSqlServer, categories);
    EXPECT_STREQ(
        categoryMerge.sql.GetString(),
        "MERGE INTO dbo.dat_Categories AS tgt\r\nUSING (VALUES (?, ?, ?, ?, ?))\r\n"
        "   AS src (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\r\n"
        "   ON tgt.CategoryID = src.CategoryID\r\n WHEN MATCHED\r\n"
        " THEN UPDATE SET TaskFK = src.TaskFK,\r\n      CategoryCode = src.CategoryCode,\r\n"
        "      CategoryValue = src.CategoryValue,\r\n      ExceptionValue = src.ExceptionValue\r\n"
        " WHEN NOT MATCHED BY TARGET\r\n"
        " THEN INSERT (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\r\n"
        " VALUES (src.CategoryID, src.TaskFK, src.CategoryCode, src.CategoryValue, "
        "src.ExceptionValue);");
    // Five parameters mean a single category row came from the two variants. Index 3 is its
    // CategoryValue.
    ASSERT_EQ(categoryMerge.params.size(), 5u);
    EXPECT_STREQ(categoryMerge.params[3].GetText().GetString(), "a'b");
}

TEST(CacheStatements, ClearOfOneSubject) {
    // The batch holds three deletes in this order: categories, tasks, variants. The category
    // delete finds its rows through tasks and variants, and the task delete finds its rows through
    // variants, so those parent rows must still exist when each delete runs.
    const auto batch = Sql::ClearSubject(42);
    EXPECT_STREQ(batch.GetText().GetString(),
                 "DELETE FROM dbo.dat_Categories\r\n"
                 " WHERE EXISTS (SELECT t.TaskID FROM dbo.dat_Tasks AS t\r\n"
                 "                 JOIN dbo.dat_Variants AS v\r\n"
                 "                   ON v.VariantID = t.variantFK\r\n"
                 "               WHERE v.SubjectFK = ? AND TaskFK = t.TaskID);\r\n"
                 "DELETE FROM dbo.dat_Tasks\r\n"
                 " WHERE EXISTS (SELECT v.VariantID FROM dbo.dat_Variants AS v\r\n"
                 "               WHERE v.SubjectFK = ? AND VariantFK = v.VariantID);\r\n"
                 "DELETE FROM dbo.dat_Variants\r\n"
                 "WHERE SubjectFK = ?");
    // The subject is bound separately in every statement of the batch, one marker each, instead of
    // once for the whole text.
    for (const auto& statement : batch.GetStatements()) {
        ASSERT_EQ(statement.params.size(), 1u);
        EXPECT_EQ(statement.params[0].GetInteger(), 42);
    }
}

}  // namespace
}  // namespace CacheStatementsTest
