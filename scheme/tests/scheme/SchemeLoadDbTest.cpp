// The whole scheme loaded from the test server for every contents kind. The tables are shared
// with the other test programs, so the checks look at this process's own test types only.
#include <gtest/gtest.h>

#include <vector>

#include "CCategoryArray.h"
#include "CDataBaseInfo.h"
#include "CMarkBorderArray.h"
#include "CRangingDataArray.h"
#include "CScalingDataArray.h"
#include "CScheme.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheetArray.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "ModelTables.h"
#include "SchemeDbTest.h"

namespace SchemeLoadDbTest {
namespace {

using namespace SCHEME;

// Progress callback for LoadDB. The user value is taken as a pointer to a std::vector<long>, and
// each call appends the reported percent, so the vector must outlive the load.
void Record(CScheme*, LPARAM user, LOADINGSTATE state) {
    reinterpret_cast<std::vector<long>*>(user)->push_back(state.Percent);
}

// Fixture rows use ids from base + 1 to base + 61. That is inside the base..base + 99 range
// Cleanup deletes, so rows of other test programs sharing the tables stay untouched.
class SchemeLoadDbTest : public SchemeDbTest {
protected:
    void Cleanup() override {
        // Both bounds go in as parameters. Each table is cleared by its own id column over the
        // same hundred ids, whatever the row's parent.
        const std::vector<CDatabaseParam> range = {base, base + 99};
        Exec("DELETE FROM sc_TestTypes WHERE TestTypeID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Subjects WHERE SubjectID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Variants WHERE VariantID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Tasks WHERE TaskID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Categories WHERE CategoryID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_SubjectSheets WHERE SubjectSheetID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_MarkBorders WHERE MarkBorderID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_RangingData WHERE RangingDataID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_ScalingData WHERE ScalingDataID BETWEEN ? AND ?", range);
    }

    /// Two test types, one without subjects; subject 1 with a variant of two short-answer
    /// tasks (two categories each), a subject sheet, a mark border, a ranging and a scaling
    /// entry; subject 2 with a variant of one task of one category and a variant without tasks.
    void Fixture() {
        // A test type's code equals its id. The first name holds apostrophes, so quoting is
        // exercised on load; test type base + 2 gets no subjects.
        for (long t : {1L, 2L})
            Exec(
                "INSERT INTO sc_TestTypes (TestTypeID, TestTypeCode, TestTypeName, PackageMacros) "
                "VALUES (?, ?, ?, '[BB]-{I}')",
                {base + t, base + t, CString(t == 1 ? "ЕГЭ 'основной'" : "Без предметов")});
        // Subjects go in code 2 first, so the order seen after loading must come from the codes.
        // Subject base + 11 is code 1 with two A tasks; base + 12 is code 2 with one.
        for (long s : {2L, 1L})
            Exec(
                "INSERT INTO sc_Subjects (SubjectID, TestTypeFK, SubjectCode, SubjectName, "
                "TaskAmountA) VALUES (?, ?, ?, ?, ?)",
                {base + 10 + s, base + 1, s, CString(s == 1 ? "Русский" : "Математика"),
                 s == 1 ? 2L : 1L});
        // Variant base + 21 belongs to the first subject. Variants base + 22 and base + 23 belong
        // to the second, and the last has TaskAmountA 0 and no tasks.
        Variant(21, 11, 1, 2);
        Variant(22, 12, 1, 1);
        Variant(23, 12, 2, 0);
        Task(31, 21, 1);
        Task(32, 21, 2);
        Task(33, 22, 1);
        // Tasks base + 31 and base + 32 get two categories each, but task base + 33 only one. The
        // Keys load rejects that until KeysNeedTwoCategoriesATask adds a second.
        Category(41, 31, 1);
        Category(42, 31, 2);
        Category(43, 32, 1);
        Category(44, 32, 2);
        Category(45, 33, 1);
        // The sheet, mark border and ranging rows all hang on subject base + 11; the scaling row
        // hangs on variant base + 21.
        Exec(
            "INSERT INTO sc_SubjectSheets (SubjectSheetID, SubjectFK, SheetFK, SheetCode, "
            "SheetName) VALUES (?, ?, 1, 3, 'Бланк №1')",
            {base + 51, base + 11});
        Exec(
            "INSERT INTO sc_MarkBorders (MarkBorderID, SubjectFK, Mark5, LowBorder) VALUES (?, ?, "
            "3, 4)",
            {base + 52, base + 11});
        Exec(
            "INSERT INTO sc_RangingData (RangingDataID, SubjectFK, Mark100, Rating) VALUES (?, ?, "
            "50, 0.5)",
            {base + 53, base + 11});
        Exec(
            "INSERT INTO sc_ScalingData (ScalingDataID, VariantFK, Mark100, Theta, MinSuffStat) "
            "VALUES (?, ?, 50, 0.25, 1)",
            {base + 54, base + 21});
    }
    // Only the id and the subject are offset by base; the code and TaskAmountA are stored as
    // given.
    void Variant(long id, long subject, long code, long amountA) {
        Exec(
            "INSERT INTO sc_Variants (VariantID, SubjectFK, VariantCode, TaskAmountA) VALUES (?, "
            "?, ?, ?)",
            {base + id, base + subject, code, amountA});
    }
    // The number fills both MainNumber and TaskNumber. TaskTypeCode 0 and CheckTypeCode 1 are the
    // same for every task.
    void Task(long id, long variant, long number) {
        Exec(
            "INSERT INTO sc_Tasks (TaskID, VariantFK, MainNumber, TaskTypeCode, TaskNumber, "
            "CheckTypeCode) VALUES (?, ?, ?, 0, ?, 1)",
            {base + id, base + variant, number, number});
    }
    void Category(long id, long task, long code) {
        // CategoryValue is the code as decimal text, so code 2 is stored as "2", with an empty
        // ExceptionValue.
        CString value;
        value.Format("%ld", code);
        Exec(
            "INSERT INTO sc_Categories (CategoryID, TaskFK, CategoryCode, CategoryValue, "
            "ExceptionValue) VALUES (?, ?, ?, ?, '')",
            {base + id, base + task, code, value});
    }

    // Looks a test type up by base + n among all loaded ones. The result is null when that id was
    // not loaded, so callers assert on it.
    _smart_ptr_t<CTestType> Mine(CScheme& scheme, long n) {
        return scheme.GetTestTypes()->GetByID(base + n);
    }
};

TEST_F(SchemeLoadDbTest, AnUnknownKindReadsNothing) {
    // 0 and 5 lie outside the kinds the other tests load. LoadDB must refuse them before reading
    // anything: result 0, the fixed error text, no progress call at all and an invalid scheme.
    for (long kind : {0L, 5L}) {
        CScheme scheme;
        std::vector<long> progress;
        scheme.m_pCallback = Record;
        scheme.m_lUserValue = reinterpret_cast<LPARAM>(&progress);
        CString error;
        EXPECT_EQ(scheme.LoadDB(kind, db, 1, &error), 0);
        EXPECT_EQ(error,
                  "Ошибка загрузки схемы тестирования.\nНекорректный тип схемы тестирования");
        EXPECT_TRUE(progress.empty());
        EXPECT_EQ(scheme.IsValid(), 0);
    }
}

TEST_F(SchemeLoadDbTest, EachKindLoadsItsDepth) {
    Fixture();
    // Each kind reads one level deeper. Kind 1 reads no test types, kind 2 reads test types with
    // subjects, and kind 3 adds variants, tasks and subject sheets but no categories or mark
    // borders.
    for (long kind : {1L, 2L, 3L}) {
        SCOPED_TRACE(kind);
        CScheme scheme;
        std::vector<long> progress;
        scheme.m_pCallback = Record;
        scheme.m_lUserValue = reinterpret_cast<LPARAM>(&progress);
        CString error;
        ASSERT_EQ(scheme.LoadDB(kind, db, 0, &error), 1) << error.GetString();
        EXPECT_EQ(scheme.IsValid(), 1);
        EXPECT_EQ(scheme.IsEmpty(), 0);
        EXPECT_EQ(scheme.GetSchemeTypeCode(), kind);
        EXPECT_EQ(scheme.GetHeader()->GetGenerationCode(), 6);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), 0);
        EXPECT_EQ(progress.back(), 100);
        EXPECT_EQ(scheme.GetLoadingState().Text, "Схема загружена");
        if (kind == 1) {
            EXPECT_EQ(scheme.GetTestTypes()->Size(), 0u);
            // The exact sequence of percents is fixed only for kind 1; for the other kinds only
            // the first 0 and the last 100 are checked.
            EXPECT_EQ(progress, (std::vector<long>{0, 2, 5, 75, 75, 81, 83, 93, 96, 99, 100}));
            continue;
        }
        const auto first = Mine(scheme, 1), second = Mine(scheme, 2);
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        EXPECT_EQ(first->GetTestTypeName(), "ЕГЭ 'основной'");
        EXPECT_EQ(second->GetSubjects()->Size(), 0u);
        ASSERT_EQ(first->GetSubjects()->Size(), 2u);
        const auto russian = first->GetSubjects()->Get(0), maths = first->GetSubjects()->Get(1);
        EXPECT_EQ(russian->GetSubjectCode(), 1);  // in code order
        EXPECT_EQ(maths->GetSubjectCode(), 2);
        // Kind 2 stops at subjects: no variants or sheets are read, though both are in the
        // fixture.
        if (kind == 2) {
            EXPECT_EQ(russian->GetVariants()->Size(), 0u);
            EXPECT_EQ(russian->GetSheets()->Size(), 0u);
            continue;
        }
        ASSERT_EQ(russian->GetVariants()->Size(), 1u);
        const auto variant = russian->GetVariants()->Get(0);
        ASSERT_EQ(variant->GetTasks()->Size(), 2u);
        // Category rows base + 41 and base + 42 exist for this task, yet kind 3 leaves them
        // unread.
        EXPECT_EQ(variant->GetTasks()->Get(0)->GetCategories()->Size(), 0u);
        ASSERT_EQ(maths->GetVariants()->Size(), 2u);
        // Index 1 is code 2, variant base + 23, the one inserted without tasks.
        EXPECT_EQ(maths->GetVariants()->Get(1)->GetTasks()->Size(), 0u);  // a variant without tasks
        EXPECT_EQ(russian->GetSheets()->Size(), 1u);
        // Mark border base + 52 exists, but kind 3 does not read it.
        EXPECT_EQ(russian->GetBorders()->Size(), 0u);
    }
}

TEST_F(SchemeLoadDbTest, KeysNeedTwoCategoriesATask) {
    Fixture();
    CScheme scheme;
    CString error;
    // Task base + 33 has a single category, so the Keys load fails. Only the error's prefix is
    // compared, up to the bracket that opens the task's identification.
    EXPECT_EQ(scheme.LoadDB(SchemeType::Keys, db, 0, &error), 0);
    EXPECT_EQ(error.Find("Ошибка загрузки схемы тестирования.\nСтруктура данных некорректна.\n"
                         "Некорректное число категорий (1) задания ["),
              0)
        << error.GetString();
    // A failed load still ends its loading state at 100, with the error text in place of the
    // success text.
    EXPECT_EQ(scheme.GetLoadingState().Percent, 100);
    EXPECT_EQ(scheme.GetLoadingState().Text, "Ошибка загрузки видов тестирования!");

    // After a second category is added to task base + 33, the same scheme object and error string
    // are reused, and this time the load succeeds.
    Category(46, 33, 2);
    ASSERT_EQ(scheme.LoadDB(SchemeType::Keys, db, 0, &error), 1) << error.GetString();
    const auto russian = Mine(scheme, 1)->GetSubjects()->Get(0);
    const auto variant = russian->GetVariants()->Get(0);
    ASSERT_EQ(variant->GetTasks()->Size(), 2u);
    EXPECT_EQ(variant->GetTasks()->Get(0)->GetCategories()->Size(), 2u);
    // Keys is the load that also brings the scaling, mark border and ranging rows, each fixture
    // row once.
    EXPECT_EQ(variant->GetScalings()->Size(), 1u);
    EXPECT_EQ(russian->GetBorders()->Size(), 1u);
    EXPECT_EQ(russian->GetRangings()->Size(), 1u);
    EXPECT_EQ(russian->GetSheets()->Size(), 1u);
}

TEST_F(SchemeLoadDbTest, DatabaseInfoTellsWhatTheDatabaseHolds) {
    CDataBaseInfo info;
    CString error;
    ASSERT_EQ(info.LoadDB(db, &error), 1) << error.GetString();
    // HasHistory and HasMasterScheme must be 1 on the test server; HasSchemeVersion need only be
    // non-negative.
    EXPECT_EQ(info.HasHistory(), 1);
    EXPECT_EQ(info.HasMasterScheme(), 1);
    EXPECT_GE(info.HasSchemeVersion(), 0);

    CString table = "dbo.sc_ThirdChecks";
    int exists = 0;
    // The name goes in by reference, and exists is an out value filled with 1 when the table is
    // found.
    ASSERT_EQ(CScheme::HasTable(db, table, exists, &error), 1);
    EXPECT_EQ(exists, 1);
    // A name is a value, never part of the statement: this one names no table.
    table = "dbo.sc_ThirdChecks'); DROP TABLE dbo.sc_ThirdChecks; --";
    // Its return value is not checked; only exists must be 0. The lookup that follows shows the
    // table is still there.
    CScheme::HasTable(db, table, exists, &error);
    EXPECT_EQ(exists, 0);
    table = "dbo.sc_ThirdChecks";
    ASSERT_EQ(CScheme::HasTable(db, table, exists, &error), 1);
    EXPECT_EQ(exists, 1);
}

// Texts went into the statements between quotes as they were: a name with a quote broke the
// insert.
TEST_F(SchemeLoadDbTest, SubjectRowsKeepNamesWithQuotes) {
    // Id base + 61 lies inside the Cleanup range, so a run that stops early leaves no row behind.
    CSubject subject;
    subject.SetSubjectID(base + 61);
    subject.SetTestTypeFK(base + 1);
    subject.SetSubjectCode(61);
    subject.SetSubjectName("Д'Артаньян");
    subject.SetTaskAmountB(3);
    CString error;
    ASSERT_EQ(subject.InsertSubject(db, &error), 1) << error.GetString();
    subject.SetSubjectName("O'Brien");
    ASSERT_EQ(subject.UpdateSubject(db, &error), 1) << error.GetString();

    CRecordset rs(&db);
    Open(rs, "SELECT * FROM sc_Subjects WHERE SubjectID = ?", {base + 61});
    CSubject read;
    long column = 0;
    int isNull = 1;
    // The column counter starts at 0 and isNull is preset to 1, so the check below shows
    // LoadSubject cleared it on a real row.
    ASSERT_EQ(read.LoadSubject(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(isNull, 0);
    EXPECT_EQ(read.GetSubjectName(), "O'Brien");
    // TaskAmountB was set before the insert and must survive the update of the name.
    EXPECT_EQ(read.GetTaskAmountB(), 3);
    rs.Close();

    // The deletion is confirmed by a fresh query on the same id that returns no row.
    ASSERT_EQ(subject.DeleteSubject(db, &error), 1) << error.GetString();
    CRecordset gone(&db);
    Open(gone, "SELECT * FROM sc_Subjects WHERE SubjectID = ?", {base + 61});
    EXPECT_TRUE(gone.IsEOF());
}

}  // namespace
}  // namespace SchemeLoadDbTest
