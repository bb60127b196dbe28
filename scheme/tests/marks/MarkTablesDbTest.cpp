// Mark borders, ranging and scaling entries in the scheme database: rows written with bound
// values and read back by the row readers from the joined rows the scheme loader reads.
#include <gtest/gtest.h>

#include "ArchiveBytes.h"
#include "CMarkBorderArray.h"
#include "CRangingDataArray.h"
#include "CRecordset.h"
#include "CScalingDataArray.h"
#include "SchemeDbTest.h"

namespace MarkTablesDbTest {
namespace {

using namespace SCHEME;

// Every test uses IDs from base + 1 upward, and Cleanup deletes IDs base to base + 99 in all three
// tables, so leftover rows in that range are removed.
class MarkTablesDb : public SchemeDbTest {
protected:
    void Cleanup() override {
        for (const char* sql : {"DELETE FROM sc_MarkBorders WHERE MarkBorderID BETWEEN ? AND ?",
                                "DELETE FROM sc_RangingData WHERE RangingDataID BETWEEN ? AND ?",
                                "DELETE FROM sc_ScalingData WHERE ScalingDataID BETWEEN ? AND ?"})
            Exec(sql, {CDatabaseParam(base), CDatabaseParam(base + 99)});
    }
    /// Opens `sql` with one bound key; the first row is current.
    void Open(CRecordset& recordset, const char* sql, long key) {
        SchemeDbTest::Open(recordset, sql, {CDatabaseParam(key)});
        ASSERT_FALSE(recordset.IsEOF());
    }
};

// A column before the entry's run, the run, then the test type ID as the scheme loader joins it.
const char kBorderRow[] =
    "SELECT 1 AS lead, b.*, 6 AS TestTypeFK FROM (SELECT 1 AS one) x "
    "LEFT JOIN sc_MarkBorders b ON b.MarkBorderID = ?";
// The one-row table on the left keeps a result row even after the entry is deleted, with its
// columns NULL; that is how the readers reach isNull 1.
const char kRangingRow[] =
    "SELECT 1 AS lead, r.*, 6 AS TestTypeFK FROM (SELECT 1 AS one) x "
    "LEFT JOIN sc_RangingData r ON r.RangingDataID = ?";
// Scaling rows carry no joined test type.
const char kScalingRow[] =
    "SELECT 1 AS lead, s.* FROM (SELECT 1 AS one) x "
    "LEFT JOIN sc_ScalingData s ON s.ScalingDataID = ?";

// Scaling entries have no setters, so the entry is read from a record: three 32-bit fields, then
// two doubles.
CScalingData Scaling(long id, long variant, long mark100, double theta, double minSuffStat) {
    using namespace ArchiveBytes;
    CScalingData entry;
    Read(Int32(id) + Int32(variant) + Int32(mark100) + Double(theta) + Double(minSuffStat),
         [&](CArchive& archive) { archive >> entry; });
    return entry;
}

TEST_F(MarkTablesDb, BordersAreInsertedUpdatedReadAndDeleted) {
    CMarkBorder border;
    border.SetMarkBorderID(base + 1);
    border.SetTestTypeFK(99);
    border.SetSubjectFK(70);
    border.SetMark5(4);
    border.SetLowBorder(35);
    CString err;
    ASSERT_EQ(border.InsertMarkBorder(db, &err), 1) << err.GetString();
    // A second insert with the same ID fails and sets the error text.
    EXPECT_EQ(border.InsertMarkBorder(db, &err), 0) << "the ID is the key";
    EXPECT_FALSE(err.IsEmpty());
    border.SetLowBorder(36);
    ASSERT_EQ(border.UpdateMarkBorder(db, &err), 1) << err.GetString();

    // Reset so the reader's raising of the counter to base + 1 can be seen.
    CMarkBorderArray::LastMarkBorderID = 0;
    CMarkBorder read;
    CRecordset row(&db);
    Open(row, kBorderRow, base + 1);
    // Column 0 is lead, so the reader starts at 1; it ends at 6, five columns on.
    long column = 1;
    int isNull = -1;
    ASSERT_EQ(read.LoadMarkBorder(column, row, isNull, &err), 1) << err.GetString();
    EXPECT_EQ(column, 6);
    EXPECT_EQ(isNull, 0);
    EXPECT_EQ(read.GetMarkBorderID(), base + 1);
    EXPECT_EQ(read.GetSubjectFK(), 70);
    EXPECT_EQ(read.GetMark5(), 4);
    EXPECT_EQ(read.GetLowBorder(), 36);
    EXPECT_EQ(read.GetTestTypeFK(), 6) << "the test type comes from the joined column";
    EXPECT_EQ(CMarkBorderArray::LastMarkBorderID, base + 1);
    row.Close();

    ASSERT_EQ(border.DeleteMarkBorder(db, &err), 1);
    CRecordset gone(&db);
    Open(gone, kBorderRow, base + 1);
    column = 1;
    // The join still returns a row, all NULL, which the reader reports through isNull while still
    // moving the column on.
    ASSERT_EQ(read.LoadMarkBorder(column, gone, isNull, &err), 1);
    EXPECT_EQ(isNull, 1);
    EXPECT_EQ(column, 6);
    EXPECT_EQ(read.GetLowBorder(), 36) << "a NULL row leaves the other fields";
}

TEST_F(MarkTablesDb, DecimalsReachTheDatabaseAsThreeDecimalNumbers) {
    CRangingData ranging;
    ranging.SetRangingDataID(base + 11);
    ranging.SetSubjectFK(70);
    ranging.SetMark100(100);
    ranging.SetRating(87.56789);
    CString err;
    ASSERT_EQ(ranging.InsertRangingData(db, &err), 1) << err.GetString();

    CRangingData read;
    {
        CRecordset row(&db);
        Open(row, kRangingRow, base + 11);
        long column = 1;
        int isNull = -1;
        ASSERT_EQ(read.LoadRangingData(column, row, isNull, &err), 1) << err.GetString();
        EXPECT_EQ(column, 6);
        // Bound decimals keep three places: 87.56789 comes back as 87.568.
        EXPECT_EQ(read.GetRating(), 87.568);
        EXPECT_EQ(read.GetMark100(), 100);
        EXPECT_EQ(read.GetTestTypeFK(), 6);
    }
    ranging.SetRating(87.5);
    ASSERT_EQ(ranging.UpdateRangingData(db, &err), 1) << err.GetString();

    const CScalingData scaling = Scaling(base + 12, 500, 61, -1.23456, 0.0004);
    ASSERT_EQ(scaling.InsertScalingData(db, &err), 1) << err.GetString();
    CScalingData readScaling;
    {
        CRecordset row(&db);
        Open(row, kScalingRow, base + 12);
        long column = 1;
        int isNull = -1;
        ASSERT_EQ(readScaling.LoadScalingData(column, row, isNull, &err), 1) << err.GetString();
        EXPECT_EQ(isNull, 0);
        EXPECT_EQ(readScaling.GetVariantFK(), 500);
        EXPECT_EQ(readScaling.GetMark100(), 61);
        // Likewise, -1.23456 comes back as -1.235, and 0.0004 rounds to 0.
        EXPECT_EQ(readScaling.GetTheta(), -1.235);
        EXPECT_EQ(readScaling.GetMinSuffStat(), 0.0);
    }
    const CScalingData moved = Scaling(base + 12, 501, 62, 2, 3);
    // The update writes the new variant, mark and statistic under the same ID.
    ASSERT_EQ(moved.UpdateScalingData(db, &err), 1) << err.GetString();
    {
        CRecordset row(&db);
        Open(row, kScalingRow, base + 12);
        long column = 1;
        int isNull = -1;
        ASSERT_EQ(readScaling.LoadScalingData(column, row, isNull, &err), 1) << err.GetString();
        EXPECT_EQ(readScaling.GetVariantFK(), 501);
        EXPECT_EQ(readScaling.GetMark100(), 62);
        EXPECT_EQ(readScaling.GetMinSuffStat(), 3.0);
    }
    ASSERT_EQ(moved.DeleteScalingData(db, &err), 1);
    ASSERT_EQ(ranging.DeleteRangingData(db, &err), 1);
    CRecordset row(&db);
    Open(row, kScalingRow, base + 12);
    long column = 1;
    int isNull = -1;
    ASSERT_EQ(readScaling.LoadScalingData(column, row, isNull, &err), 1);
    // After deletion the scaling row comes back NULL.
    EXPECT_EQ(isNull, 1);
}

TEST_F(MarkTablesDb, AFailedStatementReplacesTheErrorText) {
    CMarkBorder border;
    border.SetMarkBorderID(base + 21);
    CString err = "прежний текст";
    // ID base + 21 is fresh, so the first insert succeeds and the second hits the key.
    ASSERT_EQ(border.InsertMarkBorder(db, &err), 1);
    EXPECT_EQ(border.InsertMarkBorder(db, &err), 0);
    // The old text is replaced, not appended to.
    EXPECT_EQ(err.Find("прежний текст"), -1);
    EXPECT_FALSE(err.IsEmpty());
    // A null error pointer is accepted, and the call still reports failure.
    EXPECT_EQ(border.InsertMarkBorder(db, nullptr), 0);
}

}  // namespace
}  // namespace MarkTablesDbTest
