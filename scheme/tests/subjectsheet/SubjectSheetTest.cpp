// Subject sheets: their record, copies, linking to the scheme's test types, subjects and form
// layouts, the array's order and look-ups, and their rows in the scheme database.
#include <gtest/gtest.h>

#include "ArchiveBytes.h"
#include "CRecordset.h"
#include "CSchemeException.h"
#include "CSubjectSheetArray.h"
#include "SchemeDbTest.h"
#include "SchemeStandIn.h"

namespace SubjectSheetTest {
namespace {

using namespace SCHEME;
using namespace ArchiveBytes;

// Builds a sheet with every stored field set, so two sheets compare equal only if all of them
// match.
CSubjectSheet Sheet(long id, long code, const char* name = "Бланк ответов №1") {
    CSubjectSheet sheet;
    sheet.SetSubjectSheetID(id);
    sheet.SetTestTypeFK(6);
    sheet.SetSubjectFK(70);
    sheet.SetSheetFK(3);
    sheet.SetSheetCode(code);
    sheet.SetSheetName(name);
    sheet.SetBatchTypeName("Основной");
    sheet.SetIsAuditorium(1);
    sheet.SetIsStation(0);
    sheet.SetIsDescription(1);
    sheet.SetIsPackageID(0);
    sheet.SetIsDatabaseCheck(1);
    sheet.SetIsFillupVariant(1);
    return sheet;
}

/// The stored fields in record order, as one text to compare.
CString Fields(const CSubjectSheet& s) {
    // Brackets around the texts make empty or space-padded names visible in a failed comparison.
    CString text;
    text.Format("%ld %ld %ld %ld %ld [%s] [%s] %d%d%d%d%d%d", s.GetSubjectSheetID(),
                s.GetTestTypeFK(), s.GetSubjectFK(), s.GetSheetFK(), s.GetSheetCode(),
                s.GetSheetName().GetString(), s.GetBatchTypeName().GetString(), s.GetIsAuditorium(),
                s.GetIsStation(), s.GetIsDescription(), s.GetIsPackageID(), s.GetIsDatabaseCheck(),
                s.GetIsFillupVariant());
    return text;
}

configuration_t& UnusedConfiguration() {
    alignas(16) static char storage[256];
    return reinterpret_cast<configuration_t&>(storage);
}

void FillSheets(CSubjectSheetArray& array, std::initializer_list<CSubjectSheet> sheets) {
    for (const CSubjectSheet& sheet : sheets)
        array.Add(_smart_ptr_t<CSubjectSheet>(new CSubjectSheet(sheet)));
}

TEST(SubjectSheet, RecordIsFiveNumbersTwoTextsAndSixFlags) {
    // Five 32-bit numbers, the sheet name and batch type as short texts, then the six flags as
    // 32-bit numbers.
    const std::string record = Int32(40) + Int32(6) + Int32(70) + Int32(3) + Int32(5) +
                               ShortText("Бланк ответов №1") + ShortText("Основной") + Int32(1) +
                               Int32(0) + Int32(1) + Int32(0) + Int32(1) + Int32(1);
    EXPECT_EQ(Written([](CArchive& a) { a << Sheet(40, 5); }), record);

    // A read sheet raises the shared last ID to its own, here from 10 to 40.
    CSubjectSheetArray::LastSubjectSheetID = 10;
    CSubjectSheet read;
    EXPECT_EQ(read.IsValid(), 0) << "not valid until read";
    // The extra four-byte number is left unread, which is the 4 returned.
    EXPECT_EQ(Read(record + Int32(9), [&](CArchive& a) { a >> read; }), 4u);
    EXPECT_EQ(Fields(read), Fields(Sheet(40, 5)));
    EXPECT_EQ(read.IsValid(), 1);
    EXPECT_EQ(CSubjectSheetArray::LastSubjectSheetID, 40);

    // Skipping reads the count 2 and both records, leaves the last four bytes and keeps the last
    // ID at 40.
    EXPECT_EQ(Read(Int32(2) + record + record + Int32(9),
                   [](CArchive& a) { CSubjectSheetArray::SkipLoad(a, UnusedConfiguration()); }),
              4u);
    EXPECT_EQ(CSubjectSheetArray::LastSubjectSheetID, 40) << "skipping keeps no ID";

    // A cut record: the reason travels in a scheme exception whose context the subject fills.
    CSubjectSheet cut;
    CString text;
    // The first 30 bytes break off inside a record.
    Read(record.substr(0, 30), [&](CArchive& a) {
        try {
            a >> cut;
        } catch (CSchemeException* e) {
            text = e->GetFullMessage();
            e->Delete();
        }
    });
    EXPECT_FALSE(cut.GetErrorMessage().IsEmpty());
    // The message carried by the exception is the one the sheet keeps.
    EXPECT_EQ(text, cut.GetErrorMessage());
    EXPECT_EQ(cut.IsValid(), 0);
}

TEST(SubjectSheet, CopiesCreateAndTextForm) {
    CSubjectSheet source = Sheet(0, 7);
    source.IsValid() = 1;
    source.SetErrorMessage("сбой");
    // A copy keeps the error message.
    EXPECT_EQ(CSubjectSheet(source).GetErrorMessage(), "сбой");
    CSubjectSheetArray::LastSubjectSheetID = 90;
    // ID 0 asks Create for a new one: the last ID 90 plus one, which then becomes the last ID;
    // validity and the error message are reset.
    const _smart_ptr_t<CSubjectSheet> created = CSubjectSheet::Create(source);
    EXPECT_EQ(created->GetSubjectSheetID(), 91);
    EXPECT_EQ(created->IsValid(), 0);
    EXPECT_TRUE(created->GetErrorMessage().IsEmpty());
    // A sheet that already has an ID keeps it and all its fields, and the last ID stays 91.
    EXPECT_EQ(Fields(*CSubjectSheet::Create(Sheet(12, 7))), Fields(Sheet(12, 7)));
    EXPECT_EQ(CSubjectSheetArray::LastSubjectSheetID, 91);

    // The code is padded to two digits; longer codes are kept whole.
    EXPECT_EQ(Sheet(1, 7, "Бланк").ToString(), "07 - Бланк");
    EXPECT_EQ(Sheet(1, 123, "Бланк").ToString(), "123 - Бланк");

    // Clearing resets every stored field but leaves the validity flag at 1.
    source.ClearSubjectSheet();
    EXPECT_EQ(Fields(source), Fields(CSubjectSheet()));
    EXPECT_EQ(source.IsValid(), 1);
}

TEST(SubjectSheet, LinksToTheSchemeAndNamesTheFirstMissingLink) {
    StandIn::Scheme scheme;
    const auto testType = scheme.AddTestType(6);
    const auto subject = scheme.AddSubject(6, 70);
    const auto layout = scheme.AddSheet(3);
    CSubjectSheet sheet = Sheet(40, 5);
    // A sheet links to its test type, to the subject found by test type and subject code, and to
    // its form layout.
    ASSERT_EQ(sheet.InitSubjectSheet(scheme, nullptr), 1);
    EXPECT_TRUE(StandIn::LinksTo(sheet.GetTestType(), testType));
    EXPECT_TRUE(StandIn::LinksTo(sheet.GetSubject(), subject));
    EXPECT_TRUE(StandIn::LinksTo(sheet.GetSheet(), layout));

    // clang-format off
    struct Case { long testType; long subject; long layout; const char* error; } cases[] = {
        {9, 70, 3, "Неверная ссылка на вид тестирования (9) для бланка (40 05)."},
        {6, 17, 3, "Неверная ссылка на предмет (17) для бланка (40 05)."},
        {6, 70, 8, "Неверная ссылка на бланк (8) для бланка (40 05)."},
    };
    // clang-format on
    for (const Case& c : cases) {
        CSubjectSheet wrong = Sheet(40, 5);
        wrong.SetTestTypeFK(c.testType);
        wrong.SetSubjectFK(c.subject);
        wrong.SetSheetFK(c.layout);
        CString err = "прежний текст";
        // The first missing link is named in a message that replaces the text already in err, and
        // the layout link stays null in each failing case.
        EXPECT_EQ(wrong.InitSubjectSheet(scheme, &err), 0);
        EXPECT_EQ(err, c.error);
        EXPECT_EQ(wrong.GetSheet(), nullptr);
    }

    CSubjectSheetArray array;
    CSubjectSheet wrong = Sheet(41, 2);
    wrong.SetSubjectFK(17);
    FillSheets(array, {Sheet(40, 5), wrong});
    CString err;
    // The array's error puts its own heading line before the sheet's message, and the order of
    // sheets is left as it was.
    EXPECT_EQ(array.InitSubjectSheetArray(scheme, &err), 0);
    EXPECT_EQ(err,
              "Ошибка инициализации массива бланков.\n"
              "Неверная ссылка на предмет (17) для бланка (41 02).");
    EXPECT_EQ(array.Get(0)->GetSheetCode(), 5) << "nothing is sorted";
}

TEST(SubjectSheet, ArraySortsByCodeAndLooksUpThroughItsIndexes) {
    StandIn::Scheme scheme;
    scheme.AddSubject(6, 70);
    scheme.AddSheet(3);
    CSubjectSheetArray array;
    FillSheets(array, {Sheet(1, 3), Sheet(2, 1), Sheet(3, 2), Sheet(4, 2)});
    // Before initialisation the look-up by code finds the first sheet with code 2 in insertion
    // order.
    EXPECT_EQ(array.GetByCode(2)->GetSubjectSheetID(), 3) << "unindexed: the first";
    ASSERT_EQ(array.InitSubjectSheetArray(scheme, nullptr), 1);
    std::vector<long> codes;
    for (const auto& sheet : array)
        codes.push_back(sheet->GetSheetCode());
    EXPECT_EQ(codes, (std::vector<long>{1, 2, 2, 3}));
    // After sorting, the look-up by code gives the later of the two sheets with code 2, and the
    // code map holds the three distinct codes.
    EXPECT_EQ(array.GetByCode(2), array.Get(2)) << "the later one in sorted order";
    EXPECT_EQ(array.GetCodeMap().size(), 3u);

    // Deleting by position updates the ID and code look-ups: ID 2 and code 1 are gone, and code 3
    // still finds ID 1.
    array.Del(0ul);
    for (long id : {1, 3, 4})
        EXPECT_EQ(array.GetByID(id)->GetSubjectSheetID(), id);
    EXPECT_FALSE(array.GetByID(2));
    EXPECT_FALSE(array.GetByCode(1));
    EXPECT_EQ(array.GetByCode(3)->GetSubjectSheetID(), 1);
}

class SubjectSheetDb : public SchemeDbTest {
protected:
    void Cleanup() override {
        // Only this test's range of a hundred IDs from base is removed.
        Exec("DELETE FROM sc_SubjectSheets WHERE SubjectSheetID BETWEEN ? AND ?",
             {CDatabaseParam(base), CDatabaseParam(base + 99)});
    }
    /// Reads the row of `id` joined as the scheme loader joins it, after one leading column.
    CSubjectSheet Load(long id, int& isNull) {
        CRecordset row(&db);
        // The left join of a one-row table gives one row even when no sheet has the ID, with the
        // sheet's columns then null.
        Open(row,
             "SELECT 1 AS lead, s.*, 6 AS TestTypeFK FROM (SELECT 1 AS one) x "
             "LEFT JOIN sc_SubjectSheets s ON s.SubjectSheetID = ?",
             {CDatabaseParam(id)});
        // The sheet starts with a marker name so that a null row, which leaves it unread, shows.
        CSubjectSheet sheet = Sheet(0, 0, "не прочитан");
        long column = 1;
        CString err;
        EXPECT_EQ(sheet.LoadSubjectSheet(column, row, isNull, &err), 1) << err.GetString();
        // Reading starts after the leading column and moves the column index to 14.
        EXPECT_EQ(column, 14);
        return sheet;
    }
};

TEST_F(SubjectSheetDb, RowsRoundTripWithQuotesInTheirTexts) {
    CSubjectSheet sheet = Sheet(base + 1, 5, "Бланк 'ответов' №1");
    // The texts hold quotes and SQL text; the rows read back must match them unchanged.
    sheet.SetBatchTypeName("'); DELETE FROM sc_SubjectSheets; --");
    CString err;
    ASSERT_EQ(sheet.InsertSubjectSheet(db, &err), 1) << err.GetString();
    int isNull = -1;
    EXPECT_EQ(Fields(Load(base + 1, isNull)), Fields(sheet));
    EXPECT_EQ(isNull, 0);

    sheet.SetSheetCode(6);
    sheet.SetIsStation(1);
    sheet.SetSheetName("Другой");
    ASSERT_EQ(sheet.UpdateSubjectSheet(db, &err), 1) << err.GetString();
    EXPECT_EQ(Fields(Load(base + 1, isNull)), Fields(sheet));

    ASSERT_EQ(sheet.DeleteSubjectSheet(db, &err), 1) << err.GetString();
    // After the delete the row is null, so the marker name stays and isNull is 1.
    EXPECT_EQ(Load(base + 1, isNull).GetSheetName(), "не прочитан");
    EXPECT_EQ(isNull, 1);
}

}  // namespace
}  // namespace SubjectSheetTest
