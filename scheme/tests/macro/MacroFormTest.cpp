// Rules run on a form: the built-ins that read and write its fields, the error record a rule
// writes, date checks, and the tools for rule authors (log and message boxes).
#include <gtest/gtest.h>

#include <vector>

#include "CMacroTree.h"
#include "CRuleError.h"
#include "FormLayout.h"
#include "Notifier.h"

using FormLayout::Form;
using FormLayout::Layout;
using MACRO::CMacroTree;

namespace {

// Fields in sheet order: Фамилия, Ответ (three times).
Layout& AnswerLayout() {
    // Built once, on the first call, and shared by every AnswerForm; the rules below find Ответ at
    // occurrences 1 to 3 but not at 4.
    static Layout layout({{1, "Фамилия"}, {2, "Ответ"}}, {{1, 1}, {2, 2}, {2, 3}, {2, 4}});
    return layout;
}

// A form keyed with Фамилия, an Ответ 1 padded with spaces, a blank Ответ 2 and нет in Ответ 3;
// the expectations below count on exactly this: one empty Ответ, one нет, and SheetValue reading
// the padded answer as да while Any finds no да.
struct AnswerForm : Form {
    AnswerForm() : Form(AnswerLayout().Sheet()) {
        SetValueByName("Иванов", "Фамилия", 1);
        SetValueByName(" да ", "Ответ", 1);
        SetValueByName("нет", "Ответ", 3);
        SetFileName("f.tif");
        // GetPageNumber returns a reference, so the page is set by assigning through it;
        // PageNumber() in a rule then reads 7.
        GetPageNumber() = 7;
    }
};

// Compiles and runs one rule and reports either failure without stopping the test, then returns
// the rule's result read as a bool.
int RunRule(CMacroTree& tree, const char* rule, const CSheetValue* form) {
    EXPECT_EQ(tree.CreateTree(rule), 1) << rule << ": " << tree.GetError().GetString();
    EXPECT_EQ(tree.Execute(form), 1) << rule << ": " << tree.GetError().GetString();
    return tree.GetMainParams()->GetResult().GetBool();
}

// A notifier that records the text and style of each box asked for and answers IDOK every time, so
// boxes can be counted without showing anything.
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

}  // namespace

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
        // A fresh form and tree for each rule, since SetSheetValue and SetAll write to the form
        // and a tree keeps its variables between runs; neither may carry over into the next rule.
        AnswerForm form;
        CMacroTree tree;
        EXPECT_EQ(RunRule(tree, rule, &form), 1);
    }
    AnswerForm form;
    CMacroTree tree;
    RunRule(tree, "SetSheetValue('Ответ', 2, 'новое'); return true();", &form);
    // The rule's write lands on the form object itself and is read back through the form's own
    // accessor.
    EXPECT_STREQ(form.GetValueByName("Ответ", 2), "новое");
    EXPECT_STREQ(form.GetValueByName("Ответ", 1), " да ");  // read trimmed, kept as keyed
}

// With a null form every field reads as absent or empty, the file name as empty and the page as 0,
// and SetAll reports failure.
TEST(MacroForm, NoFormReadsAsAFormWithoutFields) {
    CMacroTree tree;
    EXPECT_EQ(
        RunRule(tree,
                "return !HasSheetField('Ответ', 1) && IsEmpty('Ответ', 1) && FileName() == '' "
                "&& PageNumber() == 0 && !SetAll('Ответ', 'x') && Count('Ответ', '') == 0;",
                nullptr),
        1);
}

TEST(MacroForm, DateAndTimeFormats) {
    struct Case {
        const char* text;
        const char* format;
        int valid;
    };
    // clang-format off
    const Case cases[] = {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.format);
        CString rule;
        // Each case becomes a one-line rule with the text and format as quoted literals, so
        // neither may hold a single quote; 29.02 passes in 2024 and 2000 but fails in 2023 and
        // 1900, and one-digit parts such as 1.1.2024 fail.
        rule.Format("return IsCorrectDateTime('%s', '%s');", c.text, c.format);
        CMacroTree tree;
        EXPECT_EQ(RunRule(tree, rule, nullptr), c.valid);
    }
}

// Variables last between runs, so n is 1 only on the first run: that run fills the rule error, and
// the second run writes nothing and finds the record emptied.
TEST(MacroForm, ViewerTextAndFieldNumberLastOneRun) {
    AnswerForm form;
    CMacroTree tree;
    ASSERT_EQ(tree.CreateTree("int n; n = n + 1; if (n == 1) { SetViewerText('a'); "
                              "SetViewerText('b'); SetViewerParam('ErrorText', 'c'); "
                              "SetViewerParam('Другое', 'd'); SetViewerParam('FieldNumber', 7); "
                              "SetViewerParam('Другое', 9); } return false();"),
              1);
    // Taken once before any run and read after each one, so the same record holds each run's
    // output; before the first run its field number is 0.
    MACRO::CRuleError* error = tree.GetMainParams()->GetRuleError();
    EXPECT_EQ(error->GetFieldNumber(), 0);
    ASSERT_EQ(tree.Execute(&form), 1);
    // Three texts: SetViewerText adds a line each time, SetViewerParam adds one only for ErrorText
    // and sets the number for FieldNumber, and both calls with Другое leave no trace.
    ASSERT_EQ(error->GetErrorText().GetSize(), 3);
    EXPECT_STREQ(error->GetErrorText()[0], "a");
    EXPECT_STREQ(error->GetErrorText()[1], "b");
    EXPECT_STREQ(error->GetErrorText()[2], "c");
    EXPECT_EQ(error->GetFieldNumber(), 7);
    ASSERT_EQ(tree.Execute(&form), 1);
    EXPECT_EQ(error->GetErrorText().GetSize(), 0);
    // A run that sets nothing leaves no text and field number -1, unlike the 0 seen before any
    // run.
    EXPECT_EQ(error->GetFieldNumber(), -1);
}

TEST(MacroForm, MessageBoxesShowOnlyTextWithAFixedStyleAndNeverAnswer) {
    Recorder recorder;
    Platform::SetNotifier(&recorder);
    CMacroTree tree;
    // Each MessageBox returns false, so || runs all four calls; the empty text shows no box, which
    // gives three boxes a run and six over two runs.
    const char* rule =
        "return MessageBox('') || MessageBox('сообщение') || MessageBox('стиль', 4 + 16 + 4096) "
        "|| MessageBox('без значка', 3);";
    ASSERT_EQ(tree.CreateTree(rule), 1);
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(tree.Execute(nullptr), 1);
        EXPECT_EQ(tree.GetMainParams()->GetResult().GetBool(), 0);
    }
    // Cleared before the assertions, since a failing ASSERT returns early and would leave the
    // global notifier pointing at the destroyed local recorder.
    Platform::SetNotifier(nullptr);
    ASSERT_EQ(recorder.boxes.size(), 6u);
    EXPECT_STREQ(recorder.boxes[0].text, "сообщение");
    // Without a style the box is MB_OK with the information icon; the requested 4 + 16 + 4096
    // keeps only the error icon (16), and 3 keeps no icon, each under MB_OK.
    EXPECT_EQ(recorder.boxes[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_STREQ(recorder.boxes[1].text, "стиль");
    EXPECT_EQ(recorder.boxes[1].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(recorder.boxes[2].type, UINT(MB_OK));
}
