// Rules and the package check over the demo scheme: forms bound to its subjects, exams and
// sheets as the station binds them.
#include <gtest/gtest.h>

#include "CMacroTree.h"
#include "CScheme.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "CViewerData.h"
#include "DemoScheme.h"

namespace Demo = QorTest::Demo;

namespace {

struct DemoForms {
    DemoForms() {
        CString error;
        scheme = Demo::MakeScheme(&error);
        EXPECT_TRUE(scheme) << error.GetString();
        const auto testType = scheme->GetTestTypes()->GetByCode(Demo::UnifiedTestTypeCode);
        subject = testType->GetSubjects()->GetByCode(Demo::RussianSubjectCode);
    }
    /// A new form of the subject's sheet at `position` (0 registration, 1 answers).
    _smart_ptr_t<CSheetValue> Form(unsigned long position) const {
        _smart_ptr_t<CSheetValue> form(new CSheetValue);
        CString error;
        EXPECT_EQ(form->Init(scheme.get(), subject->GetSheets()->Get(position).get(), &error), 1)
            << error.GetString();
        return form;
    }
    _smart_ptr_t<SCHEME::CScheme> scheme;
    _smart_ptr_t<SCHEME::CSubject> subject;
};

}  // namespace

TEST(MacroDemoScheme, DatesAreCheckedAgainstTheExamsOfTheFormsSubject) {
    DemoForms demo;
    const auto form = demo.Form(1);
    form->SetFileName("ESSAY_XX12-345");
    // clang-format off
    const char* rules[] = {
        "return SubjectName() == 'Русский язык' && SubjectCode() == 1 && TestTypeCode() == 4;",
        "return FileInformation('B') == '12' && FileInformation('I') == '345';",
        "return IsCorrectDate('29.05.26') && IsCorrectDate('29-05/26') && !IsCorrectDate('28.05.26');",
        "return !IsCorrectDate('01.06.26') && !IsCorrectDate('29.05.2026');",
        "return IsCorrectFileDate('20260529') && !IsCorrectFileDate('20260601') && !IsCorrectFileDate('202605290');",
    };
    // clang-format on
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        MACRO::CMacroTree tree;
        ASSERT_EQ(tree.CreateTree(rule), 1) << tree.GetError().GetString();
        ASSERT_EQ(tree.Execute(form.get()), 1) << tree.GetError().GetString();
        EXPECT_EQ(tree.GetMainParams()->GetResult().GetBool(), 1);
    }
}

TEST(MacroDemoScheme, PackageChecksInBothModes) {
    DemoForms demo;
    CSheetValueArray package;
    CString error;
    ASSERT_EQ(package.Init(demo.scheme.get(), &error), 1) << error.GetString();
    for (unsigned long i = 0; i < 4; ++i)
        package.Add(demo.Form(i % 2));
    for (bool quick : {false, true}) {
        CViewerData errors;
        int ok = 0;
        ASSERT_EQ(package.DoCheck(ok, quick ? nullptr : &errors, nullptr, &error, nullptr, nullptr,
                                  nullptr),
                  1)
            << error.GetString();
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(package.GetCondition(), quick ? 12 : 19);
        EXPECT_EQ(errors.GetSize(), 0);
    }
}
