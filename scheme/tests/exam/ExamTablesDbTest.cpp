// Test types, exams and exam variants against the test server: their rows written with quotes in
// the texts, exams loaded in one pass with their variants, and exam variant codes stored one
// variant or a whole array at a time.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "CExamArray.h"
#include "CRecordset.h"
#include "ModelTables.h"
#include "Recordset.h"
#include "SchemeDbTest.h"

namespace ExamTablesDbTest {
namespace {

using namespace SCHEME;

// The text mixes single and double quotes, so an insert and read-back show that the statements
// keep such texts intact.
const char kQuoted[] = "O'Brien \"Север\" д'Артаньян";

using Row = std::tuple<long, long, long, long>;

// Every ID or exam reference the tests write lies between base and base + 99, so that Cleanup and
// StoredRows touch only this run's rows.
class ExamTablesTest : public SchemeDbTest {
protected:
    // Variant rows have no ID of their own in the range, so they are removed through their exam
    // reference.
    void Cleanup() override {
        const std::vector<CDatabaseParam> range = {base, base + 99};
        Exec("DELETE FROM sc_TestTypes WHERE TestTypeID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Subjects WHERE SubjectID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Exams WHERE ExamID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_ExamVariants WHERE ExamFK BETWEEN ? AND ?", range);
    }

    // Subjects are written with plain SQL. Loading exams takes each exam's test type from its
    // subject row.
    void AddSubject(long id, long testType, long code, const char* name) {
        Exec(
            "INSERT INTO sc_Subjects (SubjectID, TestTypeFK, SubjectCode, SubjectName) "
            "VALUES (?, ?, ?, ?)",
            {id, testType, code, name});
    }

    // Wave 2 and exam type 1 are fixed. Tests vary only the ID, the subject and the date.
    _smart_ptr_t<CExam> Exam(long id, long subject, const char* date) {
        _smart_ptr_t<CExam> exam(new CExam);
        exam->SetExamID(id);
        exam->SetSubjectFK(subject);
        exam->SetWaveCode(2);
        exam->SetExamDate(date);
        exam->SetExamType(1);
        return exam;
    }

    // EXPECT is used rather than ASSERT because the helper returns a value. A code text that fails
    // to parse is reported together with that text.
    _smart_ptr_t<CExamVariant> Variant(long exam, long technology, long zone, const char* codes) {
        _smart_ptr_t<CExamVariant> variant(new CExamVariant);
        variant->SetExamFK(exam);
        variant->SetTechnologyCode(technology);
        variant->SetZoneCode(zone);
        EXPECT_EQ(variant->SetVariantCodes(CString(codes)), 1) << codes;
        return variant;
    }

    /// The stored variant rows of this process's exams.
    std::set<Row> StoredRows() {
        std::set<Row> rows;
        CRecordset rs(&db);
        Open(rs,
             "SELECT ExamFK, TechnologyCode, ZoneCode, VariantCode FROM sc_ExamVariants "
             "WHERE ExamFK BETWEEN ? AND ?",
             {base, base + 99});
        // If the query fails to open, the loop never runs and an empty set is returned.
        while (rs.IsOpen() && !rs.IsEOF()) {
            long v[4] = {0, 0, 0, 0};
            for (short c = 0; c < 4; ++c)
                Recordset::GetFieldValue(rs, c, v[c]);
            rows.emplace(v[0] - base, v[1], v[2], v[3]);
            rs.MoveNext();
        }
        return rows;
    }
    // Counts the distinct stored rows whose exam offset equals exam minus base.
    long CountRows(long exam) {
        long count = 0;
        for (const Row& row : StoredRows())
            count += std::get<0>(row) == exam - base;
        return count;
    }
};

TEST_F(ExamTablesTest, TestTypesInsertUpdateDeleteAndReadTheirSixColumns) {
    TESTTYPE record;
    record.TestTypeID = base + 1;
    record.TestTypeCode = 4;
    record.TestTypeName = kQuoted;
    record.ReplaceMacros = "-?3";
    record.PackageMacros = "[SSS]-[EE]-{I}";
    record.Description = "вид 'тестирования'";
    const _smart_ptr_t<CTestType> testType = CTestType::Create(record);
    CString error;
    ASSERT_EQ(testType->InsertTestType(db, &error), 1) << error.GetString();
    testType->SetTestTypeName("Новое 'имя'");
    ASSERT_EQ(testType->UpdateTestType(db, &error), 1) << error.GetString();

    CRecordset rs(&db);
    Open(rs, "SELECT * FROM sc_TestTypes WHERE TestTypeID = ?", {base + 1});
    ASSERT_FALSE(rs.IsEOF());
    CTestType read;
    long column = 0;
    int isNull = -1;
    // The static is reset so that the later check proves LoadTestType itself set it to the ID just
    // read.
    CTestTypeArray::LastTestTypeID = 0;
    // Reading starts at column 0 and moves the column forward past the six test-type columns,
    // ending at 6. isNull is set to 0 for this non-null row.
    ASSERT_EQ(read.LoadTestType(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(column, 6);
    EXPECT_EQ(isNull, 0);
    EXPECT_EQ(read.GetTestTypeCode(), 4);
    EXPECT_EQ(read.GetTestTypeName(), "Новое 'имя'");
    EXPECT_EQ(read.GetPackageMacros(), "[SSS]-[EE]-{I}");
    EXPECT_EQ(read.GetDescription(), "вид 'тестирования'");
    EXPECT_EQ(CTestTypeArray::LastTestTypeID, base + 1);
    rs.Close();

    // The same key twice: the server's text replaces the error text.
    error = "прежний текст";
    EXPECT_EQ(testType->InsertTestType(db, &error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_NE(error, "прежний текст");

    ASSERT_EQ(testType->DeleteTestType(db, &error), 1) << error.GetString();
    CRecordset gone(&db);
    Open(gone, "SELECT * FROM sc_TestTypes WHERE TestTypeID = ?", {base + 1});
    EXPECT_TRUE(gone.IsEOF());
}

TEST_F(ExamTablesTest, ExamsLoadInOnePassWithTheirVariants) {
    AddSubject(base + 2, base + 1, 18, "Литература");
    AddSubject(base + 3, base + 1, 2, "Математика");
    CString error;
    ASSERT_EQ(Exam(base + 10, base + 2, "2026-06-01")->InsertExam(db, &error), 1)
        << error.GetString();
    ASSERT_EQ(Exam(base + 11, base + 3, "2026-06-05")->InsertExam(db, &error), 1);
    ASSERT_EQ(Exam(base + 12, base + 3, "2026-06-05")->InsertExam(db, &error), 1);
    ASSERT_EQ(Variant(base + 10, 2, 0, "5")->InsertExamVariant(db, &error), 1) << error.GetString();
    // This variant is inserted after the technology 2 one, yet it is read back first, and its
    // codes "3,1,2" come back as 1, 2, 3.
    ASSERT_EQ(Variant(base + 10, 1, 0, "3,1,2")->InsertExamVariant(db, &error), 1);

    CExamArray exams;
    ASSERT_EQ(exams.LoadExamArray(SchemeType::Dictionaries, db, &error), 1) << error.GetString();
    const _smart_ptr_t<CExam> first = exams.GetByID(base + 10);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTestTypeFK(), base + 1);
    EXPECT_EQ(first->GetSubjectFK(), base + 2);
    EXPECT_EQ(first->GetWaveCode(), 2);
    EXPECT_EQ(first->GetExamDate(), "2026-06-01");
    EXPECT_EQ(first->GetExamType(), 1);
    const CExamVariantArray& variants = *first->GetVariants();
    ASSERT_EQ(variants.Size(), 2u);
    EXPECT_EQ(variants.Get(0)->GetTechnologyCode(), 1);
    EXPECT_EQ(*variants.Get(0)->GetVariantCodes(), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(variants.Get(0)->GetExamFK(), base + 10);
    EXPECT_EQ(*variants.Get(1)->GetVariantCodes(), (std::vector<long>{5}));
    // Exams without variants, on one date: two entries with empty variant arrays.
    ASSERT_TRUE(exams.GetByID(base + 11));
    ASSERT_TRUE(exams.GetByID(base + 12));
    EXPECT_EQ(exams.GetByID(base + 11)->GetVariants()->Size(), 0u);
    EXPECT_EQ(exams.GetByID(base + 12)->GetVariants()->Size(), 0u);
    // GE rather than EQ is used because rows outside this run may carry higher IDs.
    EXPECT_GE(CExamArray::LastExamID, base + 12);

    // An empty scheme holds no exams: nothing is asked.
    ASSERT_EQ(exams.LoadExamArray(SchemeType::Empty, db, &error), 1);
    EXPECT_EQ(exams.Size(), 0u);
}

TEST_F(ExamTablesTest, ExamsUpdateDeleteAndRefuseAnIDOfZero) {
    AddSubject(base + 2, base + 1, 18, "Литература");
    const _smart_ptr_t<CExam> exam = Exam(base + 10, base + 2, "2026-06-01");
    CString error;
    ASSERT_EQ(exam->InsertExam(db, &error), 1) << error.GetString();
    // A quote inside the date text has to survive both the update and the reload.
    exam->SetExamDate("2026-07-0'1");
    ASSERT_EQ(exam->UpdateExam(db, &error), 1) << error.GetString();
    CExamArray exams;
    // The Keys scheme kind also loads exams, so the updated date can be checked through it.
    ASSERT_EQ(exams.LoadExamArray(SchemeType::Keys, db, &error), 1);
    ASSERT_TRUE(exams.GetByID(base + 10));
    EXPECT_EQ(exams.GetByID(base + 10)->GetExamDate(), "2026-07-0'1");

    ASSERT_EQ(exam->DeleteExam(db, &error), 1);
    ASSERT_EQ(exams.LoadExamArray(SchemeType::Keys, db, &error), 1);
    EXPECT_FALSE(exams.GetByID(base + 10));

    // An exam ID of 0 is refused. The refusal's own message replaces the earlier error text.
    const _smart_ptr_t<CExam> unnumbered = Exam(0, base + 2, "2026-06-01");
    error = "прежний текст";
    EXPECT_EQ(unnumbered->InsertExam(db, &error), 0);
    EXPECT_EQ(error, "Неверный идентификатор экзамена (0).");
}

TEST_F(ExamTablesTest, ExamVariantCodesAreStoredOncePerCodeInGroupsUpdatedAndDeleted) {
    // The separate 7 already lies inside 1-250, so 250 rows are stored, not 251.
    CString codes = "1-250,7";
    const _smart_ptr_t<CExamVariant> variant = Variant(base + 10, 1, 3, codes);
    CString error;
    ASSERT_EQ(variant->InsertExamVariant(db, &error), 1) << error.GetString();
    EXPECT_EQ(CountRows(base + 10), 250);

    ASSERT_EQ(variant->SetVariantCodes(CString("1-3")), 1);
    // An update replaces the variant's rows with the new code set, leaving exactly codes 1 to 3.
    ASSERT_EQ(variant->UpdateExamVariant(db, &error), 1) << error.GetString();
    EXPECT_EQ(StoredRows(), (std::set<Row>{{10, 1, 3, 1}, {10, 1, 3, 2}, {10, 1, 3, 3}}));

    // Nothing to store: nothing sent.
    ASSERT_EQ(Variant(base + 11, 1, 0, "")->InsertExamVariant(db, &error), 1);
    // The delete removes every row of this exam, technology and zone. Exam base + 11 had none, so
    // the table ends empty.
    ASSERT_EQ(variant->DeleteExamVariant(db, &error), 1) << error.GetString();
    EXPECT_EQ(StoredRows(), std::set<Row>());
}

// Merge replaces all rows of the exam named by the array's first variant. The technology 1 row
// with code 9 is therefore removed, while exam base + 21 keeps its row with code 4.
TEST_F(ExamTablesTest, MergeReplacesTheFirstExamsCodesAndLeavesOtherExams) {
    CString error;
    ASSERT_EQ(Variant(base + 20, 1, 0, "9")->InsertExamVariant(db, &error), 1);
    ASSERT_EQ(Variant(base + 20, 1, 0, "1")->InsertExamVariant(db, &error), 1);
    ASSERT_EQ(Variant(base + 21, 1, 0, "4")->InsertExamVariant(db, &error), 1);

    CExamVariantArray array;
    array.Add(Variant(base + 20, 1, 0, "1-2"));
    array.Add(Variant(base + 20, 2, 0, "3"));
    ASSERT_EQ(array.Merge(db, &error), 1) << error.GetString();
    EXPECT_EQ(StoredRows(),
              (std::set<Row>{{20, 1, 0, 1}, {20, 1, 0, 2}, {20, 2, 0, 3}, {21, 1, 0, 4}}));

    // A first variant without codes gives no rows of its own.
    CExamVariantArray second;
    // The first variant has no codes, yet the exam's technology 1 rows (codes 1 and 2) still
    // disappear. The exam to clear is taken from the first variant whether or not it has codes.
    second.Add(Variant(base + 20, 1, 0, ""));
    second.Add(Variant(base + 20, 2, 0, "3-4"));
    ASSERT_EQ(second.Merge(db, &error), 1) << error.GetString();
    EXPECT_EQ(StoredRows(), (std::set<Row>{{20, 2, 0, 3}, {20, 2, 0, 4}, {21, 1, 0, 4}}));

    // No code at all: refused, nothing changed.
    CExamVariantArray empty;
    empty.Add(Variant(base + 20, 1, 0, ""));
    error = "прежний текст";
    // When no variant has any code, Merge returns 0 and the three stored rows stay.
    EXPECT_EQ(empty.Merge(db, &error), 0);
    EXPECT_EQ(error, "Нет кодов вариантов для сохранения.");
    EXPECT_EQ(StoredRows().size(), 3u);

    CExamVariantArray none;
    // An empty array returns 1. An array with a null entry returns 0 and names its position
    // counting from 1.
    EXPECT_EQ(none.Merge(db, &error), 1);
    none.Add(_smart_ptr_t<CExamVariant>());
    EXPECT_EQ(none.Merge(db, &error), 0);
    EXPECT_EQ(error, "Нет варианта в позиции №1");
}

}  // namespace
}  // namespace ExamTablesDbTest
