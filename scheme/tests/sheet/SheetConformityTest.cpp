// Sheet conformities: the database field code table every part of the system shares, the scheme
// file record, pointer set-up and the look-ups of a sheet's conformities.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "CSheetConformity.h"
#include "CSheetConformityArray.h"
#include "RecordBytes.h"

namespace SheetConformityTest {
namespace {

using namespace SCHEME;
using RecordBytes::Int32;
using RecordBytes::ShortText;

// Sheets belong to the sheet classes; here a sheet is only an address to point at.
const char sheetStandIn[2] = {};
const CSheet* TheSheet() {
    return reinterpret_cast<const CSheet*>(&sheetStandIn[0]);
}
constexpr long kSheetID = 40;
// Only SheetFK 40 resolves, to TheSheet(). Any other ID gives nullptr, which is how the case with
// sheet 41 fails.
const SheetFinder findSheet = [](const long& id) { return id == kSheetID ? TheSheet() : nullptr; };

// Builds a conformity from a filled record. The sheet defaults to kSheetID, so InitPointers finds
// it unless a test passes another ID.
_smart_ptr_t<CSheetConformity> Make(long id, long code, const char* name, long sheet = kSheetID) {
    SHEETCONFORMITY record;
    record.SheetConformityID = id;
    record.SheetFK = sheet;
    record.DatabaseFieldCode = code;
    record.SheetFieldName = name;
    return CSheetConformity::Create(record);
}

TEST(DatabaseFieldCodes, TableHoldsTheSharedCodes) {
    const CEnum* table = CSheetConformity::GetDatabaseFields();
    // The shared table holds 191 codes. The samples below check only a few of them, and gaps such
    // as 29 and 50 are absent.
    EXPECT_EQ(table->Size(), 191u);
    // A second call returns the same pointer, so every caller shares one table.
    EXPECT_EQ(CSheetConformity::GetDatabaseFields(), table);
    // clang-format off
    const std::map<long, const char*> samples = {
        {1, "Quillet.ImageNumber"}, {21, "Quillet.TaskA"}, {28, "Quillet.Info"},
        {56, "Participants.DocumentNumber"}, {62, "Participants.DocumentHash"},
        {80, "Participants.Reserve10"}, {110, "HumanTests.VariantCode"},
        {151, "Answers.AnswerA"}, {159, "Answers.ReplaceAnswerA"}, {206, "Sheets_R.ExamDate"},
        {209, "Sheets_R.BarCode"}, {210, "Sheets_R.Crc"}, {241, "Sheets_R.Info"},
        {263, "Sheets_AB.HasSignature"}, {291, "Answers_AB.AnswerA"}, {321, "Marks_C.Mark"},
        {343, "Sheets_D.Info"}, {351, "Marks_D.Mark"}, {400, "tovo_Sheets.RegionCode"},
        {408, "tovo_Sheets.Barcode"}, {409, "tovo_Sheets.CRC"}, {414, "tovo_Sheets.Reserve02"},
        {420, "scheme.fld_ExcersiseName"}, {421, "scheme.CriterionName"},
    };
    // clang-format on
    for (const auto& [code, text] : samples) {
        // Exists is asserted before ByCode, so ByCode is only asked for codes the table has.
        ASSERT_TRUE(table->Exists(code)) << code;
        EXPECT_STREQ(table->ByCode(code)->name, text) << code;
    }
    // Each of these codes lies inside or next to the numbered ranges yet is absent. Among them are
    // 0 and 422, one past the last sampled code.
    for (long absent : {0L, 29L, 50L, 63L, 70L, 111L, 224L, 322L, 415L, 422L})
        EXPECT_FALSE(table->Exists(absent)) << absent;
}

TEST(DatabaseFieldCodes, AscendExceptTheDocumentHashAfter56) {
    const CEnum* table = CSheetConformity::GetDatabaseFields();
    std::vector<long> codes;
    for (const CEnum::CItem& item : *table)
        codes.push_back(item.code);
    const auto at56 = std::find(codes.begin(), codes.end(), 56L);
    ASSERT_NE(at56, codes.end());
    // In table order, 56 is followed by 62 and then 57. Removing 62 must leave a list that is
    // strictly ascending.
    EXPECT_EQ(*(at56 + 1), 62);
    EXPECT_EQ(*(at56 + 2), 57);
    codes.erase(at56 + 1);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    // On a sorted list, finding no equal neighbours means no code appears twice.
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
}

TEST(SheetConformityRecord, IsThreeNumbersAndTheFieldName) {
    const auto conformity = Make(11, 206, "Дата");
    const std::string bytes = RecordBytes::StoreOne(*conformity);
    // The stored record is three 32-bit numbers in the order ID, SheetFK, DatabaseFieldCode, then
    // the name as short text, with nothing else.
    EXPECT_EQ(bytes, Int32(11) + Int32(kSheetID) + Int32(206) + ShortText("Дата"));

    CSheetConformityArray array;
    array.Add(conformity);
    array.Add(Make(12, 2, "Регион"));
    CSheetConformityArray back;
    // Storing and loading the array keeps element order, so index 1 is the second conformity
    // added.
    RecordBytes::LoadArray<CSheetConformity>(RecordBytes::StoreArray(array), back);
    ASSERT_EQ(back.Size(), 2u);
    const SHEETCONFORMITY second = *back.Get(1);
    EXPECT_EQ(second.SheetConformityID, 12);
    EXPECT_EQ(second.SheetFK, kSheetID);
    EXPECT_EQ(second.DatabaseFieldCode, 2);
    EXPECT_STREQ(second.SheetFieldName, "Регион");
    EXPECT_EQ(back.Get(1)->IsValid(), 1);
}

TEST(SheetConformityIDs, CreateKeepsAGivenIDAndNumbersANewOne) {
    CSheetConformityArray::LastSheetConformityID = 30;
    EXPECT_EQ(Make(7, 2, "А")->GetSheetConformityID(), 7);
    // ID 0 asks Create for a new number, which is LastSheetConformityID + 1, so 30 becomes 31. The
    // given ID 7 had been kept without taking a number.
    EXPECT_EQ(Make(0, 2, "Б")->GetSheetConformityID(), 31);
    // NextID gives 32, one past the 31 just assigned.
    EXPECT_EQ(CSheetConformity::NextID(), 32);

    CSheetConformityArray array;
    array.Add(Make(90, 2, "В"));
    CSheetConformityArray back;
    RecordBytes::LoadArray<CSheetConformity>(RecordBytes::StoreArray(array), back);
    // Loading an array raises the static counter to the largest ID read, here 90.
    EXPECT_EQ(CSheetConformityArray::LastSheetConformityID, 90);
}

TEST(SheetConformityText, ShowsTheColumnOnceBound) {
    const auto conformity = Make(1, 2, "Регион");
    // Before InitPointers the column part is empty, so only the arrow and the name appear.
    EXPECT_STREQ(conformity->ToString(), " ---> Регион");
    ASSERT_EQ(conformity->InitPointers(findSheet, nullptr), 1);
    // After binding, code 2 resolves through the shared table to its column text.
    EXPECT_STREQ(conformity->ToString(), "Quillet.RegionCode ---> Регион");
    EXPECT_EQ(conformity->GetSheet(), TheSheet());
}

TEST(SheetConformityPointers, MissingSheetOrCodeGoesInFrontOfTheErrorText) {
    struct Case {
        long sheet;
        long code;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {41, 2, "Неверная ссылка на бланк (41) для данных соответствия полей (5, 'Поле')."},
        {kSheetID, 29, "Неверная ссылка на поле базы данных (29) для данных соответствия полей (5, 'Поле')."},
        {kSheetID, 0, "Неверная ссылка на поле базы данных (0) для данных соответствия полей (5, 'Поле')."},
        {kSheetID, 422, "Неверная ссылка на поле базы данных (422) для данных соответствия полей (5, 'Поле')."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto conformity = Make(5, c.code, "Поле", c.sheet);
        // The error starts with some text, to show that the new message is placed in front of it,
        // joined by a newline.
        CString error = "причина";
        EXPECT_EQ(conformity->InitPointers(findSheet, &error), 0);
        EXPECT_STREQ(error, CString(c.message) + "\nпричина");
        // A failed code leaves the database field pointer null.
        EXPECT_EQ(conformity->GetDatabaseField(), nullptr);

        CSheetConformityArray array;
        array.Add(Make(6, 206, "Дата"));
        array.Add(conformity);
        error.Empty();
        // The array's message is a header line followed by each failing element's message and a
        // newline. The first element, with code 206, resolves and adds nothing.
        EXPECT_EQ(array.InitPointers(findSheet, &error), 0);
        EXPECT_STREQ(error, CString("Ошибка инициализации массива соответствий полей.\n") +
                                c.message + "\n");
        // The ID map stays empty after the failure, even though the first element resolved.
        EXPECT_TRUE(array.GetIdMap().empty());
    }
}

TEST(SheetConformityArray, FindsByCodeAndByIDAfterSorting) {
    CSheetConformityArray array;
    array.Add(Make(1, 206, "Дата"));
    array.Add(Make(2, 2, "Регион"));
    array.Add(Make(3, 206, "Дата2"));
    array.Add(Make(4, 151, "Ответы"));
    // InitPointers also sorts by DatabaseFieldCode. The codes 206, 2, 206, 151 become 2, 151, 206,
    // 206.
    ASSERT_EQ(array.InitPointers(findSheet, nullptr), 1);
    EXPECT_EQ(array.Get(0)->GetDatabaseFieldCode(), 2);
    EXPECT_EQ(array.Get(1)->GetDatabaseFieldCode(), 151);
    // Of two conformities with one code the index keeps the later one after the sort.
    EXPECT_EQ(array.GetByDatabaseField(206).get(), array.Get(3).get());
    // The conformity with ID 2 has code 2, so the sort moved it to index 0.
    EXPECT_EQ(array.GetByID(2).get(), array.Get(0).get());
    EXPECT_FALSE(array.GetByDatabaseField(3));
    EXPECT_FALSE(array.GetByID(99));
    // The map has one entry per distinct code: 2, 151 and 206.
    EXPECT_EQ(array.GetDatabaseFieldMap().size(), 3u);
}

}  // namespace
}  // namespace SheetConformityTest
