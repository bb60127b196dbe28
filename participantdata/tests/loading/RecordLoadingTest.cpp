// The loading conventions on the test server: chained loads from a column offset with their
// column check, NULL keys of outer joins, GUID case, queries and stores in the caller's
// transaction.
#include "RecordLoading.h"

#include <gtest/gtest.h>

#include "AppealFixture.h"
#include "CGuid.h"
#include "CRecordset.h"
#include "DbTestServer.h"

namespace RecordLoadingTest {
namespace {

using QorUseLoad::CRowReader;

// The second argument of Layout picks the key column, whose NULL marks the record absent: AreaID
// in the first layout and SchoolID in the second.
constexpr const char* kFirst[] = {"REGION", "AreaID", "AreaName"};
constexpr const char* kSecond[] = {"SchoolID", "SchoolCode"};
constexpr QorUseLoad::ColumnLayout kFirstLayout = QorUseLoad::Layout(kFirst, 1);
constexpr QorUseLoad::ColumnLayout kSecondLayout = QorUseLoad::Layout(kSecond, 0);

class RecordLoading : public DbFixture {
protected:
    /// Opens `sql` on its first row.
    bool Open(CRecordset& rs, const char* sql) {
        try {
            rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
        } catch (CException* e) {
            ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
            return false;
        }
        return !rs.IsEOF();
    }
};

TEST_F(RecordLoading, TwoRecordsChainOnOneRowFromTheirOffsets) {
    CRecordset rs(&db);
    ASSERT_TRUE(Open(rs,
                     "SELECT 7 AS REGION, CAST('6f9619ff-8b86-d011-b42d-00c04fc964ff' AS uuid) AS "
                     "AreaID, 'Район' AS AreaName, "
                     "CAST('0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d' AS uuid) AS SchoolID, "
                     "42 AS SchoolCode"));
    // Both readers share `column`. Each Begin moves it past its own layout, from 0 to 3 and then
    // to 5, so the second record starts where the first ended.
    long column = 0;
    int flag = 0;
    CString error;
    CRowReader first(rs, column);
    ASSERT_EQ(first.Begin(kFirstLayout, flag, &error), CRowReader::Read) << error.GetString();
    EXPECT_EQ(first.Long(), 7);
    // The GUID is given back as upper-case text.
    EXPECT_STREQ(first.Guid().GetString(), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_STREQ(first.Text().GetString(), "Район");
    EXPECT_EQ(column, 3);

    CRowReader second(rs, column);
    ASSERT_EQ(second.Begin(kSecondLayout, flag, &error), CRowReader::Read) << error.GetString();
    EXPECT_EQ(CGuid(second.Guid()), CGuid(CString("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D")));
    EXPECT_EQ(second.Long(), 42);
    EXPECT_EQ(column, 5);
    // The flag stays 0 because neither key was NULL.
    EXPECT_EQ(flag, 0);
}

TEST_F(RecordLoading, AGuidReadFromAUuidColumnEqualsTheSameGuidMadeInUpperCase) {
    const CGuid made = CGuid::New();
    CString lower = made.AsText();
    lower.MakeLower();
    CRecordset rs(&db);
    // The GUID is bound as lower-case text; reading it back must still compare equal to the
    // original.
    rs.SetParameters({CDatabaseParam(lower)});
    try {
        rs.Open(CRecordset::forwardOnly, "SELECT CAST(? AS uuid) AS SchoolID, 1 AS SchoolCode",
                CRecordset::readOnly);
    } catch (CException* e) {
        FAIL() << UTIL::GetExceptionMessage(e).GetString();
    }
    long column = 0;
    // This reader is used without Begin, so it reads from column 0 with no name check.
    CRowReader row(rs, column);
    EXPECT_EQ(CGuid(row.Guid()), made);
}

// Each row is shifted from kFirst in one way; `error` is the text expected from Begin. Column
// numbers count from 1, and the received name is shown in lower case as the server returned it.
struct ShiftedRow {
    const char* name;
    const char* sql;
    const char* error;
};

// clang-format off
const ShiftedRow kShiftedRows[] = {
    {"missing", "SELECT 7 AS REGION, CAST(NULL AS uuid) AS AreaID",
     "Колонка 3: ожидалась 'AreaName', получена ''."},
    {"moved", "SELECT 7 AS REGION, 'Район' AS AreaName, CAST(NULL AS uuid) AS AreaID",
     "Колонка 2: ожидалась 'AreaID', получена 'areaname'."},
    {"foreign", "SELECT 7 AS Region_Code, CAST(NULL AS uuid) AS AreaID, 'Район' AS AreaName",
     "Колонка 1: ожидалась 'REGION', получена 'region_code'."},
};
// clang-format on

TEST_F(RecordLoading, ARowWithAColumnMissingOrMovedFailsWithATextNamingIt) {
    for (const ShiftedRow& c : kShiftedRows) {
        SCOPED_TRACE(c.name);
        CRecordset rs(&db);
        ASSERT_TRUE(Open(rs, c.sql));
        long column = 0;
        int flag = 0;
        // The error is preset so the test can check that Begin replaces it rather than appends to
        // it.
        CString error = "прежний текст";
        CRowReader row(rs, column);
        EXPECT_EQ(row.Begin(kFirstLayout, flag, &error), CRowReader::Failed);
        EXPECT_STREQ(error.GetString(), c.error);
        EXPECT_EQ(column, 0) << "a failed check reads nothing";
    }
}

// When a key is NULL, Begin returns Absent and sets the flag to 1, yet it still moves `column`
// past the record's columns so the next record lines up. The error text is left untouched.
TEST_F(RecordLoading, ANullKeyMarksTheRecordAbsentAndSkipsItsColumns) {
    CRecordset rs(&db);
    ASSERT_TRUE(Open(rs,
                     "SELECT 7 AS REGION, CAST(NULL AS uuid) AS AreaID, CAST(NULL AS varchar) AS "
                     "AreaName, CAST(NULL AS uuid) AS SchoolID, CAST(NULL AS int) AS SchoolCode"));
    long column = 0;
    int flag = 0;
    CString error;
    CRowReader first(rs, column);
    EXPECT_EQ(first.Begin(kFirstLayout, flag, &error), CRowReader::Absent);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(column, 3);
    CRowReader second(rs, column);
    EXPECT_EQ(second.Begin(kSecondLayout, flag, &error), CRowReader::Absent);
    EXPECT_EQ(column, 5);
    EXPECT_TRUE(error.IsEmpty());
}

TEST_F(RecordLoading, AFailingQueryGivesTheServersTextAndNoRows) {
    CString error = "прежний текст";
    int rows = 0;
    // The callback returns true to keep going; the comma operator first counts the row.
    EXPECT_EQ(QorUseLoad::ForEachRow(
                  db, "SELECT NoSuchColumn FROM dbo.rbdc_Regions", {},
                  [&](CRecordset&) { return ++rows, true; }, &error),
              0);
    EXPECT_EQ(rows, 0);
    // The failure replaces the earlier text with the server's own message, which names the column
    // in lower case.
    EXPECT_NE(error.Find("nosuchcolumn"), -1) << error.GetString();
    EXPECT_EQ(error.Find("прежний текст"), -1);
}

TEST_F(RecordLoading, QueriesTakeTheirValuesAsBoundParameters) {
    // A value that would end a literal if it were formatted into the statement.
    const CString value = "о'Нил; DROP TABLE dbo.rbdc_Regions; --";
    CString got;
    CString error;
    ASSERT_EQ(QorUseLoad::ForEachRow(
                  db, "SELECT CAST(? AS varchar) AS RegionName", {CDatabaseParam(value)},
                  [&](CRecordset& rs) {
                      long column = 0;
                      got = CRowReader(rs, column).Text();
                      return true;
                  },
                  &error),
              1)
        << error.GetString();
    EXPECT_EQ(got, value);
}

TEST_F(RecordLoading, StoresRunInTheCallersTransaction) {
    // Rows left over from earlier runs are removed before the test, so the final count reflects
    // only this transaction.
    const long region = AppealTest::ProcessRegion(0);
    AppealTest::RemoveRegionRows(db, region);
    ASSERT_TRUE(db.BeginTrans());
    CString error;
    EXPECT_EQ(
        QorUseLoad::Execute(db, "INSERT INTO dbo.rbdc_Regions (REGION, RegionName) VALUES (?, ?)",
                            {CDatabaseParam(region), CDatabaseParam("Откат")}, &error),
        1)
        << error.GetString();
    // Execute does not commit, so after the rollback the inserted row is gone.
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(AppealTest::CountRows(db, "SELECT COUNT(*) FROM dbo.rbdc_Regions WHERE REGION = ?",
                                    {CDatabaseParam(region)}),
              0);
}

TEST_F(RecordLoading, AFailedStoreGivesTheServersText) {
    CString error;
    // The server refuses this insert; Execute returns 0 and puts the server's text in `error`.
    EXPECT_EQ(QorUseLoad::Execute(db, "INSERT INTO dbo.rbd_Areas (REGION) VALUES (?)",
                                  {CDatabaseParam(-1L)}, &error),
              0);
    EXPECT_FALSE(error.IsEmpty());
}

// A change that must reach a row: one that reached it is stored and counts as done, one that
// reached none is refused with the caller's text and changes nothing, and a failing statement
// keeps the server's text.
TEST_F(RecordLoading, AChangeThatReachesNoRowIsRefused) {
    const long region = AppealTest::ProcessRegion(0);
    AppealTest::RemoveRegionRows(db, region);
    ASSERT_TRUE(DbTest::Exec(db, "INSERT INTO dbo.rbdc_Regions (REGION, RegionName) VALUES (?, ?)",
                             {CDatabaseParam(region), CDatabaseParam("Было")}));
    const char* rename =
        "UPDATE dbo.rbdc_Regions SET RegionName = ? WHERE REGION = ? AND RegionName = ?";
    // clang-format off
    const struct { const char* was; const char* to; int result; const char* error; const char* stored; } cases[] = {
        {"Было",   "Стало", 1, "прежний",             "Стало"},
        {"Было",   "Снова", 0, "Запись изменена.",    "Стало"},
        {"Стало",  "Снова", 1, "прежний",             "Снова"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        CString error = "прежний";
        EXPECT_EQ(
            QorUseLoad::ExecuteChange(
                db, rename, {CDatabaseParam(c.to), CDatabaseParam(region), CDatabaseParam(c.was)},
                "Запись изменена.", &error),
            c.result);
        EXPECT_EQ(error, c.error);
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(region)});
        ASSERT_TRUE(Open(rs, "SELECT RegionName FROM dbo.rbdc_Regions WHERE REGION = ?"));
        CString stored;
        rs.GetFieldValue(short(0), stored);
        EXPECT_EQ(stored, c.stored);
    }
    CString error;
    EXPECT_EQ(
        QorUseLoad::ExecuteChange(db, "UPDATE dbo.rbdc_Regions SET Nowhere = 1 WHERE REGION = ?",
                                  {CDatabaseParam(region)}, "Запись изменена.", &error),
        0);
    EXPECT_NE(error.Find("nowhere"), -1) << error.GetString();
    // A change that reached no row stays refused when a second statement follows it with a value
    // that could pass for the count.
    error.Empty();
    EXPECT_EQ(QorUseLoad::ExecuteChange(
                  db, CString(rename) + "; SELECT 7",
                  {CDatabaseParam("Потеряно"), CDatabaseParam(region), CDatabaseParam("Было")},
                  "Запись изменена.", &error),
              0);
    EXPECT_NE(error.Find("Нельзя подсчитать изменённые строки: за оператором следует другой."), -1)
        << error.GetString();
    EXPECT_EQ(AppealTest::CountRows(
                  db, "SELECT COUNT(*) FROM dbo.rbdc_Regions WHERE REGION = ? AND RegionName = ?",
                  {CDatabaseParam(region), CDatabaseParam("Снова")}),
              1);
    AppealTest::RemoveRegionRows(db, region);
}

// The reader of a query's number said it took the first row and kept the last one.
TEST_F(RecordLoading, ReadLongTookTheLastRowForTheFirst) {
    // clang-format off
    const struct { const char* sql; long value; } cases[] = {
        {"SELECT v FROM (VALUES (3), (1), (2)) AS t(v) ORDER BY v DESC", 3},
        {"SELECT COUNT(*) FROM (VALUES (3), (1), (2)) AS t(v)",          3},
        {"SELECT CAST(NULL AS int)",                                     0},
        {"SELECT 5 WHERE 1 = 0",                                         0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Starting at -1 shows that ReadLong always writes the value.
        long value = -1;
        CString error;
        EXPECT_EQ(QorUseLoad::ReadLong(db, c.sql, {}, value, &error), 1) << error.GetString();
        EXPECT_EQ(value, c.value) << c.sql;
    }
    long value = -1;
    CString error;
    // A text that is not a number fails; the value is set to 0 and an error text is given.
    EXPECT_EQ(QorUseLoad::ReadLong(db, "SELECT 'many'", {}, value, &error), 0);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(error.IsEmpty());
}

}  // namespace
}  // namespace RecordLoadingTest
