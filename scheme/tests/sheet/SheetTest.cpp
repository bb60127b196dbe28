// Answer sheets with their fields, rules and conformities: the nested scheme file record, the
// set-up against the scheme's field kinds and rules (display names, sorting, the blank picture)
// and the look-ups.
#include <gtest/gtest.h>

#include "BlankPicture.h"
#include "CField.h"
#include "CFieldArray.h"
#include "CImageData.h"
#include "CRule.h"
#include "CRuleArray.h"
#include "CSchemeException.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "RecordBytes.h"

namespace SheetTest {
namespace {

using namespace SCHEME;
using RecordBytes::Int32;
using RecordBytes::ShortText;

// Wraps the bytes in a 4-byte length prefix and reads them through an archive, so the blob comes
// from the same read path as a stored record. For example, "x" is read from Int32(1) + "x".
CBlobData Blob(const std::string& bytes) {
    CBlobData blob;
    RecordBytes::Load(Int32(long(bytes.size())) + bytes,
                      [&](CArchive& archive) { archive >> blob; });
    return blob;
}

// Builds a sheet with a fixed name and description, the classic flag set and the picture as its
// data. The default 3x2 PNG lets set-up decode the blank. An id of 0 takes the next number from
// the sheet counter, while -1 is kept as given.
_smart_ptr_t<CSheet> MakeSheet(long id, const std::string& picture = BlankPicture::Png3x2()) {
    SHEET record;
    record.SheetID = id;
    record.SheetName = "Бланк ответов";
    record.IsClassic = 1;
    record.SheetData = Blob(picture);
    record.Description = "Описание";
    return CSheet::Create(record);
}

// Places field kind `field` on the sheet with its order equal to its number and X = 10 * number,
// so the placements differ. SheetFK is copied from the sheet because set-up checks that reference.
// The placement is returned so a test can read the ID it was given.
_smart_ptr_t<CSheetField> PlaceField(CSheet& sheet, long id, long field, long number) {
    SHEETFIELD record;
    record.SheetFieldID = id;
    record.SheetFK = sheet.GetSheetID();
    record.FieldFK = field;
    record.FieldNumber = number;
    record.FieldOrder = number;
    record.LeftTopX = 10 * number;
    record.LeftTopY = 20;
    record.FieldWidth = 140;
    record.FieldHeight = 20;
    record.FieldBox = 20;
    const auto placed = CSheetField::Create(record);
    sheet.GetFields()->Add(placed);
    return placed;
}

// Places rule kind `rule` on the sheet under the given number, with SheetFK copied from the sheet
// for the same reference check as fields.
_smart_ptr_t<CSheetRule> PlaceRule(CSheet& sheet, long id, long rule, long number) {
    SHEETRULE record;
    record.SheetRuleID = id;
    record.SheetFK = sheet.GetSheetID();
    record.RuleFK = rule;
    record.RuleNumber = number;
    const auto placed = CSheetRule::Create(record);
    sheet.GetRules()->Add(placed);
    return placed;
}

// Adds a conformity that ties database field code `code` to a sheet field name. Set-up sorts
// conformities by this code.
void AddConformity(CSheet& sheet, long id, long code, const char* name) {
    SHEETCONFORMITY record;
    record.SheetConformityID = id;
    record.SheetFK = sheet.GetSheetID();
    record.DatabaseFieldCode = code;
    record.SheetFieldName = name;
    sheet.GetConformities()->Add(CSheetConformity::Create(record));
}

// Field kinds 1 "Фамилия" and 2 "Ответ"; rules 5 "Проверка" and 6 "Итог".
struct Scheme {
    // The field kinds that sheet fields refer to through FieldFK, resolved by
    // CSheetArray::InitPointers.
    CFieldArray fields;
    CRuleArray rules;
    CSheetArray sheets;

    // Builds both field kinds and both rules and then resolves their own pointers with no error
    // output. Each InitPointers must return 1 before a sheet set-up means anything.
    Scheme() {
        for (auto [id, name] : {std::pair{1L, "Фамилия"}, std::pair{2L, "Ответ"}}) {
            FIELD field;
            field.FieldID = id;
            field.FieldName = name;
            fields.Add(CField::Create(field));
        }
        for (auto [id, name] : {std::pair{5L, "Проверка"}, std::pair{6L, "Итог"}}) {
            RULE rule;
            rule.RuleID = id;
            rule.RuleName = name;
            rule.RuleText = "return true();";
            rules.Add(CRule::Create(rule));
        }
        EXPECT_EQ(fields.InitPointers(nullptr), 1);
        EXPECT_EQ(rules.InitPointers(nullptr), 1);
    }
    // Resolves every sheet against the scheme's field kinds and rules and decodes each blank. It
    // returns 1 on success; on failure it returns 0 and writes the nested message into `error`,
    // which may be null.
    int SetUp(CString* error) { return sheets.InitPointers(fields, rules, error); }
};

// Layout: id, name, classic flag, blob length and bytes, description. Then a field count with ten
// Int32 values per field (the sixth is the left X, the last the box), a rule count with four
// values each, and a conformity count with id, sheet, code and name. The -5 shows that signed
// values survive. Reading raises LastSheetID, so the counter is reset first.
TEST(SheetRecord, NestedRecordMatchesItsBytesBothWays) {
    const std::string picture = "\x01\x02\x03";
    // clang-format off
    const std::string bytes =
        Int32(7) + ShortText("Бланк") + Int32(1) + Int32(3) + picture + ShortText("Опис") +
        Int32(2) +
            Int32(101) + Int32(7) + Int32(1) + Int32(2) + Int32(1) + Int32(10) + Int32(20) + Int32(140) + Int32(20) + Int32(20) +
            Int32(102) + Int32(7) + Int32(2) + Int32(1) + Int32(0) + Int32(-5) + Int32(0) + Int32(30) + Int32(40) + Int32(0) +
        Int32(1) +
            Int32(201) + Int32(7) + Int32(5) + Int32(1) +
        Int32(1) +
            Int32(301) + Int32(7) + Int32(2) + ShortText("Ответ");
    // clang-format on
    CSheetArray::LastSheetID = 0;
    CSheet sheet;
    RecordBytes::Load(bytes, [&](CArchive& archive) { archive >> sheet; });
    EXPECT_EQ(sheet.IsValid(), 1);
    EXPECT_EQ(sheet.GetSheetID(), 7);
    EXPECT_STREQ(sheet.GetSheetName(), "Бланк");
    EXPECT_EQ(sheet.GetIsClassic(), 1);
    EXPECT_STREQ(sheet.GetDescription(), "Опис");
    EXPECT_EQ(sheet.GetSheetData().m_dwDataLength, 3u);
    ASSERT_EQ(sheet.GetFields()->Size(), 2u);
    EXPECT_EQ(sheet.GetFields()->Get(1)->GetLeftTopX(), -5);
    EXPECT_EQ(sheet.GetFields()->Get(0)->GetFieldBox(), 20);
    ASSERT_EQ(sheet.GetRules()->Size(), 1u);
    EXPECT_EQ(sheet.GetRules()->Get(0)->GetRuleFK(), 5);
    ASSERT_EQ(sheet.GetConformities()->Size(), 1u);
    EXPECT_STREQ(sheet.GetConformities()->Get(0)->GetSheetFieldName(), "Ответ");
    EXPECT_EQ(CSheetArray::LastSheetID, 7);

    // Storing the read sheet gives back exactly the input bytes, so reading and writing are
    // inverse for this layout.
    EXPECT_EQ(RecordBytes::StoreOne(sheet), bytes);
}

// A default record stores an empty name, classic flag 0, an empty blob (length 0 and no bytes), an
// empty description, then the three element counts.
TEST(SheetRecord, EmptySheetHasThreeZeroCounts) {
    SHEET record;
    record.SheetID = 3;
    const auto sheet = CSheet::Create(record);
    EXPECT_EQ(RecordBytes::StoreOne(*sheet), Int32(3) + ShortText("") + Int32(0) + Int32(0) +
                                                 ShortText("") + Int32(0) + Int32(0) + Int32(0));
}

// Reading sheets 7, 3 and 12 leaves the counter at the largest, 12, whatever the order. NextID
// reports 13 without taking it, since the next created sheet with id 0 is numbered 14 only after
// that call.
TEST(SheetRecord, ReadingRaisesTheLastIDsAndCreateNumbersFromThem) {
    CSheetArray::LastSheetID = 0;
    CSheetArray array;
    for (long id : {7L, 3L, 12L})
        array.Add(MakeSheet(id, "x"));
    CSheetArray back;
    RecordBytes::LoadArray<CSheet>(RecordBytes::StoreArray(array), back);
    ASSERT_EQ(back.Size(), 3u);
    EXPECT_EQ(CSheetArray::LastSheetID, 12);
    EXPECT_EQ(CSheet::NextID(), 13);
    EXPECT_EQ(MakeSheet(0)->GetSheetID(), 14);
    EXPECT_EQ(MakeSheet(-1)->GetSheetID(), -1);

    // The element counters are set directly. Field id 0 is numbered 51, while an explicit 90 is
    // kept. After the sheet is read back, the field counter stands at 90, the largest field ID in
    // it, and the rule counter still yields 62.
    CSheetFieldArray::LastSheetFieldID = 50;
    CSheetRuleArray::LastSheetRuleID = 60;
    SHEET empty;
    empty.SheetID = 1;
    const auto sheet = CSheet::Create(empty);
    EXPECT_EQ(PlaceField(*sheet, 0, 1, 1)->GetSheetFieldID(), 51);
    EXPECT_EQ(PlaceField(*sheet, 90, 1, 2)->GetSheetFieldID(), 90);
    EXPECT_EQ(PlaceRule(*sheet, 0, 5, 1)->GetSheetRuleID(), 61);
    CSheet read;
    RecordBytes::Load(RecordBytes::StoreOne(*sheet), [&](CArchive& archive) { archive >> read; });
    EXPECT_EQ(CSheetFieldArray::LastSheetFieldID, 90);
    EXPECT_EQ(CSheetField::NextID(), 91);
    EXPECT_EQ(CSheetRule::NextID(), 62);
}

// Each tail follows sheet 9's own values, which have no picture bytes. The cases are: a conformity
// whose name runs out of bytes; one field with only two of its values; a count larger than the
// remaining bytes; and a rule count of -1. Every failure must also carry the sheet's own line.
TEST(SheetRecord, DamagedNestedRecordNamesTheSheetAndTheElement) {
    struct Case {
        const char* what;
        std::string tail;  // after the sheet's own values
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"conformity cut short", Int32(0) + Int32(0) + Int32(1) + Int32(301) + Int32(9) + Int32(2) + std::string("2abc"), "Ошибка при чтении соответствия поля бланка: 301"},
        {"field count beyond what is left", Int32(1) + Int32(101) + Int32(9), "Ошибка при чтении бланка: 9"},
        {"count beyond the file", Int32(0x7FFFFFFF) + std::string(40, '\0'), "Ошибка при чтении бланка: 9"},
        {"negative count", Int32(0) + Int32(-1), "Ошибка при чтении бланка: 9"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes =
            Int32(9) + ShortText("Б") + Int32(0) + Int32(0) + ShortText("") + c.tail;
        CSheet sheet;
        CString text;
        // The exception is caught by pointer inside the load callback and released with Delete.
        // The half-read sheet stays marked invalid with its own message.
        RecordBytes::Load(bytes, [&](CArchive& archive) {
            try {
                archive >> sheet;
                ADD_FAILURE() << "read without an error";
            } catch (CSchemeException* e) {
                text = e->GetFullMessage();
                e->Delete();
            }
        });
        EXPECT_NE(text.Find(c.expected), -1) << text.GetString();
        EXPECT_NE(text.Find("Ошибка при чтении бланка: 9"), -1) << text.GetString();
        EXPECT_EQ(sheet.IsValid(), 0);
        EXPECT_FALSE(sheet.GetErrorMessage().IsEmpty());
    }
}

// Fields are placed at numbers 9, 3 and 5. Set-up sorts them by number, and a kind used twice gets
// two-digit suffixes in number order: kind 2 at 5 and 9 becomes Ответ01 and Ответ02, while kind 1,
// used once, keeps its plain name. Rules sort by number and conformities by code (2 before 206).
TEST(SheetSetUp, SortsNamesRepeatedFieldsAndDecodesTheBlank) {
    Scheme scheme;
    const auto sheet = MakeSheet(40);
    scheme.sheets.Add(sheet);
    PlaceField(*sheet, 11, 2, 9);
    PlaceField(*sheet, 12, 1, 3);
    PlaceField(*sheet, 13, 2, 5);
    PlaceRule(*sheet, 21, 6, 2);
    PlaceRule(*sheet, 22, 5, 1);
    AddConformity(*sheet, 31, 206, "Ответ02");
    AddConformity(*sheet, 32, 2, "Фамилия");
    CString error;
    ASSERT_EQ(scheme.SetUp(&error), 1) << error.GetString();

    const CSheetFieldArray& fields = *sheet->GetFields();
    ASSERT_EQ(fields.Size(), 3u);
    // clang-format off
    const struct { long number; const char* name; } expected[] = {
        {3, "Фамилия"}, {5, "Ответ01"}, {9, "Ответ02"},
    };
    // clang-format on
    for (unsigned long i = 0; i < 3; ++i) {
        EXPECT_EQ(fields.Get(i)->GetFieldNumber(), expected[i].number);
        EXPECT_STREQ(fields.Get(i)->GetFieldName(), expected[i].name);
        EXPECT_STREQ(fields.Get(i)->ToString(), expected[i].name);
        EXPECT_EQ(fields.Get(i)->GetSheet(), sheet.get());
    }
    EXPECT_STREQ(fields.Get(1)->GetField()->GetFieldName(), "Ответ");

    // Name look-ups as shown: ("Ответ", 2) gives the field at number 9, ("Ответ", 1) gives none,
    // ("Ответ01", 0) gives number 5 and ("Фамилия", 1) gives number 3. Matching is case-sensitive.
    EXPECT_EQ(fields.GetByName("Ответ", 2).get(), fields.Get(2).get());
    EXPECT_FALSE(fields.GetByName("Ответ", 1));
    EXPECT_EQ(fields.GetByName("Ответ01", 0).get(), fields.Get(1).get());
    EXPECT_EQ(fields.GetByName("Фамилия", 1).get(), fields.Get(0).get());
    EXPECT_FALSE(fields.GetByName("фамилия", 1));
    EXPECT_EQ(fields.GetByNumber(5).get(), fields.Get(1).get());
    EXPECT_EQ(fields.GetByID(11).get(), fields.Get(2).get());
    EXPECT_FALSE(fields.GetByNumber(4));
    // The name map holds one entry per placed field, three here.
    EXPECT_EQ(fields.GetNameMap().size(), 3u);

    // Rule 22 (number 1, kind 5) sorts ahead of rule 21 (number 2, kind 6). Each kind is used
    // once, so no suffixes appear.
    const CSheetRuleArray& rules = *sheet->GetRules();
    EXPECT_STREQ(rules.Get(0)->GetRuleName(), "Проверка");
    EXPECT_STREQ(rules.Get(1)->GetRuleName(), "Итог");
    EXPECT_EQ(rules.GetByName("Итог", 1).get(), rules.Get(1).get());
    EXPECT_STREQ(rules.Get(1)->GetRule()->GetRuleName(), "Итог");

    EXPECT_EQ(sheet->GetConformities()->Get(0)->GetDatabaseFieldCode(), 2);
    EXPECT_EQ(sheet->GetConformities()->Get(0)->GetSheet(), sheet.get());

    // The blank is decoded during set-up, giving the 3x2 size of the default PNG.
    ASSERT_NE(sheet->GetImage()->GetBitmap(), nullptr);
    EXPECT_EQ(sheet->GetImage()->GetWidth(), 3u);
    EXPECT_EQ(sheet->GetImage()->GetHeight(), 2u);
}

// Kind 5 is placed at numbers 4 and 2. After sorting (2, 3, 4), the repeats are numbered in that
// order, so number 2 becomes Проверка01 and number 4 becomes Проверка02. Kind 6, used once, stays
// plain. Look-up ("Проверка", 2) therefore finds sheet rule 21, which was placed at number 4.
TEST(SheetSetUp, RuleOnTheSheetRepeatedIsNumbered) {
    Scheme scheme;
    const auto sheet = MakeSheet(41);
    scheme.sheets.Add(sheet);
    PlaceRule(*sheet, 21, 5, 4);
    PlaceRule(*sheet, 22, 5, 2);
    PlaceRule(*sheet, 23, 6, 3);
    ASSERT_EQ(scheme.SetUp(nullptr), 1);
    const CSheetRuleArray& rules = *sheet->GetRules();
    EXPECT_STREQ(rules.Get(0)->GetRuleName(), "Проверка01");
    EXPECT_STREQ(rules.Get(1)->GetRuleName(), "Итог");
    EXPECT_STREQ(rules.Get(2)->GetRuleName(), "Проверка02");
    EXPECT_EQ(rules.GetByName("Проверка", 2)->GetSheetRuleID(), 21);
}

// Sheets 60 and 50 each carry field 11 and rule 21, whose references vary per case. The message
// has one line per level, outermost first, joined by \n. A field or rule failure passes through
// the sheet's arrays level, while a picture failure goes straight from the sheet array to the
// image lines.
TEST(SheetSetUp, FailuresCarryEachLevelsMessage) {
    struct Case {
        const char* what;
        long fieldSheet, field, ruleSheet, rule;
        std::string picture;
        const char* message;
    };
    const std::string png = BlankPicture::Png3x2();
    // clang-format off
    const Case cases[] = {
        {"field of no sheet", 99, 1, 50, 5, png,
         "Ошибка инициализации массива бланков.\nОшибка инициализации массивов бланка.\nОшибка инициализации массива полей бланка.\nНеверная ссылка на бланк (99) для поля бланка (11)."},
        {"no such field kind", 50, 3, 50, 5, png,
         "Ошибка инициализации массива бланков.\nОшибка инициализации массивов бланка.\nОшибка инициализации массива полей бланка.\nНеверная ссылка на поле (3) для поля бланка (11)."},
        {"rule of no sheet", 50, 1, 98, 5, png,
         "Ошибка инициализации массива бланков.\nОшибка инициализации массивов бланка.\nОшибка инициализации массива правил бланка.\nНеверная ссылка на бланк (98) для правила бланка (21)."},
        {"no such rule", 50, 1, 50, 7, png,
         "Ошибка инициализации массива бланков.\nОшибка инициализации массивов бланка.\nОшибка инициализации массива правил бланка.\nНеверная ссылка на правило (7) для правила бланка (21)."},
        {"empty blank", 50, 1, 50, 5, "",
         "Ошибка инициализации массива бланков.\nОшибка загрузки изображения бланка.\nОшибка загрузки изображения."},
        {"not a picture", 50, 1, 50, 5, "not a picture",
         "Ошибка инициализации массива бланков.\nОшибка загрузки изображения бланка.\nОшибка загрузки изображения."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scheme scheme;
        const auto other = MakeSheet(60);
        const auto sheet = MakeSheet(50, c.picture);
        scheme.sheets.Add(other);
        scheme.sheets.Add(sheet);
        SHEETFIELD field;
        field.SheetFieldID = 11;
        field.SheetFK = c.fieldSheet;
        field.FieldFK = c.field;
        sheet->GetFields()->Add(CSheetField::Create(field));
        SHEETRULE rule;
        rule.SheetRuleID = 21;
        rule.SheetFK = c.ruleSheet;
        rule.RuleFK = c.rule;
        sheet->GetRules()->Add(CSheetRule::Create(rule));
        // The earlier text must be replaced rather than appended to, which the exact comparison
        // below checks.
        CString error = "прежнее";
        EXPECT_EQ(scheme.SetUp(&error), 0);
        EXPECT_STREQ(error, c.message);
        // Not sorted, no index.
        EXPECT_EQ(scheme.sheets.Get(0).get(), other.get());
        EXPECT_TRUE(scheme.sheets.GetIdMap().empty());
    }
}

// Sheets are added as 20, 10, 20. DoSort orders sheets by ID and also sorts each sheet's fields
// and rules by number and its conformities by database code.
TEST(SheetArray, SortsEverythingAndFindsTheLaterOfTwoEqualIDs) {
    Scheme scheme;
    const auto b = MakeSheet(20);
    const auto a = MakeSheet(10);
    const auto twin = MakeSheet(20);
    scheme.sheets.Add(b);
    scheme.sheets.Add(a);
    scheme.sheets.Add(twin);
    PlaceField(*a, 1, 1, 3);
    PlaceField(*a, 2, 2, 1);
    PlaceRule(*a, 3, 5, 2);
    PlaceRule(*a, 4, 6, 1);
    AddConformity(*a, 5, 206, "X");
    AddConformity(*a, 6, 2, "Y");
    scheme.sheets.DoSort();
    EXPECT_EQ(scheme.sheets.Get(0).get(), a.get());
    EXPECT_EQ(a->GetFields()->Get(0)->GetFieldNumber(), 1);
    EXPECT_EQ(a->GetRules()->Get(0)->GetRuleNumber(), 1);
    EXPECT_EQ(a->GetConformities()->Get(0)->GetDatabaseFieldCode(), 2);

    ASSERT_EQ(scheme.SetUp(nullptr), 1);
    // The two sheets numbered 20 keep their added order after sorting, and the ID look-up returns
    // the later one at index 2. Finder gives a raw pointer, or nullptr for an unknown ID.
    const auto found = scheme.sheets.GetByID(20);
    EXPECT_EQ(found.get(), scheme.sheets.Get(2).get());
    EXPECT_FALSE(scheme.sheets.GetByID(30));
    EXPECT_EQ(scheme.sheets.Finder()(10), a.get());
    EXPECT_EQ(scheme.sheets.Finder()(30), nullptr);
}

TEST(SheetValues, RecordCopiesAndClearDataGivesNewArrays) {
    const auto sheet = MakeSheet(70);
    PlaceField(*sheet, 1, 1, 1);
    const auto fields = sheet->GetFields();
    const auto image = sheet->GetImage();
    // Converting to the record copies the values. The differing data handles show the picture
    // bytes are duplicated, not shared.
    const SHEET record = *sheet;
    EXPECT_EQ(record.SheetID, 70);
    EXPECT_STREQ(record.SheetName, "Бланк ответов");
    EXPECT_EQ(record.IsClassic, 1);
    EXPECT_EQ(record.SheetData.m_dwDataLength, BlankPicture::Png3x2().size());
    EXPECT_NE(record.SheetData.m_hData, sheet->GetSheetData().m_hData);
    EXPECT_STREQ(sheet->ToString(), "Бланк ответов");

    SHEET other = record;
    other.SheetName = "Другой";
    *sheet = other;
    EXPECT_EQ(sheet->GetFields().get(), fields.get());
    EXPECT_STREQ(sheet->GetSheetName(), "Другой");

    // ClearData gives the sheet new empty arrays and a new image and resets its ID and data. A
    // caller still holding the old field array keeps its one field.
    sheet->ClearData();
    EXPECT_NE(sheet->GetFields().get(), fields.get());
    EXPECT_NE(sheet->GetImage().get(), image.get());
    EXPECT_EQ(fields->Size(), 1u);
    EXPECT_EQ(sheet->GetFields()->Size(), 0u);
    EXPECT_EQ(sheet->GetSheetID(), 0);
    EXPECT_EQ(sheet->GetSheetData().m_dwDataLength, 0u);
}

}  // namespace
}  // namespace SheetTest
