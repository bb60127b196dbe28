// The demo scheme stored in the scheme tables by the test support, loaded back whole: every
// element under its moved key, every reference moved with it.
#include <gtest/gtest.h>

#include "CCategoryArray.h"
#include "CCheckTypeArray.h"
#include "CCuratorArray.h"
#include "CDepartmentArray.h"
#include "CExamArray.h"
#include "CExamVariantArray.h"
#include "CMarkBorderArray.h"
#include "CRegionArray.h"
#include "CScheme.h"
#include "CSheetArray.h"
#include "CSheetConformityArray.h"
#include "CSheetFieldArray.h"
#include "CSheetRuleArray.h"
#include "CSubjectArray.h"
#include "CSubjectSheetArray.h"
#include "CTaskArray.h"
#include "CTestTypeArray.h"
#include "CVariantArray.h"
#include "DbTestServer.h"
#include "DemoScheme.h"
#include "ModelTables.h"
#include "StoredDemoScheme.h"

namespace StoredDemoSchemeTest {
namespace {

using namespace SCHEME;

namespace Demo = QorTest::Demo;
using Key = QorTest::StoredDemoScheme::Key;

class StoredDemoSchemeTest : public DbFixture {};

// Store writes the demo with its keys moved, and stored.Moved maps a demo key of a given Key kind
// to the stored one. The demo tree is then walked and each element is looked up in the loaded
// scheme. IDs and test type, region and curator codes go through Moved, while subject, sheet and
// variant codes are looked up unchanged.
TEST_F(StoredDemoSchemeTest, EveryElementLoadsBackUnderItsMovedKeys) {
    QorTest::StoredDemoScheme stored(db);
    CString error;
    ASSERT_TRUE(stored.Store(&error)) << error.GetString();
    const auto demo = Demo::MakeScheme(&error);
    ASSERT_TRUE(demo) << error.GetString();
    CScheme scheme;
    ASSERT_EQ(scheme.LoadDB(SchemeType::Keys, db, 1, &error), 1) << error.GetString();

    for (const auto& demoType : *demo->GetTestTypes()) {
        // SCOPED_TRACE adds the test type name to every failure inside the nested loops.
        SCOPED_TRACE(demoType->GetTestTypeName().GetString());
        const auto testType = scheme.GetTestTypes()->GetByCode(
            stored.Moved(Key::TestTypeCode, demoType->GetTestTypeCode()));
        ASSERT_TRUE(testType);
        EXPECT_EQ(testType->GetTestTypeID(),
                  stored.Moved(Key::TestTypeID, demoType->GetTestTypeID()));
        EXPECT_EQ(testType->GetPackageMacros(), demoType->GetPackageMacros());
        ASSERT_EQ(testType->GetSubjects()->Size(), demoType->GetSubjects()->Size());
        for (const auto& demoSubject : *demoType->GetSubjects()) {
            const auto subject = testType->GetSubjects()->GetByCode(demoSubject->GetSubjectCode());
            ASSERT_TRUE(subject);
            EXPECT_EQ(subject->GetSubjectID(),
                      stored.Moved(Key::Subject, demoSubject->GetSubjectID()));
            EXPECT_EQ(subject->GetBorders()->Size(), demoSubject->GetBorders()->Size());
            EXPECT_EQ(subject->GetTasksConfig()->ExerciseCount(),
                      demoSubject->GetTasksConfig()->ExerciseCount());
            ASSERT_EQ(subject->GetSheets()->Size(), demoSubject->GetSheets()->Size());
            for (const auto& demoSheet : *demoSubject->GetSheets()) {
                const auto sheet = subject->GetSheets()->GetByCode(demoSheet->GetSheetCode());
                ASSERT_TRUE(sheet && sheet->GetSheet());
                // The subject's sheet reference must point to the moved sheet ID, so references
                // were rewritten along with the keys.
                EXPECT_EQ(sheet->GetSheet()->GetSheetID(),
                          stored.Moved(Key::Sheet, demoSheet->GetSheet()->GetSheetID()));
            }
            ASSERT_EQ(subject->GetVariants()->Size(), demoSubject->GetVariants()->Size());
            for (const auto& demoVariant : *demoSubject->GetVariants()) {
                const auto variant =
                    subject->GetVariants()->GetByCode(demoVariant->GetVariantCode());
                ASSERT_TRUE(variant);
                ASSERT_EQ(variant->GetTasks()->Size(), demoVariant->GetTasks()->Size());
                // Tasks are compared by index, so their order must survive storing.
                for (unsigned long t = 0; t < demoVariant->GetTasks()->Size(); ++t) {
                    const auto demoTask = demoVariant->GetTasks()->Get(t);
                    const auto task = variant->GetTasks()->Get(t);
                    EXPECT_EQ(task->GetMainNumber(), demoTask->GetMainNumber());
                    ASSERT_TRUE(task->GetCheckType());
                    // Check types are compared by name, with their keys not compared.
                    EXPECT_EQ(task->GetCheckType()->GetCheckTypeName(),
                              demoTask->GetCheckType()->GetCheckTypeName());
                    EXPECT_EQ(task->GetCategories()->Size(), demoTask->GetCategories()->Size());
                }
            }
        }
    }
    for (const auto& demoSheet : *demo->GetSheets()) {
        // Top-level sheets are found by moved ID, then fields are compared in order by name.
        const auto sheet =
            scheme.GetSheets()->GetByID(stored.Moved(Key::Sheet, demoSheet->GetSheetID()));
        ASSERT_TRUE(sheet) << demoSheet->GetSheetName().GetString();
        EXPECT_EQ(sheet->GetSheetName(), demoSheet->GetSheetName());
        EXPECT_EQ(sheet->GetFields()->Size(), demoSheet->GetFields()->Size());
        EXPECT_EQ(sheet->GetRules()->Size(), demoSheet->GetRules()->Size());
        EXPECT_EQ(sheet->GetConformities()->Size(), demoSheet->GetConformities()->Size());
        for (unsigned long f = 0; f < demoSheet->GetFields()->Size(); ++f)
            EXPECT_EQ(sheet->GetFields()->Get(f)->GetFieldName(),
                      demoSheet->GetFields()->Get(f)->GetFieldName());
    }
    for (const auto& demoExam : *demo->GetExams()) {
        const auto exam =
            scheme.GetExams()->GetByID(stored.Moved(Key::Exam, demoExam->GetExamID()));
        ASSERT_TRUE(exam) << demoExam->GetExamID();
        // The exam's subject reference is moved with the same mapping as the subject's own ID.
        EXPECT_EQ(exam->GetSubjectFK(), stored.Moved(Key::Subject, demoExam->GetSubjectFK()));
        EXPECT_EQ(exam->GetExamDate(), demoExam->GetExamDate());
        EXPECT_EQ(exam->GetVariants()->Size(), demoExam->GetVariants()->Size());
    }
    for (const auto& demoRegion : *demo->GetRegions()) {
        const auto region =
            scheme.GetRegions()->GetByCode(stored.Moved(Key::Region, demoRegion->GetRegionCode()));
        ASSERT_TRUE(region);
        EXPECT_EQ(region->GetRegionName(), demoRegion->GetRegionName());
    }
    for (const auto& demoCurator : *demo->GetCurators())
        EXPECT_TRUE(scheme.GetCurators()->GetByCode(
            stored.Moved(Key::Curator, demoCurator->GetCuratorCode())));
    // The department code goes through DepartmentCode rather than Moved, while its region and
    // curator references go through Moved.
    const auto department =
        scheme.GetDepartments()->GetByCode(stored.DepartmentCode(Demo::DepartmentCode));
    ASSERT_TRUE(department);
    EXPECT_EQ(department->GetDepartmentName(), Demo::DepartmentName);
    EXPECT_EQ(department->GetRegionCode(), stored.Moved(Key::Region, Demo::RegionCode));
    EXPECT_EQ(department->GetCuratorCode(), stored.Moved(Key::Curator, Demo::CuratorCode));
}

// A test program that ended before its clean-up leaves rows in the range of its process id; a
// later one with the same id stores over them.
TEST_F(StoredDemoSchemeTest, RowsLeftInTheRangeByAnEarlierProcessAreReplaced) {
    CString error;
    QorTest::StoredDemoScheme earlier(db);
    ASSERT_TRUE(earlier.Store(&error)) << error.GetString();
    // Both objects are alive at once, so the later Store runs right after the earlier one and over
    // its rows.
    QorTest::StoredDemoScheme later(db);
    EXPECT_TRUE(later.Store(&error)) << error.GetString();
}

}  // namespace
}  // namespace StoredDemoSchemeTest
