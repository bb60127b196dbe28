// Forms and packages on the demo scheme: a form bound to a subject sheet of the scheme, and the
// package's department and control sums over such forms.
#include <gtest/gtest.h>

#include "CDepartment.h"
#include "CDepartmentArray.h"
#include "CScheme.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "DemoScheme.h"

namespace SchemeFormsTest {
namespace {

namespace Demo = QorTest::Demo;

// Each test gets a fresh demo scheme. The fixture fails early unless the unified test type, its
// Russian subject and that subject's sheet code 2 all exist, and the sheet links to AnswerSheetID.
struct DemoForms : ::testing::Test {
    void SetUp() override {
        CString error;
        scheme = Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        const auto testType = scheme->GetTestTypes()->GetByCode(Demo::UnifiedTestTypeCode);
        ASSERT_TRUE(testType);
        const auto subject = testType->GetSubjects()->GetByCode(Demo::RussianSubjectCode);
        ASSERT_TRUE(subject);
        // Sheet code 2: the answer sheet (Ответ, Ответ, Отметка).
        answerSheet = subject->GetSheets()->GetByCode(2);
        ASSERT_TRUE(answerSheet);
        ASSERT_EQ(answerSheet->GetSheetFK(), Demo::AnswerSheetID);
    }

    // The value index tells apart fields that share a name: the two "Ответ" fields take 1 and 2,
    // and the single "Отметка" takes 1. Failure of Init is only reported, so a caller must check
    // the test result.
    _smart_ptr_t<CSheetValue> NewForm(const char* first, const char* second, const char* mark) {
        _smart_ptr_t<CSheetValue> form(new CSheetValue);
        CString error;
        EXPECT_EQ(form->Init(scheme.get(), answerSheet.get(), &error), 1) << error.GetString();
        form->SetValueByName(first, "Ответ", 1);
        form->SetValueByName(second, "Ответ", 2);
        form->SetValueByName(mark, "Отметка", 1);
        return form;
    }

    _smart_ptr_t<SCHEME::CScheme> scheme;
    _smart_ptr_t<SCHEME::CSubjectSheet> answerSheet;
};

// Init links the form to the scheme and the subject sheet. From those it reaches the sheet, the
// subject and the test type, and creates one value per sheet field, three here.
TEST_F(DemoForms, FormBindsToTheSubjectSheetOfTheScheme) {
    CSheetValue form;
    CString error;
    ASSERT_EQ(form.Init(scheme.get(), answerSheet.get(), &error), 1) << error.GetString();
    EXPECT_EQ(form.GetScheme(), scheme.get());
    EXPECT_EQ(form.GetSubjectSheet(), answerSheet.get());
    EXPECT_EQ(form.GetSheet(), answerSheet->GetSheet());
    ASSERT_NE(form.GetSubject(), nullptr);
    EXPECT_EQ(form.GetSubject()->GetSubjectCode(), Demo::RussianSubjectCode);
    ASSERT_NE(form.GetTestType(), nullptr);
    EXPECT_EQ(form.GetTestType()->GetTestTypeCode(), Demo::UnifiedTestTypeCode);
    // A single-choice mark field starts at "0", text fields empty.
    ASSERT_EQ(form.GetFieldValues().GetSize(), 3);
    EXPECT_EQ(form.GetValueAt(0), "");
    EXPECT_EQ(form.GetValueAt(1), "");
    EXPECT_EQ(form.GetValueAt(2), "0");
    // The full name "Ответ02" addresses a field by its name and number, and reading it back by the
    // same name gives the value written.
    EXPECT_EQ(form.SetFieldValueByFieldName("Ответ02", "7"), 1);
    EXPECT_EQ(form.GetValueByFullName("Ответ02"), "7");
}

// Each failure returns 0, replaces the preset error text rather than appending to it, and leaves
// the form with no values. A null subject sheet and a subject sheet without a sheet give different
// messages.
TEST_F(DemoForms, FormWithoutItsLinksIsRefused) {
    const SCHEME::CSubjectSheet unlinked;
    // clang-format off
    const struct { const SCHEME::CSubjectSheet* subjectSheet; const char* message; } cases[] = {
        {nullptr,   "Некорректный указатель на бланк предмета."},
        {&unlinked, "Некорректный указатель на бланк."},
    };
    // clang-format on
    for (const auto& c : cases) {
        CSheetValue form;
        CString error = "прежний текст";
        EXPECT_EQ(form.Init(scheme.get(), c.subjectSheet, &error), 0);
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(form.GetFieldValues().GetSize(), 0);
    }
}

// SetDepartment copies the department code into the header and sets the region from it. Both must
// match the demo scheme's constants.
TEST_F(DemoForms, PackageTakesTheDepartmentOfTheScheme) {
    CSheetValueArray package;
    CString error;
    ASSERT_EQ(package.Init(scheme.get(), &error), 1) << error.GetString();
    EXPECT_EQ(package.GetScheme(), scheme.get());
    const auto department = scheme->GetDepartments()->GetByCode(Demo::DepartmentCode);
    ASSERT_TRUE(department);
    package.SetDepartment(department.get());
    EXPECT_EQ(package.GetHeader().DepartmentCode, Demo::DepartmentCode);
    EXPECT_EQ(package.GetHeader().RegionCode, Demo::RegionCode);
}

// CalculateCRC with an empty text sums each form and then the package. The filled form's values
// "12", "345" and "1" are joined into "123451". The blank form is summed as well, its only
// non-empty value giving "0". The stored CRC stays empty until copied from RealCRC, so CRCIsOk
// reports 0 first and 1 afterwards.
TEST_F(DemoForms, ControlSumsCoverEveryFormBlankOnesToo) {
    CSheetValueArray package;
    ASSERT_EQ(package.Init(scheme.get(), nullptr), 1);
    const auto filled = NewForm("12", "345", "1");
    const auto blank = NewForm("", "", "0");
    blank->SetIsBlank(1);
    package.Add(filled);
    package.Add(blank);
    package.SetCondition(12);
    package.SetVersion("14.2.140.1");

    package.CalculateCRC("");
    EXPECT_EQ(filled->GetControlSum(), "078563F337EC6D6FEDF131DDC857DB19");  // MD5 of "123451"
    EXPECT_EQ(blank->GetControlSum(), "CFCD208495D565EF66E7DFF9F98764DA");   // MD5 of "0"
    // MD5 of "12", "14.2.140.1", "123451" and "0" joined.
    EXPECT_EQ(package.RealCRC(), "B017C7FF6DA5E0A0F0143348C82AB88F");
    EXPECT_EQ(package.CRCIsOk(), 0);
    package.CRC() = package.RealCRC();
    EXPECT_EQ(package.CRCIsOk(), 1);

    // The sum follows the values.
    filled->SetValueAt("13", 0);
    package.CalculateCRC("");
    EXPECT_NE(package.RealCRC(), package.CRC());
}

}  // namespace
}  // namespace SchemeFormsTest
