// Error records of a form's check: the marked-up lines, the viewer text built from them with
// the places of heads and values, and the located error of each line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CRuleError.h"
#include "CSheetValueError.h"
#include "CViewerData.h"
#include "FormLayout.h"

namespace SheetValueErrorTest {
namespace {

using FormLayout::Binding;
using FormLayout::Kind;
using FormLayout::Place;

// Image number (code 1), surname (15), answers (151, 291) and their replacements (159, 295).
FormLayout::Layout& ErrorLayout() {
    // The first list gives the kinds as number and name. The second places a kind on a sheet field
    // as (kind, field) pairs, so kind 3 sits on fields 3 and 4, and kinds 5 and 6 are not placed.
    // The third binds database codes to kind names.
    static FormLayout::Layout layout({{1, "Изображение"},
                                      {2, "Фамилия"},
                                      {3, "Ответ"},
                                      {4, "Замена"},
                                      {5, "ОтветАБ"},
                                      {6, "ЗаменаАБ"}},
                                     {{1, 1}, {2, 2}, {3, 3}, {3, 4}, {4, 5}},
                                     {{1, "Изображение"},
                                      {15, "Фамилия"},
                                      {151, "Ответ"},
                                      {159, "Замена"},
                                      {291, "ОтветАБ"},
                                      {295, "ЗаменаАБ"}});
    // The layout is a function-local static, so every ErrorForm reads the same sheet, and that
    // sheet outlives each form built from it.
    return layout;
}

// `form` is declared before `errors`, so it is built from the shared sheet before the constructor
// fills its values and binds `errors` to it.
struct ErrorForm {
    FormLayout::Form form{ErrorLayout().Sheet()};
    CSheetValueError errors;

    // The image and surname are written by kind name at occurrence 1, which is where GetCaption
    // and each located field's page number read them. Binding comes last, after the values are in
    // place.
    ErrorForm(const char* image = "17", const char* surname = "Иванов") {
        form.SetValueByName(image, "Изображение", 1);
        form.SetValueByName(surname, "Фамилия", 1);
        errors.SetSheetValue(&form);
    }
    // Each call makes a new record with a single line and hands it to the set through Add; the
    // default field number here is 0.
    void AddLine(const CString& line, long fieldNumber = 0) {
        auto* error = new MACRO::CRuleError(nullptr, fieldNumber);
        error->SetErrorText(line);
        errors.Add(error);
    }
};

// Borders come back as a CUIntArray, and copying them into a vector lets a whole list be compared
// in one EXPECT_EQ.
std::vector<UINT> Items(const CUIntArray* array) {
    return std::vector<UINT>(array->begin(), array->end());
}

/// The part of the viewer text a pair of borders encloses.
std::string Span(const CSheetValueError& errors, const CUIntArray* borders, int pair) {
    // A border array is a flat list of start/end pairs, so pair n sits at indices 2n and 2n+1 and
    // the end is exclusive. For example, head pair 0 = {0, 12} gives substr(0, 12), which is "Поле
    // <Код_1>".
    const std::string text = errors.GetAverageText().str();
    const UINT start = borders->GetAt(2 * pair);
    const UINT end = borders->GetAt(2 * pair + 1);
    return text.substr(start, end - start);
}

// The line holds the head name in angle brackets between HEAD tags, then the value in square
// brackets between VAL tags, then the message, joined by '\n'. The closing tags carry a backslash.
// The stripped form below is what the viewer text shows for it.
const char kExampleLine[] = "<HEAD>Поле <Код_1><\\HEAD>\n<VAL>[12345]<\\VAL>\nНеверный код";
const char kExampleStripped[] = "Поле <Код_1>\n[12345]\nНеверный код";

// The record starts from its own copy of the lines, and SetErrorText appends a line rather than
// replacing one.
TEST(RuleError, KeepsItsLinesAndFieldNumber) {
    CStringArray lines;
    lines.Add("первая");
    MACRO::CRuleError error(&lines, 7);
    // This line is added after construction and must not reach the record, which is why the size
    // below stays 2.
    lines.Add("позже");
    error.SetErrorText("вторая");
    ASSERT_EQ(error.GetErrorText().GetSize(), 2);
    EXPECT_EQ(error.GetErrorText()[0], "первая");
    EXPECT_EQ(error.GetErrorText()[1], "вторая");
    EXPECT_EQ(error.GetFieldNumber(), 7);
    // A default record has field number 0, while EmptyData below sets it to -1.
    EXPECT_EQ(MACRO::CRuleError().GetFieldNumber(), 0);
    EXPECT_EQ(MACRO::CRuleError(nullptr).GetErrorText().GetSize(), 0);

    // The copy keeps its two lines and field number 7 after the original is emptied, so the two
    // records hold their data apart.
    MACRO::CRuleError copy(error);
    error.EmptyData();
    EXPECT_EQ(error.GetErrorText().GetSize(), 0);
    EXPECT_EQ(error.GetFieldNumber(), -1);
    EXPECT_EQ(copy.GetErrorText().GetSize(), 2);
    EXPECT_EQ(copy.GetFieldNumber(), 7);
}

// AddSheetValueError(field number, head name, value, message) appends exactly one record, and that
// record has exactly one marked-up line.
TEST(SheetValueError, AddSheetValueErrorWritesOneMarkedUpLine) {
    CSheetValueError errors;
    errors.AddSheetValueError(3, "Код_1", "12345", "Неверный код");
    ASSERT_EQ(errors.GetSize(), 1);
    EXPECT_EQ(errors.GetAt(0)->GetFieldNumber(), 3);
    ASSERT_EQ(errors.GetAt(0)->GetErrorText().GetSize(), 1);
    EXPECT_EQ(errors.GetAt(0)->GetErrorText()[0], kExampleLine);
}

// The caption is "Изображение ", the image value read as a number, " \n", then the surname. "0042"
// gives 42, while an empty or non-numeric image gives 0. A set with no form gives an empty
// caption.
TEST(SheetValueError, CaptionTakesImageNumberAndSurname) {
    // clang-format off
    const struct { const char* image; const char* surname; const char* caption; } cases[] = {
        {"17",   "Иванов", "Изображение 17 \nИванов"},
        {"0042", "",       "Изображение 42 \n"},
        {"",     "Петров", "Изображение 0 \nПетров"},
        {"абв",  "Петров", "Изображение 0 \nПетров"},
    };
    // clang-format on
    for (const auto& c : cases) {
        ErrorForm form(c.image, c.surname);
        EXPECT_EQ(form.errors.GetCaption(), c.caption) << c.image;
    }
    CSheetValueError unbound;
    unbound.SetSheetValue(nullptr);
    EXPECT_EQ(unbound.GetCaption(), "");
}

// CreateTextAndBorders returns 1, strips the tags and follows every line with three '\n'. The
// first stripped line is 33 characters long (12 + 1 + 7 + 1 + 12), so the second starts at 36. The
// error borders are each line's start plus the final end. The value span 13..20 keeps the square
// brackets.
TEST(SheetValueError, LineSpansCountInTheStrippedText) {
    ErrorForm form;
    form.errors.AddSheetValueError(3, "Код_1", "12345", "Неверный код");
    form.errors.AddSheetValueError(4, "Ответ02", "7", "Вне диапазона");
    ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);

    const std::string first = kExampleStripped;
    const std::string second = "Поле <Ответ02>\n[7]\nВне диапазона";
    EXPECT_EQ(form.errors.GetAverageText().str(), first + "\n\n\n" + second + "\n\n\n");

    const UINT secondStart = UINT(first.size()) + 3;
    EXPECT_EQ(Items(form.errors.GetErrorBorders()),
              (std::vector<UINT>{0, secondStart, secondStart + UINT(second.size()) + 3}));
    EXPECT_EQ(Items(form.errors.GetHeadBorders()),
              (std::vector<UINT>{0, 12, secondStart, secondStart + 14}));
    EXPECT_EQ(Items(form.errors.GetValueBorders()),
              (std::vector<UINT>{13, 20, secondStart + 15, secondStart + 18}));
    EXPECT_EQ(Span(form.errors, form.errors.GetHeadBorders(), 1), "Поле <Ответ02>");
    EXPECT_EQ(Span(form.errors, form.errors.GetValueBorders(), 1), "[7]");
}

// A single record with three lines yields three error borders and three error fields, because the
// text is built line by line rather than record by record.
TEST(SheetValueError, LinesOfOneRecordFollowEachOther) {
    ErrorForm form;
    CStringArray lines;
    lines.Add(kExampleLine);
    lines.Add("Без разметки");
    lines.Add("<HEAD>Поле <Фамилия><\\HEAD>\n<VAL>[]<\\VAL>\nПусто");
    form.errors.Add(new MACRO::CRuleError(&lines, 2));
    ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);

    // Each line adds its stripped length plus the three separating newlines to the next start
    // offset.
    const UINT second = UINT(std::string(kExampleStripped).size()) + 3;
    const UINT third = second + UINT(std::string("Без разметки").size()) + 3;
    EXPECT_EQ(Items(form.errors.GetErrorBorders()).at(1), second);
    EXPECT_EQ(Items(form.errors.GetErrorBorders()).at(2), third);
    // The untagged line adds no pair; the third line's pairs count from its own start.
    EXPECT_EQ(Items(form.errors.GetHeadBorders()), (std::vector<UINT>{0, 12, third, third + 14}));
    // The third line's value is "[]", so its span is only 2 long: third + 15 .. third + 17.
    EXPECT_EQ(Items(form.errors.GetValueBorders()),
              (std::vector<UINT>{13, 20, third + 15, third + 17}));
    EXPECT_EQ(form.errors.GetErrorFields()->GetSize(), 3);
}

// A line carrying the repeated-barcode message gets the images appended. A null or empty list adds
// nothing, the single image "3" uses the singular wording, and the list "3, 7" uses the plural.
// The other record's line is left as it stands.
TEST(SheetValueError, DuplicateLinesNameTheImagesTheFormStandsOn) {
    const CString duplicate =
        "<HEAD>Поле<Код_1><\\HEAD>\n<VAL>[123]<\\VAL>\nОбнаружен повторный номер штрихкода\n";
    const std::string stripped = "Поле<Код_1>\n[123]\nОбнаружен повторный номер штрихкода\n";
    // clang-format off
    const struct { const char* images; std::string text; } cases[] = {
        {nullptr, stripped},
        {"",      stripped},
        {"3",     stripped + "на изображении 3"},
        {"3, 7",  stripped + "на изображениях 3, 7"},
    };
    // clang-format on
    for (const auto& c : cases) {
        ErrorForm form;
        form.AddLine(duplicate, -1);
        form.AddLine(kExampleLine);
        const CString images = c.images ? c.images : "";
        ASSERT_EQ(form.errors.CreateTextAndBorders(c.images ? &images : nullptr), 1);
        EXPECT_EQ(form.errors.GetAverageText().str(),
                  c.text + "\n\n\n" + kExampleStripped + "\n\n\n")
            << (c.images ? c.images : "null");
        EXPECT_EQ(images, c.images ? c.images : "");
    }
}

// The field name is the text between the head's angle brackets. A trailing two-digit number is
// split off as the occurrence (Ответ12 gives Ответ and 12), and without one the occurrence is 1. A
// name made only of digits, such as "12", or one holding spaces and "№" stays whole.
TEST(SheetValueError, ErrorFieldsLocateEachLine) {
    // clang-format off
    const struct { const char* head; const char* name; long number; const char* fullName; } cases[] = {
        {"Поле <Код_1>",     "Код_1",    1,  "Код_1"},
        {"Поле <Ответ12>",   "Ответ",    12, "Ответ125"},
        {"Поле <Ответ02>",   "Ответ",    2,  "Ответ025"},
        {"Поле <Замена>",    "Замена",   1,  "Замена1"},
        {"Поле <ЗаменаАБ03>","ЗаменаАБ", 3,  "ЗаменаАБ031"},
        {"Поле <ОтветАБ>",   "ОтветАБ",  1,  "ОтветАБ5"},
        {"Поле <12>",        "12",       1,  "12"},
        {"Поле<Код бланка №5>", "Код бланка №5", 1, "Код бланка №5"},
    };
    // clang-format on
    for (const auto& c : cases) {
        ErrorForm form;
        form.AddLine(CString("<HEAD>") + c.head + "<\\HEAD>\n<VAL>[1]<\\VAL>\nСообщение");
        // Each field found in a head is expected to carry page number 17, taken from the image
        // value that ErrorForm sets. It should also have an empty message, flag 0, and a pointer
        // to the bound form.
        ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);
        ASSERT_EQ(form.errors.GetErrorFields()->GetSize(), 1);
        const CErrorField* field = form.errors.GetErrorFields()->GetAt(0);
        EXPECT_EQ(field->GetFieldName(), c.name) << c.head;
        EXPECT_EQ(field->GetFieldNumber(), c.number) << c.head;
        EXPECT_EQ(field->GetFullFieldName(), c.fullName) << c.head;
        EXPECT_EQ(field->GetPageNumber(), 17);
        EXPECT_EQ(field->GetMessageText(), "");
        EXPECT_EQ(field->GetFlag(), 0);
        EXPECT_EQ(field->GetSheetValue(), &form.form);
    }
}

// An untagged line is shown unchanged and records no head or value span. Its whole text still
// becomes the error field's name, with number 1.
TEST(SheetValueError, LineWithoutTagsIsShownAsItStands) {
    ErrorForm form;
    form.AddLine("Правило не выполнено");
    ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);
    EXPECT_EQ(form.errors.GetAverageText(), "Правило не выполнено\n\n\n");
    EXPECT_EQ(form.errors.GetHeadBorders()->GetSize(), 0);
    EXPECT_EQ(form.errors.GetValueBorders()->GetSize(), 0);
    EXPECT_EQ(form.errors.GetErrorFields()->GetAt(0)->GetFieldName(), "Правило не выполнено");
    EXPECT_EQ(form.errors.GetErrorFields()->GetAt(0)->GetFieldNumber(), 1);
}

// The VAL tag is never closed, so no value pair is recorded. The HEAD pair after it is not
// recorded either, though its tags are still removed from the text. Only the first head, "Поле
// <А>" at 0..8, survives.
TEST(SheetValueError, UnclosedTagEndsTheRangesButLosesTheTags) {
    ErrorForm form;
    form.AddLine("<HEAD>Поле <А><\\HEAD>\n<VAL>[1]\nнет конца <HEAD>x<\\HEAD>");
    ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);
    EXPECT_EQ(form.errors.GetAverageText(), "Поле <А>\n[1]\nнет конца x\n\n\n");
    EXPECT_EQ(Items(form.errors.GetHeadBorders()), (std::vector<UINT>{0, 8}));
    EXPECT_EQ(form.errors.GetValueBorders()->GetSize(), 0);
}

// An inner HEAD opened inside an open HEAD ends up at 0..1. An inner VAL inside an open VAL keeps
// the outer start at 0, and a VAL inside an open HEAD records no value span. A bare '<' before a
// tag stays in the text, which shifts the value span to 1..2.
TEST(SheetValueError, NestedTagsKeepSpansInsideTheirLine) {
    // clang-format off
    const struct { const char* line; const char* shown; std::vector<UINT> heads; std::vector<UINT> values; } cases[] = {
        {"<HEAD><HEAD>x<\\HEAD>",         "x",     {0, 1}, {}},
        {"<VAL>a<VAL>b<\\VAL>",           "ab",    {},     {0, 2}},
        {"<HEAD>a<VAL>b<\\VAL>c<\\HEAD>", "abc",   {0, 3}, {}},
        {"<<VAL>a<\\VAL>>",               "<a>",   {},     {1, 2}},
    };
    // clang-format on
    for (const auto& c : cases) {
        ErrorForm form;
        form.AddLine(c.line);
        ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);
        EXPECT_EQ(form.errors.GetAverageText(), CString(c.shown) + "\n\n\n") << c.line;
        EXPECT_EQ(Items(form.errors.GetHeadBorders()), c.heads) << c.line;
        EXPECT_EQ(Items(form.errors.GetValueBorders()), c.values) << c.line;
    }
}

// After DeleteAll, the rebuild gives an empty text, error borders of just {0}, and no fields. So
// each call rebuilds from scratch rather than adding to what the previous call produced.
TEST(SheetValueError, NoRuleErrorsGiveAnEmptyText) {
    ErrorForm form;
    form.errors.AddSheetValueError(1, "А", "1", "м");
    ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);
    form.errors.DeleteAll();
    ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);
    EXPECT_EQ(form.errors.GetAverageText(), "");
    EXPECT_EQ(Items(form.errors.GetErrorBorders()), std::vector<UINT>{0});
    EXPECT_EQ(form.errors.GetHeadBorders()->GetSize(), 0);
    EXPECT_EQ(form.errors.GetErrorFields()->GetSize(), 0);
}

// With no bound form, the call returns 0, overwrites the caller's error text, and leaves the
// borders and text empty. A second call with no error pointer also returns 0.
TEST(SheetValueError, RecordWithoutFormIsRefused) {
    CSheetValueError errors;
    errors.AddSheetValueError(1, "Код_1", "1", "м");
    CString error = "прежний текст";
    EXPECT_EQ(errors.CreateTextAndBorders(nullptr, &error), 0);
    EXPECT_EQ(error, "Ошибки не привязаны к бланку.");
    EXPECT_EQ(errors.GetErrorBorders()->GetSize(), 0);
    EXPECT_EQ(errors.GetAverageText(), "");
    EXPECT_EQ(errors.CreateTextAndBorders(), 0);
}

// Tags inside a value are rewritten with lookalike angle marks, so they can neither open nor close
// a span, and the head and value spans stay where the real tags put them.
TEST(SheetValueError, ValueHoldingMarkupTagsDoesNotMoveSpans) {
    ErrorForm form;
    form.errors.AddSheetValueError(1, "Код_1", "a<\\VAL>b<HEAD>c<\\HEAD><VAL>", "Неверно");
    ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);
    ASSERT_EQ(form.errors.GetHeadBorders()->GetSize(), 2);
    ASSERT_EQ(form.errors.GetValueBorders()->GetSize(), 2);
    EXPECT_EQ(Span(form.errors, form.errors.GetHeadBorders(), 0), "Поле <Код_1>");
    EXPECT_EQ(Span(form.errors, form.errors.GetValueBorders(), 0),
              "[a‹\\VAL›b‹HEAD›c‹\\HEAD›‹VAL›]");
    // Only complete known tags are replaced. The split "<HE...AD>" and the unknown "<\X>" pass
    // through as they are.
    EXPECT_EQ(CSheetValueError::EscapeMarkup("<HE<VAL>AD> <\\X>"), "<HE‹VAL›AD> <\\X>");
}

// Copying duplicates the records, error fields and borders, so edits made to the original
// afterwards leave the copy as it was. The form pointer, by contrast, is shared and compares
// equal.
TEST(SheetValueError, CopiesAreDeep) {
    ErrorForm form;
    form.errors.AddSheetValueError(1, "Код_1", "1", "м");
    ASSERT_EQ(form.errors.CreateTextAndBorders(), 1);
    CSheetValueError copy(form.errors);
    form.errors.GetAt(0)->SetErrorText("ещё");
    form.errors.GetErrorFields()->GetAt(0)->SetFieldName("изменено");
    form.errors.GetErrorBorders()->Add(99);

    EXPECT_NE(copy.GetAt(0), form.errors.GetAt(0));
    EXPECT_EQ(copy.GetAt(0)->GetErrorText().GetSize(), 1);
    EXPECT_EQ(copy.GetErrorFields()->GetAt(0)->GetFieldName(), "Код_1");
    EXPECT_EQ(copy.GetErrorBorders()->GetSize(), 2);
    EXPECT_EQ(copy.GetSheetValue(), &form.form);
    EXPECT_EQ(copy.GetCaption(), form.errors.GetCaption());
    EXPECT_EQ(copy.GetAverageText(), form.errors.GetAverageText());

    CSheetValueError assigned;
    // Assignment copies deeply as well: the assigned set's error field is a different object from
    // the copy's.
    assigned = copy;
    EXPECT_EQ(assigned.GetHeadBorders()->GetSize(), 2);
    EXPECT_NE(assigned.GetErrorFields()->GetAt(0), copy.GetErrorFields()->GetAt(0));

    CViewerData data;
    data.Add(new CSheetValueError(copy));
    // Copying CViewerData also gives each held error set a new object with the same viewer text.
    CViewerData dataCopy(data);
    ASSERT_EQ(dataCopy.GetSize(), 1);
    EXPECT_NE(dataCopy.GetAt(0), data.GetAt(0));
    EXPECT_EQ(dataCopy.GetAt(0)->GetAverageText(), copy.GetAverageText());
}

// Kinds 4 and 5 both write the repeated form code line, with the field in the head and the value
// in brackets. Kinds 3 and 0 still add one record, but its only line is empty. Every kind gives
// field number -1.
TEST(SheetValueError, RepeatedFormCodeLine) {
    // clang-format off
    const struct { int kind; const char* line; } cases[] = {
        {4, "<HEAD>Поле<Код бланка №2><\\HEAD>\n<VAL>[0042]<\\VAL>\nОбнаружен повторный код бланка\n"},
        {5, "<HEAD>Поле<Код бланка №2><\\HEAD>\n<VAL>[0042]<\\VAL>\nОбнаружен повторный код бланка\n"},
        {3, ""},
        {0, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        CSheetValue form;
        CSheetValueError errors;
        int kind = c.kind;
        form.AddError(kind, "2", "0042", &errors);
        ASSERT_EQ(errors.GetSize(), 1) << c.kind;
        EXPECT_EQ(errors.GetAt(0)->GetFieldNumber(), -1);
        ASSERT_EQ(errors.GetAt(0)->GetErrorText().GetSize(), 1);
        EXPECT_EQ(errors.GetAt(0)->GetErrorText()[0], c.line) << c.kind;
    }
}

}  // namespace
}  // namespace SheetValueErrorTest
