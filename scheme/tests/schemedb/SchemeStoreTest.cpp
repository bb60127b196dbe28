// A whole scheme converted to another contents kind, stored as a version and read back, and the
// newest stored version loaded.
#include <gtest/gtest.h>

#include "CExamArray.h"
#include "CMarkBorderArray.h"
#include "CScheme.h"
#include "CSchemeVersion.h"
#include "CSheetFieldArray.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "CVariantArray.h"
#include "DemoScheme.h"
#include "ModelTables.h"
#include "Recordset.h"
#include "SchemeDbTest.h"
#include "SchemeGlobal.h"
#include "TempDir.h"
#include "schemedb/VersionStatements.h"

namespace SchemeStoreTest {
namespace {

using namespace SCHEME;

namespace Demo = QorTest::Demo;

// The demo build error is recorded as a failure here. Every caller still ASSERTs on the pointer,
// since a failed EXPECT does not stop the test.
_smart_ptr_t<CScheme> DemoScheme() {
    CString error;
    auto scheme = Demo::MakeScheme(&error);
    EXPECT_TRUE(scheme) << error.GetString();
    return scheme;
}

// Converting to the empty kind returns 1 and copies only the header's version text. The target's
// test types, sheets and departments stay empty, and the source keeps its Keys kind.
TEST(SchemeConvertTest, EmptyKindKeepsOnlyTheHeader) {
    auto scheme = DemoScheme();
    ASSERT_TRUE(scheme);
    CScheme target;
    CString error;
    ASSERT_EQ(scheme->Convert(SchemeType::Empty, target, &error), 1) << error.GetString();
    EXPECT_EQ(target.GetSchemeTypeCode(), SchemeType::Empty);
    EXPECT_EQ(scheme->GetSchemeTypeCode(), SchemeType::Keys);
    EXPECT_EQ(target.GetHeader()->GetShortSchemeVersion(),
              scheme->GetHeader()->GetShortSchemeVersion());
    EXPECT_EQ(target.GetTestTypes()->Size(), 0u);
    EXPECT_EQ(target.GetSheets()->Size(), 0u);
    EXPECT_EQ(target.GetDepartments()->Size(), 0u);
}

// Kinds 2, 4 and 0 each return 0 with the same error text.
TEST(SchemeConvertTest, OtherKindsAreRefusedWithTheTargetCleared) {
    auto scheme = DemoScheme();
    ASSERT_TRUE(scheme);
    for (long kind : {2L, 4L, 0L}) {
        CScheme target;
        // The target is filled first, so the later size check shows that a refused conversion
        // empties it rather than leaving old contents.
        Demo::BuildScheme(target);
        CString error;
        EXPECT_EQ(scheme->Convert(kind, target, &error), 0) << kind;
        EXPECT_EQ(error, "Неверный тип схемы тестирования.");
        EXPECT_EQ(target.GetTestTypes()->Size(), 0u);
    }
}

// The kind-3 copy makes new test type, subject, sheet and sheet-field objects with the same IDs
// and counts. However, each subject's variant and sheet arrays are the very objects of the source.
TEST(SchemeConvertTest, SubjectsKindCopiesElementsAndSharesSubjectArrays) {
    auto scheme = DemoScheme();
    ASSERT_TRUE(scheme);
    CScheme target;
    CString error;
    ASSERT_EQ(scheme->Convert(3, target, &error), 1) << error.GetString();
    EXPECT_EQ(target.GetSchemeTypeCode(), 3);
    ASSERT_EQ(target.GetTestTypes()->Size(), scheme->GetTestTypes()->Size());
    for (unsigned long t = 0; t < scheme->GetTestTypes()->Size(); ++t) {
        const auto source = scheme->GetTestTypes()->Get(t);
        const auto copy = target.GetTestTypes()->Get(t);
        EXPECT_NE(source.get(), copy.get());
        EXPECT_EQ(copy->GetTestTypeID(), source->GetTestTypeID());
        ASSERT_EQ(copy->GetSubjects()->Size(), source->GetSubjects()->Size());
        for (unsigned long s = 0; s < source->GetSubjects()->Size(); ++s) {
            const auto subject = source->GetSubjects()->Get(s);
            const auto subjectCopy = copy->GetSubjects()->Get(s);
            EXPECT_NE(subject.get(), subjectCopy.get());
            // Pointer equality here means a change to a copied subject's variants or sheets is
            // seen through the source scheme too.
            EXPECT_EQ(subjectCopy->GetVariants().get(), subject->GetVariants().get());
            EXPECT_EQ(subjectCopy->GetSheets().get(), subject->GetSheets().get());
            EXPECT_EQ(subjectCopy->GetVariants()->Size(), subject->GetVariants()->Size());
        }
    }
    EXPECT_EQ(target.GetExams()->Size(), scheme->GetExams()->Size());
    EXPECT_EQ(target.GetFields()->Size(), scheme->GetFields()->Size());
    ASSERT_EQ(target.GetSheets()->Size(), scheme->GetSheets()->Size());
    const auto sheet = scheme->GetSheets()->Get(0);
    const auto sheetCopy = target.GetSheets()->Get(0);
    EXPECT_NE(sheet.get(), sheetCopy.get());
    ASSERT_EQ(sheetCopy->GetFields()->Size(), sheet->GetFields()->Size());
    EXPECT_NE(sheetCopy->GetFields()->Get(0).get(), sheet->GetFields()->Get(0).get());
    EXPECT_EQ(target.GetRegions()->Size(), scheme->GetRegions()->Size());
    EXPECT_EQ(target.GetDepartments()->Size(), scheme->GetDepartments()->Size());

    // The copy is written and read back as a scheme of its own kind.
    QorTest::TempDir dir;
    // The copy is written to a file under a temporary directory, which is assumed removed when dir
    // goes out of scope. Reading the file back keeps kind 3 and the source's counts.
    ASSERT_EQ(target.SaveFile(dir.Text("kind3.fsi"), &error), 1) << error.GetString();
    CScheme read;
    ASSERT_EQ(read.LoadFile(dir.Text("kind3.fsi"), 1, &error), 1) << error.GetString();
    EXPECT_EQ(read.GetSchemeTypeCode(), 3);
    EXPECT_EQ(read.GetTestTypes()->Size(), scheme->GetTestTypes()->Size());
    EXPECT_EQ(read.GetSheets()->Size(), scheme->GetSheets()->Size());
}

// Each test's rows are deleted by ID range from every scheme table, with dat_SchemeVersions last
// in the list.
class SchemeStoreTest : public SchemeDbTest {
protected:
    void Cleanup() override {
        for (const char* table : {"dat_Exams", "dat_MarkBorders", "dat_Waves", "dat_Sheets",
                                  "dat_Subjects", "dat_TestTypes", "dat_SchemeVersions"}) {
            CString sql;
            sql.Format("DELETE FROM %s WHERE SchemeVersionID BETWEEN ? AND ?", table);
            // The first range covers IDs base to base+99, used as Text(base + n). The second range
            // covers the Newest IDs.
            Exec(sql, {double(base), double(base + 99)});
            Exec(sql, {Newest(0), Newest(99)});
        }
    }
    /// IDs above every other test's, for the newest-version test.
    double Newest(long n) const { return 2000000000.0 + double(base) + double(n); }
    // "%.0f" prints a whole-number double with no decimals or exponent, so 2000000125.0 becomes
    // "2000000125".
    static CString Text(double id) {
        CString text;
        text.Format("%.0f", id);
        return text;
    }
    // The ID is bound through VersionParam instead of being pasted into the statement text.
    long Count(const char* table, const CString& id) {
        return CountRows(table, "SchemeVersionID", QorDat::Internal::VersionParam(id));
    }
};

// Filter 0 and the Keys kind store the demo flat. The expected counts (3, 4, 4, 11, 3) are those
// of the demo scheme. The scheme bytes are not kept in memory after the store.
TEST_F(SchemeStoreTest, AVersionIsStoredWithItsFlatCopiesAndReadBack) {
    auto scheme = DemoScheme();
    ASSERT_TRUE(scheme);
    const CString id = Text(base + 1);
    CString error;
    auto version =
        CSchemeVersion::CreateDB(*scheme, 0, id, "01.02.2026", SchemeType::Keys, db, &error);
    ASSERT_TRUE(version) << error.GetString();
    EXPECT_EQ(version->GetSchemeData()->m_dwDataLength, 0u);
    EXPECT_EQ(Count("dat_SchemeVersions", id), 1);
    EXPECT_EQ(Count("dat_TestTypes", id), 3);
    EXPECT_EQ(Count("dat_Subjects", id), 4);
    EXPECT_EQ(Count("dat_MarkBorders", id), 4);
    EXPECT_EQ(Count("dat_Sheets", id), 11);
    EXPECT_EQ(Count("dat_Exams", id), 3);
    // Waves are counted from the global CExam wave list, not from the scheme.
    EXPECT_EQ(Count("dat_Waves", id), long(CExam::GetWaves()->Size()));

    CScheme read;
    ASSERT_EQ(version->LoadScheme(read, db, &error), 1) << error.GetString();
    EXPECT_EQ(read.GetSchemeTypeCode(), SchemeType::Keys);
    // The loaded version text comes from the stored ID plus ".00", not from the demo header.
    EXPECT_EQ(read.GetHeader()->GetShortSchemeVersion(), id + ".00");
    EXPECT_EQ(read.GetTestTypes()->Size(), 3u);
    EXPECT_EQ(read.GetExams()->Size(), 3u);
    // InitPointers succeeding shows that the loaded elements' cross-references resolve.
    EXPECT_EQ(read.InitPointers(&error), 1) << error.GetString();

    // The same ID again: nothing of the second attempt stays.
    EXPECT_FALSE(
        CSchemeVersion::CreateDB(*scheme, 0, id, "02.02.2026", SchemeType::Keys, db, &error));
    // Find returning 0 means the error text begins with the insert-failure line, and further
    // detail may follow it.
    EXPECT_EQ(error.Find("Ошибка добавления данных в таблицу."), 0) << error.GetString();
    EXPECT_EQ(Count("dat_TestTypes", id), 3);
}

// Filter 1 with kind 3 stores one sheet row.
TEST_F(SchemeStoreTest, AConvertedAndFilteredVersion) {
    auto scheme = DemoScheme();
    ASSERT_TRUE(scheme);
    const CString id = Text(base + 2);
    CString error;
    // Of the demo's subject sheets (codes 1 to 5) the filter keeps mathematics' form of code 3.
    auto version = CSchemeVersion::CreateDB(*scheme, 1, id, "01.02.2026", 3, db, &error);
    ASSERT_TRUE(version) << error.GetString();
    EXPECT_EQ(Count("dat_Sheets", id), 1);
    // Kind 3 shares each subject's sheet array with the source, as the convert test shows. So the
    // filter's effect is visible in the caller's scheme, even though its type code is unchanged.
    for (const auto& testType : *scheme->GetTestTypes())
        for (const auto& subject : *testType->GetSubjects())
            EXPECT_EQ(subject->GetSheets()->Size(),
                      subject->GetSubjectID() == QorTest::Demo::MathematicsSubjectID ? 1u : 0u)
                << subject->GetSubjectID();
    EXPECT_EQ(scheme->GetSchemeTypeCode(), SchemeType::Keys);  // the caller's kind stays

    CScheme read;
    ASSERT_EQ(version->LoadScheme(read, db, &error), 1) << error.GetString();
    EXPECT_EQ(read.GetSchemeTypeCode(), 3);

    // An ID that is not a plain number is refused. The error joins the insert line and the
    // invalid-number line with a newline.
    EXPECT_FALSE(CSchemeVersion::CreateDB(*scheme, 0, "5 OR 1=1", "01.02.2026", 3, db, &error));
    EXPECT_EQ(error, "Ошибка добавления данных в таблицу.\nНекорректный номер версии схемы.");
}

// Newest(2) holds the Keys kind and Newest(1) the Empty kind. The loaded scheme has Keys and
// Newest(2)'s version text, so the higher ID won despite its earlier date.
TEST_F(SchemeStoreTest, TheNewestVersionLoads) {
    auto scheme = DemoScheme();
    ASSERT_TRUE(scheme);
    CString error;
    // Stored newest first, dated older: the ID decides.
    ASSERT_TRUE(CSchemeVersion::CreateDB(*scheme, 0, Text(Newest(2)), "01.01.2020",
                                         SchemeType::Keys, db, &error))
        << error.GetString();
    ASSERT_TRUE(CSchemeVersion::CreateDB(*scheme, 0, Text(Newest(1)), "01.01.2030",
                                         SchemeType::Empty, db, &error))
        << error.GetString();
    CScheme read;
    ASSERT_EQ(GLOBAL::LoadScheme(read, db, &error), 1) << error.GetString();
    EXPECT_EQ(read.GetSchemeTypeCode(), SchemeType::Keys);
    EXPECT_EQ(read.GetHeader()->GetShortSchemeVersion(), Text(Newest(2)) + ".00");
    EXPECT_EQ(read.GetTestTypes()->Size(), 3u);
}

}  // namespace
}  // namespace SchemeStoreTest
