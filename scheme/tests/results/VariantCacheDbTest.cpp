// A subject's variants, tasks and categories in the cache tables: filled for the chosen variants,
// refreshed in place, and cleared for the subject alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "CRecordset.h"
#include "CSubject.h"
#include "Recordset.h"
#include "SchemeDbTest.h"
#include "admin/AdminFixtures.h"

namespace VariantCacheDbTest {
namespace {

using AdminFixtures::MakeVariant;

// Fixture for the cache tables. All three helpers that touch the tables, Cleanup, StoredIds and so
// ExpectCached, look only at IDs from base to base + 99. Rows outside that range neither get
// deleted nor count in a check.
class VariantCacheDbTest : public SchemeDbTest {
protected:
    // Deletes in the order the TaskFK and VariantFK columns point: categories first, then tasks,
    // then variants, so no row is removed while a row below it still names it.
    void Cleanup() override {
        // One two-value list binds both placeholders of each DELETE. With a base of 1000, for
        // example, it clears IDs 1000 through 1099 in each table.
        const std::vector<CDatabaseParam> range = {base, base + 99};
        Exec("DELETE FROM dbo.dat_Categories WHERE CategoryID BETWEEN ? AND ?", range);
        Exec("DELETE FROM dbo.dat_Tasks WHERE TaskID BETWEEN ? AND ?", range);
        Exec("DELETE FROM dbo.dat_Variants WHERE VariantID BETWEEN ? AND ?", range);
    }

    /// A subject with variants of the given codes: two tasks of type 0 with two categories
    /// each and one of type 1.
    SCHEME::CSubject MakeSubject(long subjectID, const std::vector<long>& codes) {
        // Only the subject ID is set on the subject itself. Each variant comes from MakeVariant
        // with the fixture's m_ids counter, which is started at base, and carries subjectID, so
        // its rows fall in the range the helpers read.
        SCHEME::CSubject subject;
        subject.SetSubjectID(subjectID);
        for (long code : codes)
            subject.GetVariants()->Add(MakeVariant(m_ids, subjectID, code, {2, 1, 0, 0}));
        return subject;
    }

    /// The IDs in a cache table of this test's range, in ID order.
    std::vector<long> StoredIds(const char* table, const char* column) {
        // Table and column go into the text by Format because placeholders bind only values. The
        // only names passed in are the literals from the three wrappers below.
        CString sql;
        sql.Format("SELECT %s FROM dbo.%s WHERE %s BETWEEN ? AND ? ORDER BY %s", column, table,
                   column, column);
        CRecordset rs(&db);
        // Uses the same base..base + 99 range as Cleanup, so only this test's rows are listed.
        Open(rs, sql, {base, base + 99});
        std::vector<long> ids;
        // The IsOpen check means a recordset that did not open gives an empty list, which then
        // fails the comparison in ExpectCached.
        while (rs.IsOpen() && !rs.IsEOF()) {
            long id = 0;
            // Column 0 is the one ID column the SELECT names.
            Recordset::GetFieldValue(rs, short(0), id);
            ids.push_back(id);
            rs.MoveNext();
        }
        return ids;
    }
    std::vector<long> VariantIds() { return StoredIds("dat_Variants", "VariantID"); }
    std::vector<long> TaskIds() { return StoredIds("dat_Tasks", "TaskID"); }
    std::vector<long> CategoryIds() { return StoredIds("dat_Categories", "CategoryID"); }

    /// Every ID of the variant, its tasks and their categories.
    static std::array<std::vector<long>, 3> IdsOf(const SCHEME::CSubject& subject,
                                                  std::vector<long> codes) {
        // Slot 0 takes variant IDs, slot 1 task IDs and slot 2 category IDs, the same order
        // ExpectCached compares them in.
        std::array<std::vector<long>, 3> ids;
        for (const auto& variant : *subject.GetVariants()) {
            // A variant whose code is not listed is skipped with all its tasks and categories.
            // Each variant is visited once, so a code listed twice adds nothing twice.
            if (std::find(codes.begin(), codes.end(), variant->GetVariantCode()) == codes.end())
                continue;
            ids[0].push_back(variant->GetVariantID());
            for (const auto& task : *variant->GetTasks()) {
                ids[1].push_back(task->GetTaskID());
                for (const auto& category : *task->GetCategories())
                    ids[2].push_back(category->GetCategoryID());
            }
        }
        // Sorting matches the ORDER BY in StoredIds, so the vectors compare element by element.
        for (auto& list : ids)
            std::sort(list.begin(), list.end());
        return ids;
    }

    // Checks equality, not inclusion: a leftover row in the range from any other variant makes a
    // check fail.
    void ExpectCached(const std::array<std::vector<long>, 3>& ids) {
        EXPECT_EQ(VariantIds(), ids[0]);
        EXPECT_EQ(TaskIds(), ids[1]);
        EXPECT_EQ(CategoryIds(), ids[2]);
    }

    AdminFixtures::Ids m_ids{base};
};

TEST_F(VariantCacheDbTest, CachesTheListedVariantsOrAllOfThem) {
    const SCHEME::CSubject subject = MakeSubject(base + 98, {11, 12, 13});
    CString error;
    // Code 12 is listed twice and 77 matches no variant. Only variant 12 and its rows are
    // expected, each once.
    std::vector<long> codes = {12, 12, 77};
    ASSERT_EQ(subject.CacheVariants(codes, db, &error), 1) << error.GetString();
    ExpectCached(IdsOf(subject, {12}));

    // An empty list stands for every variant. The rows of 12 from the first call stay, and those
    // of 11 and 13 join them.
    std::vector<long> all;
    ASSERT_EQ(subject.CacheVariants(all, db, &error), 1) << error.GetString();
    ExpectCached(IdsOf(subject, {11, 12, 13}));
    // The caller's list comes back as it was given, duplicate and unknown code included.
    EXPECT_EQ(codes, (std::vector<long>{12, 12, 77}));
}

TEST_F(VariantCacheDbTest, SecondCallRefreshesRowsInPlace) {
    SCHEME::CSubject subject = MakeSubject(base + 98, {11});
    std::vector<long> all;
    CString error;
    ASSERT_EQ(subject.CacheVariants(all, db, &error), 1) << error.GetString();

    // One value is changed at each level: the variant, its first task and that task's first
    // category. The apostrophe in the category value checks that quotes are stored as they are.
    auto variant = subject.GetVariants()->Get(0);
    variant->SetTaskAmountA(5);
    auto task = variant->GetTasks()->Get(0);
    task->SetIsIncorrect(1);
    auto category = task->GetCategories()->Get(0);
    category->SetCategoryValue("it's");
    // Same IDs as before: the second call updates the existing rows instead of adding new ones.
    ASSERT_EQ(subject.CacheVariants(all, db, &error), 1) << error.GetString();
    ExpectCached(IdsOf(subject, {11}));

    CRecordset rs(&db);
    // The join follows VariantFK and TaskFK from the one category, so all three new values are
    // read back along a single chain of rows.
    Open(rs,
         "SELECT v.TaskAmountA, t.IsIncorrect, c.CategoryValue FROM dbo.dat_Variants AS v "
         "JOIN dbo.dat_Tasks AS t ON t.VariantFK = v.VariantID "
         "JOIN dbo.dat_Categories AS c ON c.TaskFK = t.TaskID WHERE c.CategoryID = ?",
         {category->GetCategoryID()});
    ASSERT_TRUE(rs.IsOpen() && !rs.IsEOF());
    long amount = 0, incorrect = 0;
    CString value;
    Recordset::GetFieldValue(rs, short(0), amount);
    Recordset::GetFieldValue(rs, short(1), incorrect);
    Recordset::GetFieldValue(rs, short(2), value);
    EXPECT_EQ(amount, 5);
    EXPECT_EQ(incorrect, 1);
    EXPECT_STREQ(value.GetString(), "it's");
}

// Code 40 names no variant. The call still reports success (1) but writes no variant row.
TEST_F(VariantCacheDbTest, CodesOfNoVariantWriteNothing) {
    const SCHEME::CSubject subject = MakeSubject(base + 98, {11});
    std::vector<long> codes = {40};
    CString error;
    EXPECT_EQ(subject.CacheVariants(codes, db, &error), 1) << error.GetString();
    EXPECT_TRUE(VariantIds().empty());
}

// The variant built here is expected to give task rows and no category rows, so a task with
// nothing under it must still be written.
TEST_F(VariantCacheDbTest, TaskWithoutCategoriesGivesATaskRowOnly) {
    SCHEME::CSubject subject;
    subject.SetSubjectID(base + 98);
    subject.GetVariants()->Add(MakeVariant(m_ids, base + 98, 5, {3, 0, 0, 0}, 0));
    std::vector<long> all;
    CString error;
    ASSERT_EQ(subject.CacheVariants(all, db, &error), 1) << error.GetString();
    ExpectCached(IdsOf(subject, {5}));
    EXPECT_TRUE(CategoryIds().empty());
}

// Both subjects use variant code 1. After the first is cleared, exactly the second's rows remain.
TEST_F(VariantCacheDbTest, ClearCacheLeavesOtherSubjects) {
    const SCHEME::CSubject first = MakeSubject(base + 98, {1, 2});
    const SCHEME::CSubject second = MakeSubject(base + 99, {1});
    std::vector<long> all;
    CString error;
    ASSERT_EQ(first.CacheVariants(all, db, &error), 1) << error.GetString();
    ASSERT_EQ(second.CacheVariants(all, db, &error), 1) << error.GetString();
    ASSERT_EQ(first.ClearCache(db, &error), 1) << error.GetString();
    ExpectCached(IdsOf(second, {1}));
}

TEST_F(VariantCacheDbTest, SubjectWithoutVariantsSendsNothing) {
    SCHEME::CSubject subject;
    subject.SetSubjectID(base + 98);
    std::vector<long> all;
    CString error = "earlier";
    // With no variants both calls fail with 0. The error text is replaced, not appended to:
    // "earlier" is gone afterwards.
    EXPECT_EQ(subject.CacheVariants(all, db, &error), 0);
    EXPECT_NE(error.Find("Перечень вариантов пуст"), -1);
    EXPECT_EQ(error.Find("earlier"), -1);
    error.Empty();
    EXPECT_EQ(subject.ClearCache(db, &error), 0);
    EXPECT_NE(error.Find("Перечень вариантов пуст"), -1);
}

TEST_F(VariantCacheDbTest, FailingStatementWritesNothing) {
    // A category value longer than its column fails the last MERGE: the variants and tasks
    // before it are rolled back with it.
    SCHEME::CSubject subject = MakeSubject(base + 98, {11});
    subject.GetVariants()->Get(0)->GetTasks()->Get(0)->GetCategories()->Get(0)->SetCategoryValue(
        CString('x', 300));
    std::vector<long> all;
    CString error;
    EXPECT_EQ(subject.CacheVariants(all, db, &error), 0);
    EXPECT_FALSE(error.IsEmpty());
    // Variant and task rows are checked too, since their statements ran before the failing one.
    EXPECT_TRUE(VariantIds().empty());
    EXPECT_TRUE(TaskIds().empty());
}

}  // namespace
}  // namespace VariantCacheDbTest
