/*
 * Checks which test type, subject and sheet EssayArchiveLayout picks from a scheme. Each case
 * builds the demo scheme, changes it, then calls the function with all three out pointers set to a
 * non-null sentinel. Traced through the cases: subject code 1 of the essay test type wins wherever
 * it stands, else the first subject, and in either case that subject's first sheet. When a step
 * finds nothing, the call returns 0, leaves the pointers found so far and nulls the rest.
 */
#include "EssayArchiveLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CScheme.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "DemoScheme.h"

namespace EssayArchiveLayoutTest {
namespace {

namespace Demo = QorTest::Demo;
using namespace SCHEME;

_smart_ptr_t<CSubjectArray> EssaySubjects(CScheme& scheme) {
    return scheme.GetTestTypes()->GetByCode(Demo::EssayTestTypeCode)->GetSubjects();
}

/// A subject of the essay test type with one answer form.
_smart_ptr_t<CSubject> OtherSubject(long id, long code, long sheetCode) {
    _smart_ptr_t<CSubject> subject =
        Demo::Detail::Subject(id, Demo::EssayTestTypeID, code, "Изложение", "Изложению", 501, 0);
    subject->GetSheets()->Clear();
    Demo::Detail::AddSubjectSheet(*subject, Demo::EssaySheetID, sheetCode, "Бланк изложения");
    return subject;
}

TEST(EssayArchiveLayout, TakesSubjectOneOfTestTypeOneElseItsFirstSubjectAndThatSubjectsFirstSheet) {
    struct Case {
        const char* what;
        std::function<void(CScheme&)> change;
        int result;
        long testType;  // codes found, -1 for none
        long subject;
        long sheet;
    };
    // clang-format off
    const Case cases[] = {
        {"the demo scheme", [](CScheme&) {}, 1, 1, 1, 5},
        {"subject 1 after another", [](CScheme& s) {
             // Re-adds the demo's essay subject after a subject with code 7, so code 1 is no
             // longer first.
             auto subjects = EssaySubjects(s);
             auto essay = subjects->Get(0);
             subjects->Clear();
             subjects->Add(OtherSubject(41, 7, 6));
             subjects->Add(essay);
         }, 1, 1, 1, 5},
        {"no subject 1: the first", [](CScheme& s) {
             EssaySubjects(s)->Clear();
             EssaySubjects(s)->Add(OtherSubject(41, 7, 6));
             EssaySubjects(s)->Add(OtherSubject(42, 8, 9));
         }, 1, 1, 7, 6},
        {"a subject without sheets", [](CScheme& s) {
             EssaySubjects(s)->Get(0)->GetSheets()->Clear();
         }, 0, 1, 1, -1},
        {"a test type without subjects", [](CScheme& s) { EssaySubjects(s)->Clear(); },
         0, 1, -1, -1},
        {"no test type 1", [](CScheme& s) {
             auto testTypes = s.GetTestTypes();
             std::vector<_smart_ptr_t<CTestType>> kept;
             // Rebuilds the test type list without the essay type, keeping the others in their
             // order.
             for (unsigned long i = 0; i < testTypes->Size(); ++i)
                 if (testTypes->Get(i)->GetTestTypeCode() != Demo::EssayTestTypeCode)
                     kept.push_back(testTypes->Get(i));
             testTypes->Clear();
             for (const auto& testType : kept)
                 testTypes->Add(testType);
         }, 0, -1, -1, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScheme scheme;
        Demo::BuildScheme(scheme);
        c.change(scheme);
        // The sentinels show whether the call writes each out pointer. An expected -1 is read only
        // from a null pointer, so a pointer the call left alone would not pass.
        CTestType* testType = reinterpret_cast<CTestType*>(1);
        CSubject* subject = reinterpret_cast<CSubject*>(1);
        CSubjectSheet* sheet = reinterpret_cast<CSubjectSheet*>(1);
        EXPECT_EQ(EssayArchiveLayout(scheme, testType, subject, sheet), c.result);
        EXPECT_EQ(testType ? testType->GetTestTypeCode() : -1, c.testType);
        EXPECT_EQ(subject ? subject->GetSubjectCode() : -1, c.subject);
        EXPECT_EQ(sheet ? sheet->GetSheetCode() : -1, c.sheet);
    }
}

}  // namespace
}  // namespace EssayArchiveLayoutTest
