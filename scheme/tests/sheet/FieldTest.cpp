// Field kinds: the scheme file record, IDs handed out, the type and route tables and the look-ups
// of the field array.
#include <gtest/gtest.h>

#include "CDatabase.h"
#include "CField.h"
#include "CFieldArray.h"
#include "RecordBytes.h"

namespace FieldTest {
namespace {

using namespace SCHEME;
using RecordBytes::Int32;
using RecordBytes::ShortText;

// Sets only the ID, the name and the two table codes; the tests set other members themselves where
// they matter.
FIELD Record(long id, const char* name, long type = 0, long route = 0) {
    FIELD record;
    record.FieldID = id;
    record.FieldName = name;
    record.FieldTypeCode = type;
    record.RouteTypeCode = route;
    return record;
}

TEST(FieldRecord, IsTwelveValuesInOrder) {
    FIELD record = Record(12, "Ответ", 1, 0);
    record.IsVisible = 1;
    record.IsReadOnly = 0;
    record.MaxTextLength = 1;
    record.BoxCountX = 5;
    record.BoxCountY = 1;
    record.VisibleMask = 0;
    record.IsSingle = 1;
    const auto field = CField::Create(record);
    const std::string bytes = RecordBytes::StoreOne(*field);
    // Twelve values: the name as a short text, one lone zero byte and ten 4-byte integers.
    EXPECT_EQ(bytes, Int32(12) + ShortText("Ответ") + Int32(1) + Int32(1) + Int32(0) + Int32(1) +
                         std::string(1, '\0') + Int32(5) + Int32(1) + Int32(0) + Int32(0) +
                         Int32(1));

    // The alphabet, a -1 mask and route 2 were empty or zero in the first record, so reading them
    // back shows these values also survive the trip.
    record.Alphabet = "0123456789";
    record.VisibleMask = -1;
    record.RouteTypeCode = 2;
    CField back;
    RecordBytes::Load(RecordBytes::StoreOne(*CField::Create(record)),
                      [&](CArchive& archive) { archive >> back; });
    const FIELD values = back;
    EXPECT_EQ(values.FieldID, 12);
    EXPECT_STREQ(values.FieldName, "Ответ");
    EXPECT_STREQ(values.Alphabet, "0123456789");
    EXPECT_EQ(values.VisibleMask, -1);
    EXPECT_EQ(values.RouteTypeCode, 2);
    EXPECT_EQ(values.IsSingle, 1);
    EXPECT_EQ(back.IsValid(), 1);
}

TEST(FieldRecord, ArraySurvivesAFileRoundTrip) {
    CFieldArray fields;
    fields.Add(CField::Create(Record(3, "Фамилия", 0, 1)));
    fields.Add(CField::Create(Record(4, "Метки", 1, 2)));
    CFieldArray back;
    RecordBytes::LoadArray<CField>(RecordBytes::StoreArray(fields), back);
    ASSERT_EQ(back.Size(), 2u);
    EXPECT_STREQ(back.Get(0)->GetFieldName(), "Фамилия");
    EXPECT_EQ(back.Get(1)->GetFieldTypeCode(), 1);
    EXPECT_EQ(back.Get(1)->GetRouteTypeCode(), 2);
}

// LastFieldID is static and shared across tests, so it is reset before the counts below are
// checked.
TEST(FieldIDs, ReadingRaisesTheLastIDAndCreateTakesTheNext) {
    CFieldArray::LastFieldID = 0;
    CFieldArray fields;
    fields.Add(CField::Create(Record(7, "Семь")));
    fields.Add(CField::Create(Record(3, "Три")));
    CFieldArray back;
    RecordBytes::LoadArray<CField>(RecordBytes::StoreArray(fields), back);
    // Reading IDs 7 and 3 leaves the highest, 7. NextID hands out 8 and moves the counter, so
    // Create with ID 0 takes 9, while a nonzero ID such as 5 is kept as given.
    EXPECT_EQ(CFieldArray::LastFieldID, 7);
    EXPECT_EQ(CField::NextID(), 8);
    EXPECT_EQ(CField::Create(Record(0, "Новое"))->GetFieldID(), 9);
    EXPECT_EQ(CField::Create(Record(5, "Своё"))->GetFieldID(), 5);

    // A higher last ID is never lowered by reading smaller ones.
    CFieldArray::LastFieldID = 100;
    CFieldArray again;
    RecordBytes::LoadArray<CField>(RecordBytes::StoreArray(fields), again);
    EXPECT_EQ(CFieldArray::LastFieldID, 100);
}

TEST(FieldTables, TypesAndRoutes) {
    const CEnum* types = CField::GetFieldTypes();
    // Eight field types and three route types; the second call returns the same table object.
    ASSERT_EQ(types->Size(), 8u);
    EXPECT_STREQ(types->ByIndex_(0).name, "Текстовое поле");
    EXPECT_STREQ(types->ByCode_(3).name, "Структурированное поле (JSON)");
    EXPECT_STREQ(types->ByCode_(7).name, "Изображение");
    EXPECT_EQ(CField::GetFieldTypes(), types);

    const CEnum* routes = CField::GetRouteTypes();
    ASSERT_EQ(routes->Size(), 3u);
    EXPECT_STREQ(routes->ByCode_(2).name, "Снизу ввех, слева направо");
}

TEST(FieldPointers, CodesOutsideTheTablesFailWithTheirMessage) {
    struct Case {
        long type;
        long route;
        const char* message;  // empty: resolves
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, ""},
        {7, 1, ""},
        {1, 2, ""},
        {8, 0, "Неверная ссылка на тип поля (8) для поля (12, 'Поле')."},
        {-1, 0, "Неверная ссылка на тип поля (-1) для поля (12, 'Поле')."},
        {1, 3, "Неверная ссылка на тип направления обхода меток (3) для поля (12, 'Поле')."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto field = CField::Create(Record(12, "Поле", c.type, c.route));
        // The old text must be replaced by the message, not kept.
        CString error = "прежний текст";
        const int result = field->InitPointers(&error);
        // An empty message marks a pair that resolves; type 8, type -1 and route 3 fall outside
        // the tables.
        if (*c.message == '\0') {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(field->GetFieldType(), CField::GetFieldTypes()->ByCode(c.type));
            EXPECT_EQ(field->GetRouteType(), CField::GetRouteTypes()->ByCode(c.route));
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_STREQ(error, c.message);

        CFieldArray fields;
        fields.Add(CField::Create(Record(20, "Другое")));
        fields.Add(field);
        error.Empty();
        EXPECT_EQ(fields.InitPointers(&error), 0);
        // The array's call puts its own first line before the field's message and returns 0. It
        // leaves the array unsorted, so field 20 stays first.
        EXPECT_STREQ(error, CString("Ошибка инициализации массива полей.\n") + c.message);
        EXPECT_EQ(fields.Get(0)->GetFieldID(), 20);  // not sorted
    }
}

TEST(FieldArray, LooksUpByIDAndByExactName) {
    CFieldArray fields;
    fields.Add(CField::Create(Record(9, "Ответ")));
    fields.Add(CField::Create(Record(2, "Фамилия")));
    // On success InitPointers sorts by ID (2 before 9) and builds the ID and name indexes.
    ASSERT_EQ(fields.InitPointers(nullptr), 1);
    EXPECT_EQ(fields.Get(0)->GetFieldID(), 2);
    EXPECT_EQ(fields.GetByID(9).get(), fields.Get(1).get());
    EXPECT_EQ(fields.GetByName("Фамилия").get(), fields.Get(0).get());
    // The name look-up is case-sensitive; a missing ID or name gives an empty pointer, not a
    // shared default.
    EXPECT_FALSE(fields.GetByName("фамилия"));
    EXPECT_FALSE(fields.GetByID(4));
    EXPECT_EQ(fields.GetNameMap().size(), 2u);

    // A field put in front after the indexes were built is still found.
    fields.Ins(0, CField::Create(Record(4, "Новое")));
    // Positions shift after Ins, yet both look-ups still return the right objects, so they do not
    // rest on the positions taken before the insert.
    EXPECT_EQ(fields.GetByID(4).get(), fields.Get(0).get());
    EXPECT_EQ(fields.GetByID(9).get(), fields.Get(2).get());
}

TEST(FieldArray, TextIsTheNameAlone) {
    EXPECT_STREQ(CField::Create(Record(1, "Имя"))->ToString(), "Имя");
}

TEST(FieldArray, SchemeWithoutSheetsLoadsNoFields) {
    CDatabase closed;
    CFieldArray fields;
    fields.Add(CField::Create(Record(1, "Имя")));
    // With scheme code 2 the load returns 1 even on a closed database and empties the array, which
    // held a field.
    EXPECT_EQ(fields.LoadDB(2, closed, nullptr), 1);
    EXPECT_EQ(fields.Size(), 0u);
}

TEST(FieldArray, TableThatCannotBeOpenedIsReportedWithAnEmptyLineInFront) {
    CDatabase closed;
    CFieldArray fields;
    CString error;
    // With code 3 the closed database makes the table open fail; the error starts with a newline
    // and names sc_Fields.
    EXPECT_EQ(fields.LoadDB(3, closed, &error), 0);
    ASSERT_GT(error.GetLength(), 1);
    EXPECT_EQ(error[0], '\n') << error.GetString();
    EXPECT_NE(error.Find("sc_Fields"), -1) << error.GetString();
}

}  // namespace
}  // namespace FieldTest
