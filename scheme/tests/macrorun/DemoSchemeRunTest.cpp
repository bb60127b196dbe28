// Rules and the package check over the demo scheme: forms bound to its subjects, exams and
// sheets as the station binds them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CErrorField.h"
#include "CErrorFieldArray.h"
#include "CMacroTree.h"
#include "CScheme.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "CSheetValueError.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTasksConfig.h"
#include "CTestTypeArray.h"
#include "CViewerData.h"
#include "DemoScheme.h"
#include "RecordingNotifier.h"

namespace DemoSchemeRunTest {
namespace {

namespace Demo = QorTest::Demo;

// Builds the demo scheme and picks the Russian subject of its unified test type; each test makes
// its own, so tests never share a scheme or its forms.
struct DemoForms {
    DemoForms() {
        CString error;
        // On failure MakeScheme leaves its reason in error, which the expectation below prints.
        scheme = Demo::MakeScheme(&error);
        EXPECT_TRUE(scheme) << error.GetString();
        const auto testType = scheme->GetTestTypes()->GetByCode(Demo::UnifiedTestTypeCode);
        subject = testType->GetSubjects()->GetByCode(Demo::RussianSubjectCode);
    }
    /// A new form of the subject's sheet at `position` (0 registration, 1 answers).
    _smart_ptr_t<CSheetValue> Form(unsigned long position) const {
        // Each call makes a new form; Init binds it to the scheme and to the subject's sheet at
        // the given position and returns 1 on success.
        _smart_ptr_t<CSheetValue> form(new CSheetValue);
        CString error;
        EXPECT_EQ(form->Init(scheme.get(), subject->GetSheets()->Get(position).get(), &error), 1)
            << error.GetString();
        return form;
    }
    _smart_ptr_t<SCHEME::CScheme> scheme;
    _smart_ptr_t<SCHEME::CSubject> subject;
};

TEST(MacroDemoScheme, DatesAreCheckedAgainstTheExamsOfTheFormsSubject) {
    DemoForms demo;
    const auto form = demo.Form(1);
    // The rules below expect FileInformation to read B as 12, S as 0056, A as 0007 and D as
    // 20260529 from this name.
    form->SetFileName("77010140-12-0056-0007--20260529");
    // clang-format off
    const char* rules[] = {
        "return SubjectName() == 'Русский язык' && SubjectCode() == 1 && TestTypeCode() == 4;",
        "return FileInformation('B') == '12' && FileInformation('S') == '0056' && FileInformation('A') == '0007' && FileInformation('D') == '20260529';",
        "return IsCorrectDate('29.05.26') && IsCorrectDate('29-05/26') && !IsCorrectDate('28.05.26');",
        "return !IsCorrectDate('01.06.26') && !IsCorrectDate('29.05.2026');",
        "return IsCorrectFileDate('20260529') && !IsCorrectFileDate('20260601') && !IsCorrectFileDate('202605290');",
    };
    // clang-format on
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        // A new tree for each rule on the same form; IsCorrectDate passes only 29 May with a
        // two-digit year, whether written with dots or with - and /, and rejects 28.05.26,
        // 01.06.26 and the four-digit 29.05.2026.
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
    // Four forms alternating registration and answer sheets: positions 0, 1, 0, 1.
    for (unsigned long i = 0; i < 4; ++i)
        package.Add(demo.Form(i % 2));
    // The full check gets an error list and the quick check nullptr; both must pass, and the
    // condition tells them apart: 19 after a full check, 12 after a quick one.
    for (bool quick : {false, true}) {
        // A fresh list for each mode; quick mode never receives it, so its size of 0 there holds
        // trivially.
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

// The station's forms filled as the station fills a new form, numbered 1, 2, 3: every rule passes
// and the numbering is whole; a wrong subject code fails its rule.
TEST(MacroDemoScheme, StationFormsCheckTo19WithoutANumberingWarningAndAWrongValueTo13) {
    DemoForms demo;
    // Records every box a check would show; the checks below must show none, whether the package
    // passes or fails.
    Platform::RecordingNotifier notifier;
    const SCHEME::CSubject& mathematics = *demo.scheme->GetTestTypes()
                                               ->GetByCode(Demo::UnifiedTestTypeCode)
                                               ->GetSubjects()
                                               ->GetByCode(Demo::MathematicsSubjectCode);
    // The mathematics task config fixes the protocol fields: two exercises with three criteria in
    // all, so the protocol sheets get three criterion pairs.
    const SCHEME::CTasksConfig& config = *mathematics.GetTasksConfig();
    ASSERT_EQ(config.ExerciseCount(), 2u);
    ASSERT_EQ(config.TotalCriteriesCount(), 3u);
    // One package for each sheet kind, each built and checked on its own.
    for (long code : {Demo::PointSheetCode, Demo::ProtocolSheetCode, Demo::OralProtocolSheetCode}) {
        SCOPED_TRACE(code);
        CSheetValueArray package;
        CString error;
        ASSERT_EQ(package.Init(demo.scheme.get(), &error), 1) << error.GetString();
        for (int number = 1; number <= 3; ++number) {
            _smart_ptr_t<CSheetValue> form(new CSheetValue);
            ASSERT_EQ(
                form->Init(demo.scheme.get(), Demo::MathematicsSheet(*demo.scheme, code), &error),
                1)
                << error.GetString();
            CString image;
            // The image number goes into database field 1, so the three forms are numbered 1, 2, 3
            // with no gap.
            image.Format("%d", number);
            // Each tuple is a value, a database field code and an occurrence; field 13 holds the
            // subject code that the later change to 99 makes wrong.
            std::vector<std::tuple<CString, long, long>> values = {
                {image, 1, 1}, {"77", 2, 1}, {"01", 4, 1}, {"02", 13, 1}, {"Математика", 14, 1}};
            if (code == Demo::PointSheetCode) {
                values.push_back({"0056", 7, 1});
                values.push_back({"0007", 8, 1});
                values.push_back({"01-06-26", 206, 1});
            } else {
                // Criteria fill consecutive occurrences in pairs: n runs 1, 3, 5 for three
                // criteria, so field 420 takes each exercise value at 1, 3, 5 and field 421 each
                // criterion value at 2, 4, 6.
                long n = 1;
                for (const auto& [exerciseNumber, exercise] : config.GetExercises())
                    for (const auto& [criterionNumber, criterion] : exercise.Criteria) {
                        values.push_back({exercise.DisplayValue, 420, n});
                        values.push_back({criterion.DisplayValue, 421, n + 1});
                        n += 2;
                    }
            }
            for (const auto& [value, field, occurrence] : values) {
                // Each write must succeed and read back unchanged, which catches a field code or
                // occurrence that the sheet does not have.
                EXPECT_EQ(form->SetValueByDatabaseFieldCode(value, field, occurrence), 1)
                    << field << " " << occurrence;
                EXPECT_EQ(form->GetValueByDatabaseFieldCode(field, occurrence), value) << field;
            }
            package.Add(form);
        }
        CViewerData errors;
        int ok = 0;
        ASSERT_EQ(package.DoCheck(ok, &errors, nullptr, &error, nullptr, nullptr, nullptr), 1)
            << error.GetString();
        EXPECT_EQ(ok, 1);
        // A clean package checks to 19 with no error, and numbering 1, 2, 3 raises no warning box.
        EXPECT_EQ(package.GetCondition(), 19);
        EXPECT_EQ(errors.GetSize(), 0);
        EXPECT_TRUE(notifier.Boxes().empty());

        package.Get(1)->SetValueByDatabaseFieldCode("99", 13, 1);
        ASSERT_EQ(package.DoCheck(ok, &errors, nullptr, &error, nullptr, nullptr, nullptr), 1)
            << error.GetString();
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(package.GetCondition(), 13);
        EXPECT_EQ(errors.GetSize(), 1);
        EXPECT_TRUE(notifier.Boxes().empty());
    }
}

// The keying form's rules point the viewer at their field: a form keyed wrong in one field gives
// one error whose line holds the field, the value and what is wrong, located on that field.
TEST(MacroDemoScheme, KeyingFormErrorsNameTheirFieldInTheViewer) {
    DemoForms demo;
    Platform::RecordingNotifier notifier;
    struct Case {
        const char* kind;
        const char* value;
        const char* message;  // null: the form passes
    };
    // clang-format off
    const Case cases[] = {
        {"Фамилия",        "",        "Фамилия участника не указана."},
        {"Код_предмета",   "01",      "Код предмета не совпадает с предметом пакета."},
        {"Код_предмета",   "",        nullptr},
        {"Балл",           "5",       "Балл за развёрнутые ответы должен быть от 0 до 4."},
        {"Балл",           "12",      "Балл за развёрнутые ответы должен быть от 0 до 4."},
        {"Балл",           "0",       nullptr},
        {"Балл",           "",        nullptr},
        {"Фамилия",        "Петрова", nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " [" + c.value + "]");
        CSheetValueArray package;
        CString error;
        ASSERT_EQ(package.Init(demo.scheme.get(), &error), 1) << error.GetString();
        // A new package and keying form for each case; the keyed pairs first give every checked
        // field a passing value, then the case's own kind and value come last and overwrite that
        // field.
        _smart_ptr_t<CSheetValue> form(new CSheetValue);
        ASSERT_EQ(form->Init(demo.scheme.get(),
                             Demo::MathematicsSheet(*demo.scheme, Demo::KeyingSheetCode), &error),
                  1)
            << error.GetString();
        // clang-format off
        const std::pair<const char*, const char*> keyed[] = {
            {"Номер_изображения", "1"}, {"Фамилия", "Иванов"}, {"Код_предмета", "02"},
            {"Балл", "4"}, {c.kind, c.value},
        };
        // clang-format on
        for (const auto& [kind, value] : keyed)
            ASSERT_EQ(form->SetValueByName(value, kind, 1), 1) << kind;
        package.Add(form);

        CViewerData errors;
        int ok = 0;
        ASSERT_EQ(package.DoCheck(ok, &errors, nullptr, &error, nullptr, nullptr, nullptr), 1)
            << error.GetString();
        // Neither a passing nor a failing keying form shows a box; its errors go only to the
        // viewer list.
        EXPECT_TRUE(notifier.Boxes().empty());
        // A null message marks a form that must pass: an empty subject code, an empty or 0 score
        // and another surname all do.
        if (!c.message) {
            EXPECT_EQ(ok, 1);
            EXPECT_EQ(errors.GetSize(), 0);
            continue;
        }
        EXPECT_EQ(ok, 0);
        ASSERT_EQ(errors.GetSize(), 1);
        CSheetValueError& found = *errors.GetAt(0);
        // Builds the error's text and field borders with no image, which fills the average text
        // checked next.
        ASSERT_EQ(found.CreateTextAndBorders(nullptr, &error), 1) << error.GetString();
        // For Балл keyed as 5 the expected text is Поле <Балл>, then [5], then the score message,
        // each on its own line, followed by three more line ends.
        EXPECT_EQ(found.GetAverageText(),
                  CString("Поле <") + c.kind + ">\n[" + c.value + "]\n" + c.message + "\n\n\n");
        // Exactly one field is marked, and it is the one the case keyed wrong, so the viewer lands
        // on it.
        ASSERT_EQ(found.GetErrorFields()->GetSize(), 1);
        EXPECT_EQ(found.GetErrorFields()->GetAt(0)->GetFieldName(), c.kind);
    }
}

}  // namespace
}  // namespace DemoSchemeRunTest
