// Form values: the initial values a sheet gives, and finding fields by position, number, kind
// and occurrence, full name and database field code; switches and attachments.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CSheetValue.h"
#include "FormLayout.h"
#include "TempDir.h"

namespace SheetValueTest {
namespace {

using FormLayout::Form;
using FormLayout::Kind;
using FormLayout::Layout;

// Collects the values in sheet order as std::string, so whole value lists can be compared with
// EXPECT_EQ.
std::vector<std::string> Values(const CSheetValue& form) {
    std::vector<std::string> values;
    for (const CString& value : form.GetFieldValues())
        values.push_back(value.str());
    return values;
}

// Fields in sheet order: Код (1), Ответ (2, 3, 4), Метка (5), Фамилия (6), "12" (7), Ответ03 (8).
// Code 2 is bound to Код, code 15 to Фамилия, code 16 to a kind the sheet does not place.
Layout& LookUpLayout() {
    // The kind "Ответ03" shares its name with the full name of the third "Ответ" field. The
    // lookups below depend on that clash being settled in favour of the kind.
    static Layout layout({{1, "Код"},
                          {2, "Ответ", 0, 0, 0, 0, 0, "0-9", 3},
                          {3, "Метка", 1, 1},
                          {4, "Фамилия"},
                          {5, "12"},
                          {6, "Ответ03"}},
                         {{1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}},
                         {{2, "Код"}, {15, "Фамилия"}, {16, "Имя"}});
    return layout;
}

/// A form of the look-up layout with the values v0 .. v7.
struct LookUpForm : Form {
    // Position i holds "vi" and lies on sheet field i + 1, so field number 4 reads v3, and the
    // three "Ответ" fields are positions 1 to 3.
    LookUpForm() : Form(LookUpLayout().Sheet()) {
        for (long i = 0; i < 8; ++i) {
            CString value;
            value.Format("v%ld", i);
            SetValueAt(value, i);
        }
    }
};

// A text kind starts empty. A mark kind gets one '0' per box whose mask bit is set. For 2×3 boxes
// with mask 45 (binary 101101), four bits are set, giving "0000". With 40 boxes and mask 1, boxes
// 0 and 32 both use bit 0, giving "00". Mask 0, zero boxes and the structured kind all give "".
TEST(SheetValueInit, EachFieldStartsFromItsKind) {
    // clang-format off
    const struct { const char* what; Kind kind; const char* value; } cases[] = {
        {"text",                        {1, "Т"},                               ""},
        {"single mark",                 {1, "М", 1, 1, 4, 4, -1},               "0"},
        {"2x3 boxes, mask 45",          {1, "М", 1, 0, 2, 3, 45},               "0000"},
        {"all 6 boxes visible",         {1, "М", 1, 0, 3, 2, 63},               "000000"},
        {"mask wraps after 32 boxes",   {1, "М", 1, 0, 40, 1, 1},               "00"},
        {"no box visible",              {1, "М", 1, 0, 2, 3, 0},                ""},
        {"no boxes",                    {1, "М", 1, 0, 0, 3, -1},               ""},
        {"structured text",             {1, "С", 3, 0, 2, 3, 45},               ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        Layout layout({c.kind}, {{1, 1}});
        Form form(layout.Sheet());
        EXPECT_EQ(Values(form), std::vector<std::string>{c.value}) << c.what;
    }
}

// The values come out in field number order 1, 5, 9 rather than in the listed placement order.
// That is why the mark kind's "0" ends up in the middle.
TEST(SheetValueInit, ValuesFollowTheSheetsFieldOrder) {
    Layout layout({{1, "Т"}, {2, "М", 1, 1}}, {{2, 5}, {1, 9}, {1, 1}});
    Form form(layout.Sheet());
    EXPECT_EQ(Values(form), (std::vector<std::string>{"", "0", ""}));
    EXPECT_EQ(form.GetSheet(), layout.Sheet());
}

// Positions are 0-based, and any out-of-range position, number or occurrence reads "".
// GetValueByName needs a kind name and a 1-based occurrence. A full name is a kind plus a
// two-digit occurrence, but a kind bearing that exact name wins: "Ответ03" reads v7, not v3.
// Database codes go through the kind they are bound to.
TEST(SheetValueLookUp, Reading) {
    LookUpForm form;
    long counter = 0;
    // clang-format off
    const struct { const char* what; CString got; const char* value; } cases[] = {
        {"position 0",                 form.GetValueAt(0),                  "v0"},
        {"position 7",                 form.GetValueAt(7),                  "v7"},
        {"position -1",                form.GetValueAt(-1),                 ""},
        {"position past the end",      form.GetValueAt(8),                  ""},
        {"number 4",                   form.GetValueByNumber(4),            "v3"},
        {"missing number",             form.GetValueByNumber(99),           ""},
        {"kind, first",                form.GetValueByName("Ответ", 1),     "v1"},
        {"kind, third",                form.GetValueByName("Ответ", 3),     "v3"},
        {"kind, occurrence 0",         form.GetValueByName("Ответ", 0),     ""},
        {"kind, fourth",               form.GetValueByName("Ответ", 4),     ""},
        {"kind is not the sheet name", form.GetValueByName("Ответ01", 1),   ""},
        {"full name, second",          form.GetValueByFullName("Ответ02"),  "v2"},
        {"full name, 01",              form.GetValueByFullName("Ответ01"),  "v1"},
        {"kind bearing the full name", form.GetValueByFullName("Ответ03"),  "v7"},
        {"full name past the fields",  form.GetValueByFullName("Ответ04"),  ""},
        {"full name without number",   form.GetValueByFullName("Фамилия"),  "v5"},
        {"two digits are a kind name", form.GetValueByFullName("12"),       "v6"},
        {"database code 2",            form.GetValueByDatabaseFieldCode(2, 1),  "v0"},
        {"database code 15",           form.GetValueByDatabaseFieldCode(15, 1), "v5"},
        {"code of an absent kind",     form.GetValueByDatabaseFieldCode(16, 1), ""},
        {"unbound code",               form.GetValueByDatabaseFieldCode(1, 1),  ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.value) << c.what;

    // GetFieldValueByType counts from 0, unlike GetValueByName. On a miss it returns 0 and leaves
    // the output value untouched.
    CString value = "прежнее";
    EXPECT_EQ(form.GetFieldValueByType("Ответ", 0, value), 1);
    EXPECT_EQ(value, "v1");
    EXPECT_EQ(form.GetFieldValueByType("Ответ", 2, value), 1);
    EXPECT_EQ(value, "v3");
    EXPECT_EQ(form.GetFieldValueByType("Ответ", 3, value), 0);
    EXPECT_EQ(value, "v3");

    CStringArray all;
    all.Add("было");
    form.SetValueAt("", 2);
    // Results are appended after "было". The empty value at position 2 is skipped, and every full
    // name containing "тве" matches, so the kind "Ответ03" adds v7.
    form.GetAllValuesByFullName("тве", all);
    EXPECT_EQ(std::vector<CString>(all.begin(), all.end()),
              (std::vector<CString>{"было", "v1", "v3", "v7"}));
    EXPECT_EQ(counter, 0);
}

TEST(SheetValueLookUp, UnknownDatabaseCodeThrows) {
    LookUpForm form;
    // Code 999999 throws std::out_of_range, whereas code 1 in the reading table simply reads as
    // empty.
    EXPECT_THROW(form.GetValueByDatabaseFieldCode(999999, 1), std::out_of_range);
}

// GetFieldValuesByType returns every value of the kind in order. It adds the number of values
// equal to the match onto the counter rather than resetting it: "1" gives 10 + 2. It also stores
// the values for GetTypedValues, and an unknown kind empties that store.
TEST(SheetValueLookUp, ValuesByTypeCountMatches) {
    LookUpForm form;
    form.SetValueAt("1", 1);
    form.SetValueAt("", 2);
    form.SetValueAt("1", 3);
    // clang-format off
    const struct { const char* match; long count; } cases[] = {
        {"1", 2},
        {"",  1},
        {"2", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        long counter = 10;
        const CStringArray values = form.GetFieldValuesByType("Ответ", c.match, counter);
        EXPECT_EQ(std::vector<CString>(values.begin(), values.end()),
                  (std::vector<CString>{"1", "", "1"}));
        EXPECT_EQ(counter, 10 + c.count) << c.match;
        EXPECT_EQ(form.GetTypedValues().GetSize(), 3);
    }
    long counter = 0;
    EXPECT_EQ(form.GetFieldValuesByType("Нет", "", counter).GetSize(), 0);
    EXPECT_EQ(form.GetTypedValues().GetSize(), 0);
    EXPECT_EQ(counter, 0);
}

// A writer returning 1 changes only the listed position, and one returning 0 changes nothing.
// Field number 5 is position 4, and "Ответ03" writes the kind at position 7.
// SetFieldValueByFieldName rejects a bare kind name, and SetFieldValueByType counts from 0.
TEST(SheetValueLookUp, Writing) {
    // clang-format off
    const struct { const char* what; int (*write)(CSheetValue&); int result; long position; } cases[] = {
        {"position 3",       [](CSheetValue& f) { return f.SetValueAt("X", 3); },                    1, 3},
        {"position -1",      [](CSheetValue& f) { return f.SetValueAt("X", -1); },                   0, -1},
        {"position 8",       [](CSheetValue& f) { return f.SetValueAt("X", 8); },                    0, -1},
        {"number 5",         [](CSheetValue& f) { return f.SetValueByNumber("X", 5); },              1, 4},
        {"missing number",   [](CSheetValue& f) { return f.SetValueByNumber("X", 0); },              0, -1},
        {"kind, second",     [](CSheetValue& f) { return f.SetValueByName("X", "Ответ", 2); },       1, 2},
        {"kind, fourth",     [](CSheetValue& f) { return f.SetValueByName("X", "Ответ", 4); },       0, -1},
        {"full name",        [](CSheetValue& f) { return f.SetValueByFullName("X", "Ответ03"); },    1, 7},
        {"full name, 02",    [](CSheetValue& f) { return f.SetValueByFullName("X", "Ответ02"); },    1, 2},
        {"database code",    [](CSheetValue& f) { return f.SetValueByDatabaseFieldCode("X", 15, 1); }, 1, 5},
        {"unbound code",     [](CSheetValue& f) { return f.SetValueByDatabaseFieldCode("X", 1, 1); },  0, -1},
        {"sheet field name", [](CSheetValue& f) { return f.SetFieldValueByFieldName("Ответ02", "X"); }, 1, 2},
        {"kind as sheet name", [](CSheetValue& f) { return f.SetFieldValueByFieldName("Ответ", "X"); }, 0, -1},
        {"type, index 0",    [](CSheetValue& f) { return f.SetFieldValueByType("Ответ", 0, "X"); },  1, 1},
        {"type, index 3",    [](CSheetValue& f) { return f.SetFieldValueByType("Ответ", 3, "X"); },  0, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A fresh form per case keeps one case's write from leaking into the next case's checks.
        LookUpForm form;
        EXPECT_EQ(c.write(form), c.result) << c.what;
        for (long i = 0; i < 8; ++i) {
            CString expected;
            expected.Format("v%ld", i);
            EXPECT_EQ(form.GetValueAt(i), i == c.position ? CString("X") : expected) << c.what;
        }
    }

    LookUpForm form;
    // Every field of the kind, positions 1 to 3, is overwritten. An unknown kind returns 0.
    EXPECT_EQ(form.SetFieldValuesByType("Ответ", "Y"), 1);
    EXPECT_EQ(Values(form),
              (std::vector<std::string>{"v0", "Y", "Y", "Y", "v4", "v5", "v6", "v7"}));
    EXPECT_EQ(form.SetFieldValuesByType("Нет", "Y"), 0);
}

// HasField takes either a kind name with a 1-based occurrence or a database code. Code 16 is bound
// to a kind the sheet does not place, so it reports 0.
TEST(SheetValueLookUp, FieldsAndSwitches) {
    LookUpForm form;
    EXPECT_EQ(form.HasField("Ответ", 3), 1);
    EXPECT_EQ(form.HasField("Ответ", 4), 0);
    EXPECT_EQ(form.HasField("Ответ", 0), 0);
    EXPECT_EQ(form.HasField(15L, 1), 1);
    EXPECT_EQ(form.HasField(16L, 1), 0);

    EXPECT_EQ(form.FieldEnabled("Фамилия", 1), 1);
    // Switches are keyed by kind name. A 0 switch disables every occurrence of that kind, and it
    // does so through the bound code as well.
    form.GetFieldSwitches()["Фамилия"] = 0;
    EXPECT_EQ(form.FieldEnabled("Фамилия", 7), 0);
    EXPECT_EQ(form.FieldEnabled(15L, 1), 0);
    // An unbound code looks up the empty name.
    EXPECT_EQ(form.FieldEnabled(1L, 1), 1);

    // A form with no sheet reports a code's field as disabled and absent, refuses writes, and
    // reads "".
    CSheetValue unbound;
    EXPECT_EQ(unbound.FieldEnabled(15L, 1), 0);
    EXPECT_EQ(unbound.HasField(15L, 1), 0);
    EXPECT_EQ(unbound.SetValueByDatabaseFieldCode("X", 15, 1), 0);
    EXPECT_EQ(unbound.GetValueByDatabaseFieldCode(15, 1), "");
}

// Transform(nullptr) returns 1 and rewrites values in their kind's format. "  1a2 34" becomes
// "123", and "  Иван  " is trimmed and lowercased to "иван".
TEST(SheetValueLookUp, TransformBringsValuesIntoTheirKindsFormat) {
    LookUpForm form;
    form.SetValueAt("  1a2 34", 1);
    form.SetValueAt("  Иван  ", 5);
    EXPECT_EQ(form.Transform(nullptr), 1);
    EXPECT_EQ(form.GetValueAt(1), "123");
    EXPECT_EQ(form.GetValueAt(5), "иван");
}

// The pieces are concatenated with no separator, so an empty piece adds nothing.
TEST(SheetValue, ValuesStringJoinsThePieces) {
    CSheetValue form;
    EXPECT_EQ(form.GetValuesString(), "");
    form.GetValuePieces().Add("ab");
    form.GetValuePieces().Add("");
    form.GetValuePieces().Add("в");
    EXPECT_EQ(form.GetValuesString(), "abв");
}

// There is one entry per block name, holding parallel lists of paths, digests and sizes, one item
// per AddAttachment call. The five-byte file gives size 5, and the missing file gives 0.
TEST(SheetValue, AttachmentsGroupByBlock) {
    QorTest::TempDir dir;
    dir.Write("scan.png", "12345");
    const CString path = dir.Text("scan.png");

    CSheetValue form;
    form.AddAttachment("Фамилия01", path);
    form.AddAttachment("Фамилия01", dir.Text("missing.png"));
    form.AddAttachment("Фамилия02", path);
    ASSERT_EQ(form.GetAttachments().size(), 2u);
    const sv_attachment& first = *form.GetAttachments().at("Фамилия01");
    EXPECT_EQ(first.FilePaths.size(), 2u);
    EXPECT_EQ(first.Digests, (std::vector<CString>{"", " "}));
    EXPECT_EQ(first.FileSizes, (std::vector<LONGLONG>{5, 0}));

    // Clearing an unknown name changes nothing, while an empty name clears every block.
    form.ClearAttachments("Фамилия02");
    EXPECT_EQ(form.GetAttachments().size(), 1u);
    form.ClearAttachments("Нет");
    EXPECT_EQ(form.GetAttachments().size(), 1u);
    form.ClearAttachments("");
    EXPECT_TRUE(form.GetAttachments().empty());
}

// DeInit drops the sheet, the values, the paths, the checksum, the flags and the page number. It
// keeps the template block name, attachments, skipped rules and field switches.
TEST(SheetValue, DeInitKeepsBlockNameAndAttachments) {
    LookUpForm form;
    form.SetFileName("f");
    form.SetImageFilePath("i");
    form.SetTextFilePath("t");
    form.SetControlSum("C");
    form.SetIsBlank(1);
    form.SetIsPartialLoaded(1);
    // GetPageNumber returns a reference, so this assignment sets the page number directly.
    form.GetPageNumber() = 4;
    form.SetTemplateBlockName("Бланк");
    form.AddAttachment("Б", "/nonexistent");
    form.GetSkippedRules()[2] = "Правило";
    form.GetFieldSwitches()["Код"] = 0;

    form.DeInit();
    EXPECT_EQ(form.GetSheet(), nullptr);
    EXPECT_EQ(form.GetFieldValues().GetSize(), 0);
    EXPECT_EQ(form.GetFileName(), "");
    EXPECT_EQ(form.GetImageFilePath(), "");
    EXPECT_EQ(form.GetTextFilePath(), "");
    EXPECT_EQ(form.GetControlSum(), "");
    EXPECT_EQ(form.GetIsBlank(), 0);
    EXPECT_EQ(form.IsPartialLoaded(), 0);
    EXPECT_EQ(form.GetPageNumber(), 0);
    EXPECT_EQ(form.GetTemplateBlockName(), "Бланк");
    EXPECT_EQ(form.GetAttachments().size(), 1u);
    EXPECT_EQ(form.GetSkippedRules().size(), 1u);
    EXPECT_EQ(form.GetFieldSwitches().size(), 1u);
}

// Setting an empty block name resets the blank flag, while a non-empty name leaves the flag as it
// was.
TEST(SheetValue, EmptyBlockNameClearsTheBlankFlag) {
    CSheetValue form;
    form.SetIsBlank(1);
    form.SetTemplateBlockName("Бланк");
    EXPECT_EQ(form.GetIsBlank(), 1);
    form.SetTemplateBlockName("");
    EXPECT_EQ(form.GetIsBlank(), 0);
}

// Init with no scheme returns 0 and overwrites the error text. It still leaves the form
// de-initialised, with no sheet, no values and an empty file name.
TEST(SheetValueInit, NoSchemeIsRefused) {
    LookUpForm form;
    form.SetFileName("f");
    CString error = "старое";
    EXPECT_EQ(form.Init(nullptr, nullptr, &error), 0);
    EXPECT_EQ(error, "Некорректный указатель на схему тестирования.");
    EXPECT_EQ(form.GetSheet(), nullptr);
    EXPECT_EQ(form.GetFieldValues().GetSize(), 0);
    EXPECT_EQ(form.GetFileName(), "");
}

}  // namespace
}  // namespace SheetValueTest
