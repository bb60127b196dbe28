// The subject's administration members against the test server: its own task amounts, and the
// imports' updates, which either all reach the database with memory following or none do.
#include <gtest/gtest.h>

#include <string>

#include "AdminDbTest.h"
#include "CSubject.h"
#include "RecordingNotifier.h"
#include "TempDir.h"

namespace SubjectAdminDbTest {
namespace {

using namespace SCHEME;
using namespace AdminFixtures;

// Subject base+1 has amounts A=3 and B=1, and its row is inserted. It also has variants 1 and 2,
// each with three type-0 tasks (main numbers 1 to 3) and one type-1 task (main number 4), each
// task with categories coded 0 and 1. All of these are held in memory and stored, with keys drawn
// from ids, which starts at base.
class SubjectAdminDbTest : public AdminDbTest {
protected:
    void SetUp() override {
        AdminDbTest::SetUp();
        // Stops when the base setup was skipped or failed, so no row is written without a server.
        if (IsSkipped() || HasFatalFailure())
            return;
        subject.SetSubjectID(base + 1);
        subject.SetTestTypeFK(6);
        subject.SetSubjectCode(7);
        subject.SetSubjectName("История");
        subject.SetTaskAmountA(3);
        subject.SetTaskAmountB(1);
        Exec(
            "INSERT INTO sc_Subjects (SubjectID, TestTypeFK, SubjectCode, TaskAmountA, "
            "TaskAmountB) VALUES (?, 6, 7, 3, 1)",
            {subject.GetSubjectID()});
        for (long code : {1, 2}) {
            const auto variant = MakeVariant(ids, subject.GetSubjectID(), code, {3, 1, 0, 0});
            subject.GetVariants()->Add(variant);
            Store(*variant);
        }
    }

    // Looks the task up in memory by variant code, type and number; it is null when no variant has
    // that code.
    _smart_ptr_t<CTask> Task(long code, long type, long number) {
        return TaskOf(*subject.GetVariants(), code, type, number);
    }
    // Gives the first column of the first row as text, or empty text when no row is found. An
    // empty result therefore cannot tell an empty value from a missing row.
    CString StoredText(const char* sql, long id) {
        CRecordset rs(&db);
        Open(rs, sql, {id});
        CString text;
        if (rs.IsOpen() && !rs.IsEOF())
            Recordset::GetFieldValue(rs, short(0), text);
        return text;
    }

    CSubject subject;
    Platform::RecordingNotifier notifier;
};

// Type 0 goes from 3 tasks to 1. The packed value 11 shows that A became 1 while B stayed 1. In
// variant 1, the type-1 task that had main number 4 now has main number 2, because the numbers of
// the two removed tasks were closed up.
TEST_F(SubjectAdminDbTest, SubjectsOwnTaskAmountIsStored) {
    ASSERT_TRUE(subject.ChangeTaskAmount(0, CString("1"), 1, 1, db, &error)) << error;
    EXPECT_EQ(subject.GetTaskAmountA(), 1);
    EXPECT_EQ(Number("SELECT TaskAmountA * 10 + TaskAmountB FROM sc_Subjects WHERE SubjectID = ?",
                     {subject.GetSubjectID()}),
              11);
    EXPECT_EQ(StoredShape(subject.GetVariants()->GetByCode(1)->GetVariantID()),
              (std::vector<std::array<long, 3>>{{0, 1, 1}, {1, 1, 2}}));
}

// Each import reads its case file under tests/data/taskimport. The checks show that quoted values
// such as "B'C" and "e'1" reach their columns as they stand.
TEST_F(SubjectAdminDbTest, ImportsStoreTheirValuesAsTheyStand) {
    ASSERT_TRUE(subject.LoadCategories(Input("categories"), 0, db, &error)) << error;
    const char categoryValue[] = "SELECT CategoryValue FROM sc_Categories WHERE CategoryID = ?";
    const auto category = [&](long code, long number) {
        return Task(code, 0, number)->GetCategories()->GetByCode(1)->GetCategoryID();
    };
    EXPECT_EQ(StoredText(categoryValue, category(1, 2)), "B'C");
    EXPECT_EQ(StoredText(categoryValue, category(2, 3)), "z");

    ASSERT_TRUE(subject.LoadExceptions(Input("exceptions"), 0, db, &error)) << error;
    EXPECT_EQ(StoredText("SELECT ExceptionValue FROM sc_Categories WHERE CategoryID = ?",
                         Task(1, 0, 1)->GetCategories()->GetByCode(0)->GetCategoryID()),
              "e'1");

    ASSERT_TRUE(subject.LoadCheckBoxes(Input("checkboxes"), 0, db, &error)) << error;
    ASSERT_TRUE(subject.LoadShakeTasks(Input("shaketasks"), 0, db, &error)) << error;
    // NumberParam and AuthorTaskID are packed into one number per task, so a single ordered query
    // checks both columns of the three type-0 tasks of variant 2.
    EXPECT_EQ(Numbers("SELECT NumberParam * 1000000 + AuthorTaskID FROM sc_Tasks WHERE "
                      "VariantFK = ? AND TaskTypeCode = 0 ORDER BY TaskNumber",
                      {subject.GetVariants()->GetByCode(2)->GetVariantID()}),
              (std::vector<long>{1000000 + Task(1, 0, 1)->GetTaskID(),
                                 1000000 + Task(2, 0, 2)->GetTaskID(),
                                 1000000 + Task(1, 0, 3)->GetTaskID()}));
}

// Without a transaction the rows updated before a failing statement stayed changed in the
// database while memory kept the old values.
TEST_F(SubjectAdminDbTest, ImportFailingMidwayLeavesDatabaseAndMemoryUnchanged) {
    QorTest::TempDir dir;
    // The second row's last value is longer than the column takes.
    dir.Write("values.txt", "1$1$a$b$c\r\n2$1$x$y$" + std::string(5000, 'z') + "\r\n");
    const CString file = (dir.Path() / "values.txt").string().c_str();
    // A prior text in error shows whether the failure replaces it, which the Find check below
    // confirms, or appends to it.
    error = "прежний текст";
    EXPECT_EQ(subject.LoadCategories(file, 0, db, &error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(error.Find("прежний текст"), -1);
    const long id = Task(1, 0, 1)->GetCategories()->GetByCode(1)->GetCategoryID();
    // The category the test checks keeps its empty value both in memory and in the database, even
    // though the first row of the file was well formed.
    EXPECT_EQ(Task(1, 0, 1)->GetCategories()->GetByCode(1)->GetCategoryValue(), "");
    EXPECT_EQ(StoredText("SELECT CategoryValue FROM sc_Categories WHERE CategoryID = ?", id), "");
}

}  // namespace
}  // namespace SubjectAdminDbTest
