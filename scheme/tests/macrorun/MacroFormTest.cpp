// Rules run on a form: the built-ins that read and write its fields, the error record a rule
// writes, date checks, and the tools for rule authors (log and message boxes).
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "CMacroTree.h"
#include "CPackageMacros.h"
#include "CRuleError.h"
#include "CSubject.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTestType.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "FormLayout.h"
#include "Notifier.h"

namespace MacroFormTest {
namespace {

using FormLayout::Form;
using FormLayout::Layout;
using MACRO::CMacroTree;

// Fields in sheet order: Фамилия, Ответ (three times).
Layout& AnswerLayout() {
    // A single layout built on the first call and shared by every form below, AnswerForm and
    // SubjectForm alike; the rules find Ответ at occurrences 1 to 3 only.
    static Layout layout({{1, "Фамилия"}, {2, "Ответ"}}, {{1, 1}, {2, 2}, {2, 3}, {2, 4}});
    return layout;
}

// Ответ 1 keeps its surrounding spaces, Ответ 2 stays blank and Ответ 3 is нет, which gives the
// counts below: one empty answer and one нет.
struct AnswerForm : Form {
    AnswerForm() : Form(AnswerLayout().Sheet()) {
        SetValueByName("Иванов", "Фамилия", 1);
        SetValueByName(" да ", "Ответ", 1);
        SetValueByName("нет", "Ответ", 3);
        SetFileName("f.tif");
        // GetPageNumber returns a reference, so assigning through it sets the page that
        // PageNumber() reads as 7.
        GetPageNumber() = 7;
    }
};

// Both failures are reported without stopping the test, and the returned bool is read from the
// result whatever happened.
int RunRule(CMacroTree& tree, const char* rule, const CSheetValue* form) {
    EXPECT_EQ(tree.CreateTree(rule), 1) << rule << ": " << tree.GetError().GetString();
    EXPECT_EQ(tree.Execute(form), 1) << rule << ": " << tree.GetError().GetString();
    return tree.GetMainParams()->GetResult().GetBool();
}

// Records each requested box and answers IDOK every time, so a rule's boxes can be counted without
// showing any.
struct Recorder : Platform::INotifier {
    struct Box {
        CString text;
        UINT type;
    };
    int MessageBox(const CString& text, const CString&, UINT type) override {
        boxes.push_back({text, type});
        return IDOK;
    }
    std::vector<Box> boxes;
};

TEST(MacroForm, FieldBuiltInsReadAndWriteTheForm) {
    // clang-format off
    const char* rules[] = {
        "return HasSheetField('Ответ', 3) && !HasSheetField('Ответ', 4) && !HasSheetField('Нет', 1);",
        "return SheetValue('Ответ', 1) == 'да' && SheetValue('Нет', 1) == '' && SheetValue('Ответ', 9) == '';",
        "return IsEmpty('Ответ', 2) && !IsEmpty('Ответ', 1) && IsEmpty('Нет', 1);",
        "return Any('Ответ', 'нет') && !Any('Ответ', 'да') && Count('Ответ', '') == 1 && Count('Ответ', 'нет') == 1;",
        "return !AllEmpty('Ответ') && !AllEmpty('Нет');",
        "return FileName() == 'f.tif' && PageNumber() == 7;",
        "return SetSheetValue('Ответ', 2, 'x') && !SetSheetValue('Нет', 1, 'x') && SheetValue('Ответ', 2) == 'x';",
        "return SetAll('Ответ', '') && AllEmpty('Ответ') && !SetAll('Нет', 'a');",
        // No test type, subject or exams on this form: the empty values.
        "return TestTypeCode() == 0 && SubjectName() == '' && SubjectCode() == 0 && FileInformation('I') == '';",
        "return NumOf(1, 'A') == 0 && !IsCorrectVariant(1) && NumParam(-1, 257, 'A') == 0 && StrParam(-1, 1, 'B') == '';",
        "return CheckType(1, 1, 'A') == 0 && TaskAlphabet(1, 1) == '' && MainNumberByType(1, 1, 'В') == 0 && TypeNumberByMain(1, 1, 'B') == 0;",
        "return !IsCorrectDate('01.06.25') && !IsCorrectFileDate('20250601');",
        "return CreateConsole('текст', true()) && LogConsole('строка') && RemoveConsole() && !Trace('t');",
    };
    // clang-format on
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        // A fresh form and tree for each rule: SetSheetValue and SetAll change the form, and a
        // tree keeps its variables from run to run.
        AnswerForm form;
        CMacroTree tree;
        EXPECT_EQ(RunRule(tree, rule, &form), 1);
    }
    AnswerForm form;
    CMacroTree tree;
    RunRule(tree, "SetSheetValue('Ответ', 2, 'новое'); return true();", &form);
    // The rule wrote to the form object itself, so the form's own accessor sees the new value.
    EXPECT_STREQ(form.GetValueByName("Ответ", 2), "новое");
    EXPECT_STREQ(form.GetValueByName("Ответ", 1), " да ");  // read trimmed, kept as keyed
}

// A null form behaves as a form without fields: nothing is found, texts are empty, the page is 0
// and SetAll fails.
TEST(MacroForm, NoFormReadsAsAFormWithoutFields) {
    CMacroTree tree;
    EXPECT_EQ(
        RunRule(tree,
                "return !HasSheetField('Ответ', 1) && IsEmpty('Ответ', 1) && FileName() == '' "
                "&& PageNumber() == 0 && !SetAll('Ответ', 'x') && Count('Ответ', '') == 0;",
                nullptr),
        1);
}

// One date check: the text, the format it must match, and the expected result of
// IsCorrectDateTime, 1 or 0.
struct DateCase {
    const char* text;
    const char* format;
    int valid;
};

// Takes a span so the two case tables share one loop; each case runs in its own tree with no form.
void ExpectDateChecks(std::span<const DateCase> cases) {
    for (const DateCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.format);
        CString rule;
        // Text and format go between single quotes in the rule, so no case may contain a quote.
        rule.Format("return IsCorrectDateTime('%s', '%s');", c.text, c.format);
        CMacroTree tree;
        EXPECT_EQ(RunRule(tree, rule, nullptr), c.valid);
    }
}

// Covers the calendar (29.02 passes in 2024 and 2000 but fails in 2023 and 1900, 31.04 fails) and
// the clock (hour 24 and minute or second 60 fail).
TEST(MacroForm, TimeFormatsReachMinutesAndDatesTheirCalendar) {
    // clang-format off
    const DateCase cases[] = {
        {"29.02.2024", "дд.мм.гггг", 1},
        {"29.02.2023", "дд.мм.гггг", 0},
        {"29.02.2000", "дд.мм.гггг", 1},
        {"29.02.1900", "дд.мм.гггг", 0},
        {"31.04.2024", "ДД.ММ.ГГГГ", 0},
        {"30.04.2024", "ДД.ММ.ГГГГ", 1},
        {"12.13.2024", "дд.мм.гггг", 0},
        {"1.1.2024", "дд.мм.гггг", 0},
        {"2024-12-31", "yyyy-mm-dd", 1},
        {"20241231", "ггггммдд", 1},
        {"20241232", "ггггммдд", 0},
        {"31.12.2024", "dd.mm.yyyy", 1},
        {"23:59", "чч:мм", 1},
        {"24:00", "чч:мм", 0},
        {"23:60", "чч:мм", 0},
        {"00:00:59", "чч:мм:сс", 1},
        {"00:00:60", "чч:мм:сс", 0},
        {"01.02.2024 10:30", "дд.мм.гггг чч:мм", 1},
        {"01.02.2024 25:30", "дд.мм.гггг чч:мм", 0},
        {"10:30 01.02.2024", "чч:мм дд.мм.гггг", 1},
        {"2024", "гггг", 0},
        {"12.34", "..", 0},
        {"", "", 0},
    };
    // clang-format on
    ExpectDateChecks(cases);
}

// A value must be written in its format's shape: digits under the letters, the format's own
// separators, nothing left over. Separator-free formats used to read other shapes by position.
TEST(MacroForm, DateOfAnotherShapeDoesNotPassTheDateCheck) {
    // clang-format off
    const DateCase cases[] = {
        // Cyrillic letters with separators
        {"01.02.2024", "дд.мм.гггг", 1},
        {"01.02.2024", "ДД.ММ.ГГГГ", 1},
        {"01/02/2024", "дд.мм.гггг", 0},
        {"01.02.2024 ", "дд.мм.гггг", 0},
        {"01.02.20245", "дд.мм.гггг", 0},
        {"1 .02.2024", "дд.мм.гггг", 0},
        {"20240201", "дд.мм.гггг", 0},
        // Cyrillic letters without separators
        {"20240201", "ггггммдд", 1},
        {"31.04.2024", "ггггммдд", 0},
        {"2024.2.1", "ггггммдд", 0},
        {"202402011", "ггггммдд", 0},
        {"2024020a", "ггггммдд", 0},
        // Latin letters with separators
        {"31.12.2024", "dd.mm.yyyy", 1},
        {"31-12-2024", "dd.mm.yyyy", 0},
        {"2024-12-31", "yyyy-mm-dd", 1},
        {"2024.12.31", "yyyy-mm-dd", 0},
        {"2024-1-31 ", "yyyy-mm-dd", 0},
        {"2024-12-31-", "yyyy-mm-dd", 0},
        {"20241231", "yyyy-mm-dd", 0},
        // Latin letters without separators
        {"20240201", "yyyymmdd", 1},
        {"20240201", "YYYYMMDD", 1},
        {"31.04.2024", "yyyymmdd", 0},
        {"2024 201", "yyyymmdd", 0},
        {"20240201 ", "yyyymmdd", 0},
        // time parts, with and without separators
        {"23:59", "чч:мм", 1},
        {"23.59", "чч:мм", 0},
        {"23:590", "чч:мм", 0},
        {"2:359", "чч:мм", 0},
        {"00:00:59", "чч:мм:сс", 1},
        {"00:00:5a", "чч:мм:сс", 0},
        {"07:05", "hh:mm", 1},
        {"07 05", "hh:mm", 0},
        {"2359", "ччмм", 1},
        {"23:5", "ччмм", 0},
        // dates with times
        {"01.02.2024 10:30", "дд.мм.гггг чч:мм", 1},
        {"01.02.2024T10:30", "дд.мм.гггг чч:мм", 0},
        {"01.02.2024 10:30:00", "дд.мм.гггг чч:мм", 0},
        {"01.02.202410:30", "дд.мм.гггг чч:мм", 0},
        {"10:30 01.02.2024", "чч:мм дд.мм.гггг", 1},
        {"10:30/01.02.2024", "чч:мм дд.мм.гггг", 0},
        {"202402011030", "ггггммддччмм", 1},
        {"202402011030", "yyyymmddhhmm", 1},
        {"2024.02.01 10:30", "ггггммддччмм", 0},
    };
    // clang-format on
    ExpectDateChecks(cases);
}

TEST(MacroForm, ViewerTextAndFieldNumberLastOneRun) {
    AnswerForm form;
    CMacroTree tree;
    ASSERT_EQ(tree.CreateTree("int n; n = n + 1; if (n == 1) { SetViewerText('a'); "
                              "SetViewerText('b'); SetViewerParam('ErrorText', 'c'); "
                              "SetViewerParam('Другое', 'd'); SetViewerParam('FieldNumber', 7); "
                              "SetViewerParam('Другое', 9); } return false();"),
              1);
    // Taken once before the first run; each run writes its viewer text and field number into this
    // same record, which reads 0 before any run.
    MACRO::CRuleError* error = tree.GetMainParams()->GetRuleError();
    EXPECT_EQ(error->GetFieldNumber(), 0);
    ASSERT_EQ(tree.Execute(&form), 1);
    // Three lines: two from SetViewerText and one from SetViewerParam with ErrorText; the Другое
    // calls add nothing, and FieldNumber sets 7.
    ASSERT_EQ(error->GetErrorText().GetSize(), 3);
    EXPECT_STREQ(error->GetErrorText()[0], "a");
    EXPECT_STREQ(error->GetErrorText()[1], "b");
    EXPECT_STREQ(error->GetErrorText()[2], "c");
    EXPECT_EQ(error->GetFieldNumber(), 7);
    ASSERT_EQ(tree.Execute(&form), 1);
    EXPECT_EQ(error->GetErrorText().GetSize(), 0);
    // On the second run n is 2, nothing is set, and the record is found emptied with field number
    // -1.
    EXPECT_EQ(error->GetFieldNumber(), -1);
}

TEST(MacroForm, MessageBoxesShowOnlyTextWithAFixedStyleAndNeverAnswer) {
    Recorder recorder;
    Platform::SetNotifier(&recorder);
    CMacroTree tree;
    const char* rule =
        "return MessageBox('') || MessageBox('сообщение') || MessageBox('стиль', 4 + 16 + 4096) "
        "|| MessageBox('без значка', 3);";
    ASSERT_EQ(tree.CreateTree(rule), 1);
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(tree.Execute(nullptr), 1);
        EXPECT_EQ(tree.GetMainParams()->GetResult().GetBool(), 0);
    }
    // Cleared before the assertions so that an early ASSERT return cannot leave the global
    // notifier pointing at a destroyed recorder.
    Platform::SetNotifier(nullptr);
    ASSERT_EQ(recorder.boxes.size(), 6u);
    EXPECT_STREQ(recorder.boxes[0].text, "сообщение");
    // With no style argument the box is MB_OK with the information icon; a requested style keeps
    // only its icon bits, so 4 + 16 + 4096 gives the error icon and 3 gives none.
    EXPECT_EQ(recorder.boxes[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_STREQ(recorder.boxes[1].text, "стиль");
    EXPECT_EQ(recorder.boxes[1].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(recorder.boxes[2].type, UINT(MB_OK));
}

// Builds one task from its type code, number, main number and the two parameters, always with
// check type 3, which CheckType(101, 1, 'A') reads back.
_smart_ptr_t<SCHEME::CTask> Task(long type, long number, long main, long numberParam,
                                 const char* stringParam) {
    _smart_ptr_t<SCHEME::CTask> task(new SCHEME::CTask);
    task->SetTaskTypeCode(type);
    task->SetTaskNumber(number);
    task->SetMainNumber(main);
    task->SetNumberParam(numberParam);
    task->SetStringParam(stringParam);
    task->SetCheckTypeCode(3);
    return task;
}

// A form of subject 7 (variants 101 with three tasks, and 102 without) in test type 5.
struct SubjectForm : CSheetValue {
    // Subject and test type are members, so the pointers Bind takes to them stay valid for the
    // form's whole life.
    SubjectForm() {
        subject.SetSubjectCode(7);
        subject.SetSubjectName("Математика");
        // Subject-level A count 9: NumOf falls back to it for an unknown variant such as 999.
        subject.SetTaskAmountA(9);
        for (long code : {101L, 102L}) {
            _smart_ptr_t<SCHEME::CVariant> variant(new SCHEME::CVariant);
            variant->SetVariantCode(code);
            variant->SetTaskAmountA(3);
            variant->SetTaskAmountB(2);
            // Each variant has A 3, B 2 and C 1, so NumOf(101, 'Z') gives the total 6.
            variant->SetTaskAmountC(1);
            subject.GetVariants()->Add(variant);
        }
        // Index 0 is the first variant added, 101; variant 102 gets no tasks, so its lookups
        // return 0 or empty.
        const auto tasks = subject.GetVariants()->Get(0UL)->GetTasks();
        // The rules look type 'A' up as task type code 0 and 'B' as 1: NumParam(-1, 1, 'A') finds
        // 5, StrParam(101, 2, 'B') finds b2, and MainNumberByType(101, 2, 'B') finds 12.
        tasks->Add(Task(0, 1, 1, 5, "a1"));
        tasks->Add(Task(1, 1, 11, 6, "b1"));
        tasks->Add(Task(1, 2, 12, 8, "b2"));
        testType.SetTestTypeCode(5);
        CString error;
        // With this pattern and the file name below, the rules expect FileInformation('S') to read
        // 123 and FileInformation('I') to read 4567.
        EXPECT_EQ(testType.GetPackageInterpreter()->Init("[SSS]-{I}", &error), 1)
            << error.GetString();
        // No scheme or package: the form is bound only to this subject, this test type and the
        // shared answer sheet.
        Bind(nullptr, nullptr, &subject, &testType, AnswerLayout().Sheet());
        SetFileName("ABCDEFGH123-4567");
    }
    SCHEME::CSubject subject;
    SCHEME::CTestType testType;
};

TEST(MacroForm, SubjectVariantAndTaskLookUps) {
    // clang-format off
    const char* rules[] = {
        "return SubjectName() == 'Математика' && SubjectCode() == 7 && TestTypeCode() == 5;",
        "return FileInformation('I') == '4567' && FileInformation('S') == '123' && FileInformation('') == '';",
        "return NumOf(101, 'A') == 3 && NumOf(101, 'B') == 2 && NumOf(101, 'Z') == 6 && NumOf(999, 'A') == 9;",
        "return IsCorrectVariant(101) && IsCorrectVariant(102) && !IsCorrectVariant(5);",
        "return NumParam(-1, 1, 'A') == 5 && NumParam(-1, 257, 'A') == 5 && NumParam(101, 1, '') == 0;",
        "return StrParam(101, 1, 'B') == 'b1' && StrParam(101, 2, 'B') == 'b2' && StrParam(102, 1, 'B') == '';",
        "return CheckType(101, 1, 'A') == 3 && CheckType(102, 1, 'A') == 0 && TaskAlphabet(101, 1) == '';",
        "return MainNumberByType(101, 2, 'B') == 12 && MainNumberByType(101, 2, 'В') == 12 && MainNumberByType(101, 258, 'B') == 0 && MainNumberByType(101, 1, 'E') == 0 && MainNumberByType(-1, 2, 'B') == 0;",
        "return TypeNumberByMain(101, 12, 'B') == 2 && TypeNumberByMain(101, 12, 'В') == 0 && TypeNumberByMain(101, 12, 'A') == 0;",
        "return !IsCorrectDate('01.06.2') && !IsCorrectFileDate('2025061');",
    };
    // clang-format on
    SubjectForm form;
    // One form serves every rule, since none of these rules writes to it.
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        CMacroTree tree;
        EXPECT_EQ(RunRule(tree, rule, &form), 1);
    }
}

}  // namespace
}  // namespace MacroFormTest
