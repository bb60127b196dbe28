// The check of a package: error-list and quick modes, critical and skipped rules, incorrect
// rules, the image numbering warning, the conditions, and the package-wide comparisons.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "CCrossSheetValue.h"
#include "CMacroTree.h"
#include "CRule.h"
#include "CRuleError.h"
#include "CSheet.h"
#include "CSheetRule.h"
#include "CSheetRuleArray.h"
#include "CSheetValueArray.h"
#include "CSheetValueError.h"
#include "CViewerData.h"
#include "FormLayout.h"
#include "Notifier.h"
#include "ProgressMessages.h"
#include "ProgressRecorder.h"

namespace PackageCheckTest {
namespace {

using FormLayout::Form;
using FormLayout::Layout;
using FormLayout::Rule;

// The exact warning text DoCheck passes to the notifier when the image numbers of a package break
// their order; the tests compare it character for character, so a change to the message must be
// made here too.
const char* const Numbering =
    "В пакете нарушена нумерация изображений.\nПроверьте отсутствие красных и желтых флажков в "
    "программе Lectivo.";

// Collects every message text instead of showing a box, and answers IDOK so the check goes on as
// if the user had confirmed; the caption and flags are dropped.
struct Recorder : Platform::INotifier {
    int MessageBox(const CString& text, const CString&, UINT) override {
        texts.push_back(text);
        return IDOK;
    }
    std::vector<CString> texts;
};

// Installs its recorder as the platform notifier for the guard's lifetime and resets the notifier
// to null on destruction, so no later test writes into a destroyed recorder.
struct NotifierGuard {
    NotifierGuard() { Platform::SetNotifier(&recorder); }
    ~NotifierGuard() { Platform::SetNotifier(nullptr); }
    Recorder recorder;
};

// Fields: Номер (image number, database code 1), Ответ. A form fails the rules below when its
// answer says so.
std::unique_ptr<Layout> MakeLayout(const std::vector<Rule>& rules) {
    // The field kinds carry database codes 1 and 2, and the single binding ties code 1 to Номер;
    // this is why HasIdenticalValues(1, 1) below compares image numbers and why an unknown code
    // such as 999999 finds nothing.
    return std::make_unique<Layout>(std::vector<FormLayout::Kind>{{1, "Номер"}, {2, "Ответ"}},
                                    std::vector<FormLayout::Place>{{1, 1}, {2, 2}},
                                    std::vector<FormLayout::Binding>{{1, "Номер"}}, rules);
}

// The rule counts its own runs in the variable runs, which keeps its value from form to form and
// from check to check on the same layout, so Package::Runs tells how many forms reached it; an
// answer of плохо fails the form with the viewer text плохой ответ.
const char* const Checks =
    "int runs; runs = runs + 1; if (SheetValue('Ответ', 1) == 'плохо') { "
    "SetViewerText('плохой ответ'); return false(); } return true();";

// Holds a reference to the layout, so the layout must outlive the package; every test keeps it in
// a unique_ptr declared before the package.
struct Package {
    explicit Package(const Layout& layout) : layout(layout) {}
    // Each form: its image number and its answer; a null answer makes the form blank.
    void Add(const char* number, const char* answer) {
        // Each form is created on the layout's sheet, so it carries that sheet's rules; the smart
        // pointer lets forms share it.
        _smart_ptr_t<CSheetValue> form(new Form(layout.Sheet()));
        form->SetValueByName(number, "Номер", 1);
        // A form without an answer is marked blank instead, and the check then leaves it out of
        // both numbering and rule runs.
        if (answer)
            form->SetValueByName(answer, "Ответ", 1);
        else
            form->SetIsBlank(1);
        forms.Add(form);
    }
    // Index i follows the order of the rules given to MakeLayout.
    const SCHEME::CRule* RuleAt(unsigned long i) const {
        return layout.Sheet()->GetRules()->Get(i)->GetRule();
    }
    // Only rules whose text declares runs, such as Checks, can be read this way.
    int Runs(unsigned long rule) const {
        return RuleAt(rule)
            ->GetInterpreter()
            ->GetMainParams()
            ->FindVariable("runs")
            ->GetValue()
            .GetInt();
    }
    const Layout& layout;
    CSheetValueArray forms;
};

TEST(PackageCheck, ErrorListModeRecordsEachFailedFormAndWarnsOnceOnNumbering) {
    const auto layout = MakeLayout({{"Ответы", Checks}});
    Package package(*layout);
    package.Add("1", "хорошо");
    package.Add("2", "плохо");
    package.Add("4", "плохо");
    package.Add("5", "хорошо");
    NotifierGuard notifier;
    CViewerData errors;
    errors.Add(new CSheetValueError);  // an earlier check's record goes
    // Starts at -1 so the test shows that DoCheck writes ok rather than keeping it.
    int ok = -1;
    CString error;
    // The return value 1 says the check itself finished; whether the forms passed comes back
    // through ok, here 0 because forms 2 and 4 failed.
    ASSERT_EQ(package.forms.DoCheck(ok, &errors, nullptr, &error, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ok, 0);
    // Error-list mode with failed forms leaves condition 13, against 19 in the next test, where
    // every form passes.
    EXPECT_EQ(package.forms.GetCondition(), 13);
    // Numbers 1, 2, 4, 5 skip 3, and the warning comes once for the whole package, not once per
    // form.
    ASSERT_EQ(notifier.recorder.texts.size(), 1u);
    EXPECT_STREQ(notifier.recorder.texts[0], Numbering);
    ASSERT_EQ(errors.GetSize(), 2);
    // Records are kept only for failed forms, in package order: form index 1 (number 2) comes
    // first, with the single viewer text its rule set.
    EXPECT_EQ(errors.GetAt(0)->GetSheetValue(), package.forms.Get(1).get());
    ASSERT_EQ(errors.GetAt(0)->GetSize(), 1);
    EXPECT_STREQ(errors.GetAt(0)->GetAt(0)->GetErrorText()[0], "плохой ответ");
    EXPECT_EQ(errors.GetAt(1)->GetSheetValue(), package.forms.Get(2).get());
    // In error-list mode every form is checked despite failures, so the rule ran four times.
    EXPECT_EQ(package.Runs(0), 4);
}

TEST(PackageCheck, BlankFormsAreNeitherNumberedNorChecked) {
    const auto layout = MakeLayout({{"Ответы", Checks}});
    Package package(*layout);
    package.Add("1", "хорошо");
    package.Add("", nullptr);
    package.Add("3", "хорошо");
    NotifierGuard notifier;
    CViewerData errors;
    // Starts at 0 so that a result of 1 proves DoCheck wrote it.
    int ok = 0;
    ASSERT_EQ(package.forms.DoCheck(ok, &errors, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ok, 1);
    // 19 is the condition an error-list check leaves when no form failed.
    EXPECT_EQ(package.forms.GetCondition(), 19);
    // With a blank form between numbers 1 and 3, no numbering warning comes, since the blank form
    // is not numbered.
    EXPECT_TRUE(notifier.recorder.texts.empty());
    EXPECT_EQ(errors.GetSize(), 0);
    // Only the two filled forms ran the rule; the blank one was skipped.
    EXPECT_EQ(package.Runs(0), 2);
}

TEST(PackageCheck, QuickModeStopsAtTheFirstFailedForm) {
    const auto layout = MakeLayout({{"Ответы", Checks}});
    Package package(*layout);
    package.Add("1", "хорошо");
    package.Add("7", "плохо");
    package.Add("3", "хорошо");
    NotifierGuard notifier;
    int ok = -1;
    // A null error list selects quick mode.
    ASSERT_EQ(package.forms.DoCheck(ok, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(package.forms.GetCondition(), 12);
    // Runs 2: the first form passed, the second (number 7) failed and ended the check, so the
    // third never ran.
    EXPECT_EQ(package.Runs(0), 2);
    // Quick mode raised no numbering warning here, although 1, 7, 3 are out of order.
    EXPECT_TRUE(notifier.recorder.texts.empty());
}

// Without any form that failed, the quick check says the package passed.
TEST(PackageCheck, QuickCheckOfAPackageWithoutFailedFormsReportsSuccess) {
    const auto layout = MakeLayout({{"Ответы", Checks}});
    // Both iterations share one layout; each builds a fresh package, first an empty one, then one
    // holding a single blank form.
    for (bool blankForm : {false, true}) {
        Package package(*layout);
        if (blankForm)
            package.Add("1", nullptr);
        int ok = 0;
        ASSERT_EQ(package.forms.DoCheck(ok, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  1);
        EXPECT_EQ(ok, 1);
        // Quick mode leaves condition 12 whether the package is empty or holds only a blank form.
        EXPECT_EQ(package.forms.GetCondition(), 12);
    }
    // An empty package in error-list mode still drops the earlier record and ends with condition
    // 19.
    Package empty(*layout);
    CViewerData errors;
    errors.Add(new CSheetValueError);
    int ok = 0;
    ASSERT_EQ(empty.forms.DoCheck(ok, &errors, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(errors.GetSize(), 0);
    EXPECT_EQ(empty.forms.GetCondition(), 19);
}

// A rule that cannot finish (no return, division by zero, an endless loop) reports the rule as
// incorrect and stops the check; it never takes the station down.
TEST(PackageCheck, DivisionByZeroInARuleReportsAnIncorrectRule) {
    // Each text breaks the second rule in one of the ways the comment above names: a division by
    // zero, a rule without a return, and a loop whose condition never turns false.
    const char* rules[] = {
        "int a; a = 1 / 0; return true();",
        "int a; a = 1;",
        "int i; for (i = 0; true(); i++) i = i; return true();",
    };
    for (const char* text : rules) {
        SCOPED_TRACE(text);
        // Each text runs in both modes: quick with a null error list, error-list with a real one.
        for (bool quick : {false, true}) {
            // A fresh layout on every pass, so runs starts again each time.
            const auto layout = MakeLayout({{"Ответы", Checks}, {"Сломанное", text}});
            Package package(*layout);
            package.Add("1", "хорошо");
            package.Add("2", "плохо");
            CViewerData errors;
            int ok = -1;
            // Prefilled so the test shows the message replaces the old text rather than adding to
            // it.
            CString error = "прежнее";
            // The return value 0 marks the check itself as failed, unlike a failed form, which
            // still returns 1.
            EXPECT_EQ(package.forms.DoCheck(ok, quick ? nullptr : &errors, nullptr, &error, nullptr,
                                            nullptr, nullptr),
                      0);
            EXPECT_STREQ(error, "Ошибка проверки бланка.\nНекорректное правило 'Сломанное'.");
            // Here quick mode leaves condition 13 and error-list mode 12.
            EXPECT_EQ(package.forms.GetCondition(), quick ? 13 : 12);
            // No record is kept: the first form passed Ответы, and the broken rule stopped
            // everything before form 2 was reached.
            EXPECT_EQ(errors.GetSize(), 0);
            // Runs 1: only the first form reached Ответы before the broken rule ended the check.
            EXPECT_EQ(package.Runs(0), 1);
        }
    }
}

TEST(PackageCheck, CriticalRulesEndTheFormOnceItFailed) {
    const char* fails = "SetViewerText('нет'); return false();";
    const char* holds = "return true();";
    struct Case {
        std::vector<Rule> rules;
        int errors;
    };
    const Case cases[] = {
        // A failed rule followed by a critical one that holds: the loop ends after it.
        {{{"1", fails}, {"2", holds, 1}, {"3", fails}}, 1},
        // A critical rule that fails after others held: its error, then the end.
        {{{"1", holds}, {"2", fails, 1}, {"3", fails}}, 1},
        // Critical rules that hold end nothing.
        {{{"1", holds, 1}, {"2", fails}, {"3", fails}}, 2},
    };
    // Taken together, the cases show that a critical rule ends the form's rule loop once the form
    // has failed, whether through that rule or an earlier one, while a critical rule that holds on
    // a form with no failure yet ends nothing.
    for (const Case& c : cases) {
        const auto layout = MakeLayout(c.rules);
        Package package(*layout);
        package.Add("1", "x");
        CViewerData errors;
        int ok = -1;
        ASSERT_EQ(package.forms.DoCheck(ok, &errors, nullptr, nullptr, nullptr, nullptr, nullptr),
                  1);
        EXPECT_EQ(ok, 0);
        ASSERT_EQ(errors.GetSize(), 1);
        // The number of error entries in the single record shows how many rules ran and failed
        // before the loop ended.
        EXPECT_EQ(errors.GetAt(0)->GetSize(), c.errors);
    }
}

TEST(PackageCheck, SkippedRulesMatchPositionAndName) {
    // The second rule is Checks, so its runs counter tells whether it was skipped.
    const auto layout = MakeLayout({{"Первое", "return true();"}, {"Второе", Checks}});
    Package package(*layout);
    package.Add("1", "плохо");
    package.forms.Get(0)->GetSkippedRules()[1] = "Второе";
    int ok = -1;
    ASSERT_EQ(package.forms.DoCheck(ok, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    // A skip entry at position 1 named Второе matches that rule, so плохо goes unchecked and the
    // form passes.
    EXPECT_EQ(ok, 1);
    // Runs 0 proves the rule never ran.
    EXPECT_EQ(package.Runs(1), 0);
    package.forms.Get(0)->GetSkippedRules()[1] = "Другое";
    // Same position but another name: the entry no longer matches, the rule runs, and the form
    // fails.
    ASSERT_EQ(package.forms.DoCheck(ok, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ok, 0);
    // runs persists across checks on the same layout, so 1 means exactly one run in total.
    EXPECT_EQ(package.Runs(1), 1);
}

TEST(PackageComparisons, EmptyAndIdenticalValues) {
    const auto layout = MakeLayout({});
    Package package(*layout);
    package.Add("1", "a");
    package.Add("1", "b");
    package.Add("2", "c");
    // Code 1 is bound to Номер, and two forms share number 1, so identical values are found.
    EXPECT_EQ(package.forms.HasIdenticalValues(1, 1), 1);
    EXPECT_EQ(package.forms.HasEmptyValues(1, 1, 0), 0);
    // By name, the answers a, b and c are all present, so nothing is empty.
    EXPECT_EQ(package.forms.HasEmptyValues(CString("Ответ"), 1, 0), 0);
    // A value that is no GUID counts as empty when GUIDs are asked for.
    EXPECT_EQ(package.forms.HasEmptyValues(CString("Ответ"), 1, 1), 1);
    package.forms.Get(0)->SetValueByName("3F2504E0-4F89-11D3-9A0C-0305E82C3301", "Ответ", 1);
    EXPECT_EQ(package.forms.HasEmptyValues(CString("Ответ"), 1, 1), 0);
    package.forms.Get(0)->SetValueByName("00000000-0000-0000-0000-000000000000", "Ответ", 1);
    EXPECT_EQ(package.forms.HasEmptyValues(CString("Ответ"), 1, 1), 1);
    package.forms.Get(1)->SetValueByName("", "Ответ", 1);
    // Without GUID checking, an empty string in the second form is enough to report an empty
    // value.
    EXPECT_EQ(package.forms.HasEmptyValues(CString("Ответ"), 1, 0), 1);
    package.forms.Get(1)->SetValueByName("3", "Номер", 1);
    // The numbers are now 1, 3 and 2, all different.
    EXPECT_EQ(package.forms.HasIdenticalValues(1, 1), 0);
    // A code the table of database fields lacks finds nothing.
    EXPECT_EQ(package.forms.HasIdenticalValues(999999, 1), 0);
}

TEST(CrossSheetValue, OnlyTheLatestFormIsComparedWithTheOthers) {
    struct Case {
        std::vector<const char*> codes;
        bool repeated;
    };
    // clang-format off
    const Case cases[] = {
        {{"123", "456", "123"}, true},
        {{"123", "123", "456"}, false},
        {{"x", "y"}, false},
        {{"x", "-1"}, false},
        {{"123"}, false},
        {{}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        CCrossSheetValue cross;
        // Positions are the loop index, so each code gets its own position.
        for (unsigned long i = 0; i < c.codes.size(); ++i)
            cross.AddSheet(i, c.codes[i]);
        // The sequence 123, 456, 123 repeats because its latest code matches an earlier one, while
        // in 123, 123, 456 the earlier repeat goes unreported.
        EXPECT_EQ(cross.FindDublicate(), c.repeated);
    }
    CCrossSheetValue cross;
    cross.AddSheet(0, "5");
    cross.AddSheet(0, "6");  // the first code of a position stays
    cross.AddSheet(1, "5");
    // Position 0 kept 5, so the 5 at position 1 repeats it.
    EXPECT_TRUE(cross.FindDublicate());
    // ClearMap forgets the codes, so nothing repeats afterwards.
    cross.ClearMap();
    EXPECT_FALSE(cross.FindDublicate());
}

TEST(CrossSheetValue, SheetTypeFromTheFileNameChoosesTheMessage) {
    struct Case {
        const char* path;
        int type;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\пакеты\\123456789041.b2p", 4, "<HEAD>Поле<Номер протокола><\\HEAD>\n<VAL>[77]<\\VAL>\nОбнаружен повторный номер протокола\n"},
        {"/home/u/ABCDEFGHI02x.b2p", 2, "<HEAD>Поле<Код_1><\\HEAD>\n<VAL>[77]<\\VAL>\nОбнаружен повторный номер штрихкода\n"},
        {"123456789071", 7, ""},
        {"\\1234567805x", 5, "<HEAD>Поле<Номер протокола><\\HEAD>\n<VAL>[77]<\\VAL>\nОбнаружен повторный номер протокола\n"},
        {"short", 0, ""},
        {"123456789x4", 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CCrossSheetValue cross;
        CString path = c.path;
        // The type comes from the path alone, with or without a directory, and decides which
        // message AddError writes.
        EXPECT_EQ(cross.GetSheetType(&path), c.type);
        // Code 77 appears as [77] in the message.
        cross.AddSheet(0, "77");
        CSheetValueError errors;
        cross.AddError(&errors);
        ASSERT_EQ(errors.GetSize(), 1);
        // The cross-sheet error belongs to no field, shown as -1.
        EXPECT_EQ(errors.GetAt(0)->GetFieldNumber(), -1);
        ASSERT_EQ(errors.GetAt(0)->GetErrorText().GetSize(), 1);
        // Types 4 and 5 give the protocol-number text, type 2 gives the barcode text under field
        // Код_1, and types 7 and 0 give an empty line.
        EXPECT_STREQ(errors.GetAt(0)->GetErrorText()[0], c.line);
    }
    CCrossSheetValue cross;
    // A null path gives type 0.
    EXPECT_EQ(cross.GetSheetType(nullptr), 0);
}

// Makes CSheetValue::FindDublicate callable through this type and takes over Form's constructors.
struct DuplicateForm : Form {
    using CSheetValue::FindDublicate;
    using Form::Form;
};

TEST(FormDuplicates, LaterOfEachEqualPairIsFound) {
    // Four places are of kind Код and one of Другое, so Код holds slots 1 to 4.
    Layout layout({{1, "Код"}, {2, "Другое"}}, {{1, 1}, {1, 2}, {2, 3}, {1, 4}, {1, 5}});
    DuplicateForm form(layout.Sheet());
    const char* values[] = {"A", "B", "A", "A"};
    for (long i = 0; i < 4; ++i)
        form.SetValueByName(values[i], "Код", i + 1);
    // Другое also holds A, but only values of the named field are compared.
    form.SetValueByName("A", "Другое", 1);
    std::map<CString, CString> found;
    // A key that is already present must stay untouched.
    found["4"] = "прежнее";
    CString name = "Код";
    // Slot 3 repeats slot 1, and slot 4 repeats both; the later slot of each equal pair is keyed
    // by its number as text with the value, but key 4 already existed and keeps its text.
    EXPECT_EQ(form.FindDublicate(&found, &name), 1);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_STREQ(found["3"], "A");
    EXPECT_STREQ(found["4"], "прежнее");  // a key already there stays

    form.SetValueByName("C", "Код", 3);
    form.SetValueByName("D", "Код", 4);
    // With A, B, C and D nothing repeats, and a null map is accepted.
    EXPECT_EQ(form.FindDublicate(nullptr, &name), 0);

    NotifierGuard notifier;
    // A null field name makes the search fail and report through the notifier.
    EXPECT_EQ(form.FindDublicate(&found, nullptr), 0);
    ASSERT_EQ(notifier.recorder.texts.size(), 1u);
    EXPECT_STREQ(notifier.recorder.texts[0], "Ошибка при поиске дубликатов!");
}

TEST(PackageComparisons, IdenticalValuesByNameAreListedWithTheirImages) {
    const auto layout = MakeLayout({});
    Package package(*layout);
    package.Add("1", "x");
    package.Add("2", "y");
    package.Add("3", "x");
    package.Add("4", nullptr);
    package.forms.Get(3)->SetValueByName("x", "Ответ", 1);  // blank: not compared
    CStringArray values;
    // The earlier entry stays, and the values found are appended after it.
    values.Add("раньше");
    CString report;
    EXPECT_EQ(package.forms.HasIdenticalValues(CString("Ответ"), values, report, 1), 1);
    ASSERT_EQ(values.GetSize(), 2);
    EXPECT_STREQ(values[1], "x");
    // The report names each repeated value with the image numbers of the forms that hold it, not
    // their positions.
    EXPECT_STREQ(report, "Поле 'Ответ' содержит одинаковые значения:\r\n'x' - изображения №1 и №3");
    package.forms.Get(2)->SetValueByName("z", "Ответ", 1);
    CStringArray none;
    // A new report replaces the old one; with no repeats, only the header remains.
    EXPECT_EQ(package.forms.HasIdenticalValues(CString("Ответ"), none, report, 1), 0);
    EXPECT_STREQ(report, "Поле 'Ответ' содержит одинаковые значения:\r\n");
}

using QorTest::ProgressRecorder;

TEST(PackageCheck, ProgressNamesEachStep) {
    const auto layout = MakeLayout({{"Ответы", Checks}});
    Package package(*layout);
    package.Add("1", "хорошо");
    package.Add("", nullptr);
    package.Add("3", "хорошо");
    ProgressRecorder progress;
    CViewerData errors;
    int ok = 0;
    // The blank form gets no step in either pass; numbering runs over the forms before any form is
    // checked, and each step names its form's place among all three.
    ASSERT_EQ(package.forms.DoCheck(ok, &errors, &progress, nullptr, nullptr, nullptr, nullptr), 1);
    // clang-format off
    const char* expected[] = {
        "title Проверка бланков...", "range 3 -1",
        "text Проверка нумерации 1 из 3...", "range -1 1",
        "text Проверка нумерации 3 из 3...", "range -1 3",
        "text Проверяется 1 из 3...", "range -1 1",
        "text Проверяется 3 из 3...", "range -1 3",
    };
    // clang-format on
    ASSERT_EQ(progress.lines.size(), std::size(expected));
    for (size_t i = 0; i < progress.lines.size(); ++i)
        EXPECT_STREQ(progress.lines[i], expected[i]) << i;
}

}  // namespace
}  // namespace PackageCheckTest
