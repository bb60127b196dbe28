// A subject's database side against the test server: its row reader and the loading of its tasks
// configuration and third-check rules.
#include <gtest/gtest.h>

#include "CSubject.h"
#include "CSubjectArray.h"
#include "CTaskGroup.h"
#include "CTasksConfig.h"
#include "SchemeDbTest.h"
#include "element/TableProbe.h"

namespace SubjectDbTest {
namespace {

using namespace SCHEME;

// Each test writes rows only for subject IDs from base to base + 99. Cleanup removes exactly that
// range from both tables, so rows left by a failed run do not leak into the next one.
class SubjectDbTest : public SchemeDbTest {
protected:
    void Cleanup() override {
        const std::vector<CDatabaseParam> range = {base, base + 99};
        Exec("DELETE FROM dbo.sc_TasksConfiguration WHERE SubjectFK BETWEEN ? AND ?", range);
        Exec("DELETE FROM dbo.sc_ThirdChecks WHERE SubjectFK BETWEEN ? AND ?", range);
    }
};

// Reading starts at column 1, so the leading "before" column is skipped. LoadSubject takes eleven
// columns, from the bound ID base + 1 through "описание", and leaves column at 12 on "after". The
// third of the three counts (1, 2, 3) is the one GetTaskAmountC reports.
TEST_F(SubjectDbTest, RowReaderTakesElevenColumnsFromItsPosition) {
    CRecordset rs(&db);
    Open(rs,
         "SELECT 1 AS before, ?, 2, 7, 'Математика', 'Мат', 'математике', 1, 2, 3, 0, "
         "'описание', 9 AS after",
         {base + 1});
    CSubject subject;
    long column = 1;
    // Starting at -1 shows that LoadSubject writes isNull rather than leaving it.
    int isNull = -1;
    CString error;
    ASSERT_EQ(subject.LoadSubject(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(isNull, 0);
    EXPECT_EQ(column, 12);
    EXPECT_EQ(subject.GetSubjectID(), base + 1);
    EXPECT_EQ(subject.GetTestTypeFK(), 2);
    EXPECT_EQ(subject.GetSubjectCode(), 7);
    EXPECT_EQ(subject.GetSubjectName(), "Математика");
    EXPECT_EQ(subject.GetShortName(), "Мат");
    EXPECT_EQ(subject.GetDativeName(), "математике");
    EXPECT_EQ(subject.GetTaskAmountC(), 3);
    EXPECT_EQ(subject.GetDescription(), "описание");
    EXPECT_GE(CSubjectArray::LastSubjectID, base + 1);
}

// A row of eleven NULLs still counts as success. isNull becomes 1 and column still moves on by 11,
// so a caller reading further columns stays aligned. The subject's existing fields are left as
// they were.
TEST_F(SubjectDbTest, RowWithoutASubjectLeavesItAsItWas) {
    CRecordset rs(&db);
    // A test type without subjects: its row of the outer join has NULL subject columns.
    Open(rs,
         "SELECT CAST(NULL AS int), CAST(NULL AS int), CAST(NULL AS int), CAST(NULL AS "
         "varchar(10)), CAST(NULL AS varchar(10)), CAST(NULL AS varchar(10)), CAST(NULL AS int), "
         "CAST(NULL AS int), CAST(NULL AS int), CAST(NULL AS int), CAST(NULL AS varchar(10))");
    CSubject subject;
    subject.SetSubjectName("прежнее");
    long column = 0;
    int isNull = 0;
    ASSERT_EQ(subject.LoadSubject(column, rs, isNull, nullptr), 1);
    EXPECT_EQ(isNull, 1);
    EXPECT_EQ(column, 11);
    EXPECT_EQ(subject.GetSubjectName(), "прежнее");
}

// One configuration row and one third-check rule are inserted for subject base + 2. The
// configuration must come back with one exercise and its parent pointing at the subject. The
// rule's XML lists task 1 under base, so the single option's Base is {1}.
TEST_F(SubjectDbTest, LoadsItsConfigurationAndThirdCheckRules) {
    CSubject subject;
    subject.SetSubjectID(base + 2);
    subject.SetSubjectCode(99);
    Exec(
        "INSERT INTO dbo.sc_TasksConfiguration (SubjectFK, ParentID, ExerciseNumber, "
        "TaskTypeCode, TaskNumber, DisplayValue, Description) VALUES (?, NULL, 1, 2, 1, '1', "
        "'Задание')",
        {base + 2});
    Exec(
        "INSERT INTO dbo.sc_ThirdChecks (SubjectFK, TaskTypeCode, OptionPosition, OptionName, "
        "OptionType, OptionBorder, OptionLimit, OptionPositions) VALUES (?, 3, 0, 'правило', 1, "
        "2, 0, '<criteries><base><task number=\"1\"/></base><dependencies/></criteries>')",
        {base + 2});
    CString error;
    ASSERT_EQ(subject.LoadConfiguration(db, &error), 1) << error.GetString();
    ASSERT_EQ(subject.GetTasksConfig()->ExerciseCount(), 1u);
    EXPECT_EQ(subject.GetTasksConfig()->GetParent(), &subject);

    ASSERT_EQ(subject.LoadThirdCheckRules(db, &error), 1) << error.GetString();
    CTaskGroup* group = subject.GetThirdCheck();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->IsLoaded(), 1);
    EXPECT_EQ(group->GetTaskTypeCode(), 3);
    ASSERT_EQ(group->GetSize(), 1u);
    EXPECT_EQ(group->GetOptions().at(0).Base, (std::vector<long>{1}));
    EXPECT_EQ(subject.LoadProperties(db, &error), 1) << error.GetString();
}

// HasTable returns 1 whenever the lookup itself succeeds and reports the answer through exists,
// which starts at -1 so that a missing write shows up. A table that does not exist gives 1 with
// exists 0.
TEST_F(SubjectDbTest, TableProbeTellsWhetherATableExists) {
    struct Case {
        const char* table;
        int exists;
    };
    for (const Case& c : {Case{"dbo.sc_ThirdChecks", 1}, Case{"dbo.sc_TasksConfiguration", 1},
                          Case{"dbo.sc_NoSuchTable", 0}}) {
        int exists = -1;
        CString error;
        ASSERT_EQ(QorDat::Internal::HasTable(db, c.table, exists, &error), 1) << error.GetString();
        EXPECT_EQ(exists, c.exists) << c.table;
    }
}

}  // namespace
}  // namespace SubjectDbTest
