// The administration edits against the test server: what they write matches what they change in
// memory, and a failing statement leaves both the database and memory as they were.
#include <gtest/gtest.h>

#include "AdminDbTest.h"
#include "admin/TaskEdits.h"

namespace TaskEditsDbTest {
namespace {

using namespace SCHEME;
using namespace AdminFixtures;
namespace Edits = QorDat::Internal::TaskEdits;
using QorDat::Internal::SubjectFacts;
using Shape3 = std::vector<std::array<long, 3>>;

// Each test stores its variants on the test server and keeps the same CVariantArray in memory, so
// every edit can be compared on both sides.
class TaskEditsDbTest : public AdminDbTest {
protected:
    // Builds a variant under subject `base` with amounts {A, B, C, D}, adds it to the list and
    // stores it.
    _smart_ptr_t<CVariant> AddStored(long code, std::array<long, 4> amounts) {
        const auto variant = MakeVariant(ids, base, code, amounts);
        variants.Add(variant);
        Store(*variant);
        return variant;
    }

    long StoredAmountA(long variantID) {
        return Number("SELECT TaskAmountA FROM sc_Variants WHERE VariantID = ?", {variantID});
    }

    CVariantArray variants;
    // Subject ID 0, test type 6, amounts A2 and B1, and the text the edits put in their messages.
    SubjectFacts subject{0, 6, {2, 1, 0, 0}, "07 - История"};
};

TEST_F(TaskEditsDbTest, ShrinkAndGrowOfTaskAmountsMatchInMemoryAndDatabase) {
    const auto shrunk = AddStored(5, {5, 3, 0, 0});
    const auto grown = AddStored(6, {3, 3, 0, 0});
    // Stops here if storing failed, since the checks below need the rows.
    ASSERT_FALSE(HasFatalFailure());

    // After the code list, 0 leaves the subject's amounts alone and 3 is the new type-A count.
    // Dropping A4 and A5 moves B1 to B3 from main numbers 6 to 8 down to 4 to 6.
    ASSERT_TRUE(Edits::ChangeTaskAmount(variants, subject, 0, {5}, 0, 3, db, &error)) << error;
    const Shape3 afterShrink{{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {1, 1, 4}, {1, 2, 5}, {1, 3, 6}};
    EXPECT_EQ(Shape(*shrunk), afterShrink);
    EXPECT_EQ(StoredShape(shrunk->GetVariantID()), afterShrink);
    // Six tasks are left with two categories each, which gives 12 rows.
    EXPECT_EQ(StoredCategories(shrunk->GetVariantID()), 12);
    EXPECT_EQ(StoredAmountA(shrunk->GetVariantID()), 3);

    ASSERT_TRUE(Edits::ChangeTaskAmount(variants, subject, 0, {6}, 0, 5, db, &error)) << error;
    // The grown variant's new A4 and A5 take main numbers 7 and 8, after B3 at 6. Eight tasks with
    // two categories each give 16 rows.
    const Shape3 afterGrowth{{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 4, 7},
                             {0, 5, 8}, {1, 1, 4}, {1, 2, 5}, {1, 3, 6}};
    EXPECT_EQ(Shape(*grown), afterGrowth);
    EXPECT_EQ(StoredShape(grown->GetVariantID()), afterGrowth);
    EXPECT_EQ(StoredCategories(grown->GetVariantID()), 16);
    EXPECT_EQ(StoredAmountA(grown->GetVariantID()), 5);
    // Packs check type and number param into one number: 4 means check type 0 with number param 4,
    // the defaults a new type-A task gets.
    EXPECT_EQ(Number("SELECT CheckTypeCode * 10 + NumberParam FROM sc_Tasks WHERE TaskID = ?",
                     {TaskOf(variants, 6, 0, 4)->GetTaskID()}),
              4);
}

TEST_F(TaskEditsDbTest, VariantRangeDeletesUnlistedVariantsAndCreatesNewOnes) {
    const auto kept = AddStored(1, {1, 1, 0, 0});
    const auto dropped = AddStored(2, {2, 0, 0, 0});
    ASSERT_FALSE(HasFatalFailure());
    // A scaling row on the variant that will be dropped, so that its deletion is checked too.
    Exec("INSERT INTO sc_ScalingData (ScalingDataID, VariantFK, Mark100) VALUES (?, ?, 40)",
         {base + 1, dropped->GetVariantID()});

    ASSERT_TRUE(Edits::ChangeVariantRange(variants, subject, {1, 3}, db, &error)) << error;
    // Only keys from base to base+99 are read, so rows of other tests do not count.
    EXPECT_EQ(Numbers("SELECT VariantCode FROM sc_Variants WHERE VariantID BETWEEN ? AND ? "
                      "ORDER BY VariantCode",
                      {base, base + 99}),
              (std::vector<long>{1, 3}));
    EXPECT_EQ(StoredShape(dropped->GetVariantID()), Shape3{});
    EXPECT_EQ(StoredCategories(dropped->GetVariantID()), 0);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM sc_ScalingData WHERE VariantFK = ?",
                     {dropped->GetVariantID()}),
              0);
    const auto made = variants.GetByCode(3);
    ASSERT_TRUE(made);
    // Variant 3 is built from the subject's amounts A2 and B1: three tasks and six category rows.
    EXPECT_EQ(StoredShape(made->GetVariantID()), (Shape3{{0, 1, 1}, {0, 2, 2}, {1, 1, 3}}));
    EXPECT_EQ(StoredCategories(made->GetVariantID()), 6);
    EXPECT_EQ(StoredShape(kept->GetVariantID()), Shape(*kept));

    // The same codes again send nothing and change nothing.
    ASSERT_TRUE(Edits::ChangeVariantRange(variants, subject, {3, 1}, db, &error)) << error;
    EXPECT_EQ(variants.Size(), 2u);
}

// Without a transaction the batches that ran before a failing one stayed in the database while
// memory kept the old state.
TEST_F(TaskEditsDbTest, FailureMidwayLeavesDatabaseAndMemoryUnchanged) {
    const auto first = AddStored(1, {2, 1, 0, 0});
    const auto second = AddStored(2, {2, 1, 0, 0});
    ASSERT_FALSE(HasFatalFailure());
    // The second variant's first new task takes a key that is already stored.
    const long taken = CTaskArray::LastTaskID + 3;
    // VariantFK base+98 names no stored variant; the row only takes the key.
    Exec("INSERT INTO sc_Tasks (TaskID, VariantFK) VALUES (?, ?)", {taken, base + 98});

    const Shape3 before = Shape(*first);
    const long categoriesBefore = StoredCategories(first->GetVariantID());
    // Preset so that the check below proves the failure's message replaces the old text instead of
    // adding to it.
    error = "прежний текст";
    // Growing both variants from A2 to A4 fails on the second variant's first new task. The first
    // variant's changes must then be gone both in memory and in the database.
    EXPECT_EQ(Edits::ChangeTaskAmount(variants, subject, 0, {1, 2}, 0, 4, db, &error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(error.Find("прежний текст"), -1);
    EXPECT_EQ(Shape(*first), before);
    EXPECT_EQ(first->GetTaskAmountA(), 2);
    EXPECT_EQ(StoredShape(first->GetVariantID()), before);
    EXPECT_EQ(StoredCategories(first->GetVariantID()), categoriesBefore);
    EXPECT_EQ(StoredAmountA(first->GetVariantID()), 2);

    // A variant range that deletes one variant and then fails on a new one keeps both.
    Exec("INSERT INTO sc_Variants (VariantID, SubjectFK) VALUES (?, ?)",
         {CVariantArray::LastVariantID + 1, base + 98});
    // Range {2, 7} would delete variant 1 before variant 7 meets the key stored above, so both
    // variants must remain.
    EXPECT_EQ(Edits::ChangeVariantRange(variants, subject, {2, 7}, db, &error), 0);
    EXPECT_EQ(variants.Size(), 2u);
    EXPECT_EQ(StoredShape(first->GetVariantID()), before);
    EXPECT_EQ(StoredAmountA(second->GetVariantID()), 2);

    // The connection is usable again and back in its own commit mode.
    ASSERT_TRUE(Edits::ChangeTaskAmount(variants, subject, 0, {1}, 0, 1, db, &error)) << error;
    EXPECT_EQ(StoredAmountA(first->GetVariantID()), 1);
}

TEST_F(TaskEditsDbTest, TextsWithApostrophesAndCategoryCountsAreStored) {
    const auto variant = AddStored(1, {3, 0, 0, 0});
    AddStored(2, {3, 0, 0, 0});
    ASSERT_FALSE(HasFatalFailure());
    // Variant 1's tasks A1 and A2 get check type 7, number param 3, a string param with an
    // apostrophe and four categories. A3 keeps two, giving 4+4+2 rows.
    ASSERT_TRUE(Edits::ChangeTaskParams(variants, subject.text, 0, {1}, {1, 2}, 7, 3, "д'Артаньян",
                                        4, db, &error))
        << error;
    // Reads the string straight from the database, so the apostrophe is checked as it was stored.
    CRecordset rs(&db);
    Open(rs, "SELECT StringParam FROM sc_Tasks WHERE TaskID = ?",
         {TaskOf(variants, 1, 0, 2)->GetTaskID()});
    CString text;
    ASSERT_FALSE(rs.IsEOF());
    Recordset::GetFieldValue(rs, short(0), text);
    rs.Close();
    EXPECT_EQ(text, "д'Артаньян");
    EXPECT_EQ(StoredCategories(variant->GetVariantID()), 4 + 4 + 2);

    // Copying from variant 1 gives variant 2 the same category rows: 10.
    ASSERT_TRUE(Edits::ApplyTaskParams(variants, subject.text, 0, {2}, 1, db, &error)) << error;
    EXPECT_EQ(StoredCategories(variants.GetByCode(2)->GetVariantID()), 10);
    // Task A2 of both variants drops to one category, giving 4+1+2 rows.
    ASSERT_TRUE(
        Edits::ChangeTaskParams(variants, subject.text, 0, {1, 2}, {2}, 7, 3, "", 1, db, &error));
    EXPECT_EQ(StoredCategories(variant->GetVariantID()), 4 + 1 + 2);

    // Anchor 2 goes on variant 1's task A3 and is copied to variant 2. Variant 2's task A1 is then
    // flagged incorrect.
    ASSERT_TRUE(Edits::ChangeTaskAnchor(variants, 0, 1, 3, 2, db, &error)) << error;
    ASSERT_TRUE(Edits::ApplyTaskAnchor(variants, subject.text, 0, {2}, 1, db, &error)) << error;
    ASSERT_TRUE(Edits::ChangeTaskIncorrect(variants, 0, 2, 1, 1, db, &error)) << error;
    // Each value is AnchorNumber*10+IsIncorrect per task in number order: 1 for the flagged A1, 0
    // for A2 and 20 for A3 with anchor 2.
    EXPECT_EQ(Numbers("SELECT AnchorNumber * 10 + IsIncorrect FROM sc_Tasks WHERE VariantFK = ? "
                      "ORDER BY TaskNumber",
                      {variants.GetByCode(2)->GetVariantID()}),
              (std::vector<long>{1, 0, 20}));
}

}  // namespace
}  // namespace TaskEditsDbTest
