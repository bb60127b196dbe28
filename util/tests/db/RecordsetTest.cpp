/*
 * Runs the Recordset::GetFieldValue readers and a CRecordsetEx-bound record against a live
 * database table from DbFixture. SetUp creates a uniquely named table with one column per
 * supported type. It inserts a full row with ID 5 and a row with only ID 6, and opens a
 * forward-only CRecordset ordered by ID. Each test therefore starts on the full row and moves once
 * to reach the NULLs. The readers take a column by name or by short index, return 1 for a value
 * and 0 for NULL, and throw CDBException for a column they cannot convert or find.
 */
#include "Recordset.h"

#include <gtest/gtest.h>

#include "CData.h"
#include "CGuid.h"
#include "COleDateTime.h"
#include "CTime.h"
#include "CRecordset.h"
#include "CRecordsetEx.h"
#include "DbTestServer.h"
#include "LocaleGuard.h"

namespace {

/// A table with one column of each kind the readers take, one full row and one of NULLs.
class RecordsetTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // A skipped or failed fixture setup leaves nothing to use, so no table is created.
        // TearDown then sees an empty table name and drops nothing.
        if (IsSkipped() || HasFailure())
            return;
        table = DbTest::UniqueName("dbo.t_values");
        ASSERT_TRUE(DbTest::Exec(db, "CREATE TABLE " + table +
                                         " (ID int, Flag boolean, Small smallint, Big bigint,"
                                         " Amount float8, Name varchar(40), Born timestamp,"
                                         " Data bytea, Uid uuid, Ratio real)"));
        const unsigned char bytes[] = {1, 2, 3};
        // The values are bound as parameters in column order. The uuid is sent as text and cast on
        // the server.
        db.ExecuteSQL("INSERT INTO " + table + " VALUES (?, TRUE, ?, ?, ?, ?, ?, ?, ?::uuid, ?)",
                      {5, 300, 4000000000LL, 2.5, CString("Ёлка"),
                       DBTimeStamp{2023, 6, 1, 9, 5, 7, 0}, CDatabaseParam::Binary(bytes, 3),
                       CString("6F9619FF-8B86-D011-B42D-00C04FC964FF"), 0.25});
        db.ExecuteSQL("INSERT INTO " + table + " (ID) VALUES (6)");
        rs.Open(CRecordset::forwardOnly, "SELECT * FROM " + table + " ORDER BY ID");
    }
    void TearDown() override {
        rs.Close();
        // The drop runs only when a table was created and the connection is still open.
        if (db.IsOpen() && !table.IsEmpty())
            db.ExecuteSQL("DROP TABLE IF EXISTS " + table);
    }

    CString table;
    CRecordset rs{&db};
};

TEST_F(RecordsetTest, ReadsByNameWithoutCaseAndWidensNumbers) {
    long id = 0;
    int small = 0;
    double amount = 0, big = 0;
    unsigned char byte = 0;
    // Names match regardless of case, and a value is read into any numeric target that holds it:
    // smallint 300 into int, bigint 4000000000 into double, ID 5 into one byte.
    EXPECT_EQ(Recordset::GetFieldValue(rs, "id", id), 1);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(Recordset::GetFieldValue(rs, "SMALL", small), 1);
    EXPECT_EQ(small, 300);
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Amount", amount), 1);
    EXPECT_EQ(amount, 2.5);
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Big", big), 1);
    EXPECT_EQ(big, 4000000000.0);
    EXPECT_EQ(Recordset::GetFieldValue(rs, "ID", byte), 1);
    EXPECT_EQ(byte, 5);

    CString name;
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Name", name), 1);
    EXPECT_EQ(name, "Ёлка");
    CGuid guid(CString{});
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Uid", guid), 1);
    EXPECT_EQ(guid.AsText().CompareNoCase("6F9619FF-8B86-D011-B42D-00C04FC964FF"), 0);
    CData data;
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Data", &data), 1);
    ASSERT_EQ(data.DataLength(), 3u);
    EXPECT_EQ(static_cast<unsigned char*>(data.m_hData)[2], 3);
    DBTimeStamp born;
    EXPECT_EQ(Recordset::GetFieldValue(rs, "born", born), 1);
    EXPECT_EQ(born.year, 2023);
    EXPECT_EQ(born.minute, 5);
    CTime local;
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Born", local), 1);
    EXPECT_EQ(local.GetHour(), 9);  // the stored clock time, read as local time
    EXPECT_EQ(local.GetDay(), 1);
    COleDateTime ole;
    // Index 6 is Born, counting from 0 in the CREATE TABLE column order.
    EXPECT_EQ(Recordset::GetFieldValue(rs, short(6), ole), 1);
    EXPECT_EQ(ole.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(ole.GetSecond(), 7);
}

TEST_F(RecordsetTest, TextFormsByIndex) {
    struct Case {
        short index;
        const char* text;
    } cases[] = {{0, "5"},        {1, "Да"},   {2, "300"},
                 {4, "2.500000"}, {5, "Ёлка"}, {6, "2023-06-01 09:05:07.000"},
                 {9, "0.250000"}};
    for (const Case& c : cases) {
        CString text;
        EXPECT_EQ(Recordset::GetFieldValue(rs, c.index, text), 1) << c.index;
        EXPECT_EQ(text, c.text) << c.index;
    }
    CByteArray bytes;
    EXPECT_EQ(Recordset::GetFieldValue(rs, short(7), bytes), 1);
    EXPECT_EQ(bytes.GetSize(), 3);
}

TEST_F(RecordsetTest, NullsGiveZeroAndEmptyAndLeaveDates) {
    rs.MoveNext();
    long big = 9;
    CString name = "old";
    DBTimeStamp born{1999, 1, 1, 0, 0, 0, 0};
    CByteArray bytes;
    bytes.Add(1);
    CData data;
    COleDateTime ole(2000, 1, 2, 3, 4, 5);
    // A NULL returns 0. Numbers become 0 and text, byte arrays and CData are emptied, but date
    // targets keep their earlier values.
    EXPECT_EQ(Recordset::GetFieldValue(rs, short(6), ole), 0);
    EXPECT_EQ(ole.GetYear(), 2000);
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Big", big), 0);
    EXPECT_EQ(big, 0);
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Name", name), 0);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Born", born), 0);
    EXPECT_EQ(born.year, 1999);
    EXPECT_EQ(Recordset::GetFieldValue(rs, short(7), bytes), 0);
    EXPECT_EQ(bytes.GetSize(), 0);
    EXPECT_EQ(Recordset::GetFieldValue(rs, "Data", &data), 0);
    EXPECT_EQ(data.m_hData, nullptr);
}

/// Each of these used to leave the target unchanged and report a value.
TEST_F(RecordsetTest, UnconvertibleColumnFailsInsteadOfReportingSuccess) {
    // The lambda returns true only when a CDBException with the schema-mismatch code is thrown,
    // and it deletes the exception either way.
    auto throwsMismatch = [](auto read) {
        try {
            read();
        } catch (CDBException* e) {
            bool mismatch = e->m_nRetCode == AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH;
            e->Delete();
            return mismatch;
        }
        return false;
    };
    long id = 0;
    int small = 0;
    unsigned char byte = 0;
    DBTimeStamp born;
    CByteArray bytes;
    // Each read puts a value into a target that cannot hold it: text into long, 4000000000 into
    // int, 300 into one byte, 2.5 into long, text into a timestamp and text into bytes.
    EXPECT_TRUE(throwsMismatch([&] { Recordset::GetFieldValue(rs, "Name", id); }));
    EXPECT_TRUE(throwsMismatch([&] { Recordset::GetFieldValue(rs, "Big", small); }));
    EXPECT_TRUE(throwsMismatch([&] { Recordset::GetFieldValue(rs, "Small", byte); }));
    EXPECT_TRUE(throwsMismatch([&] { Recordset::GetFieldValue(rs, "Amount", id); }));
    EXPECT_TRUE(throwsMismatch([&] { Recordset::GetFieldValue(rs, "Name", born); }));
    EXPECT_TRUE(throwsMismatch([&] { Recordset::GetFieldValue(rs, short(5), bytes); }));
    try {
        // An unknown column name throws field-not-found instead of returning 0.
        Recordset::GetFieldValue(rs, "NoSuchColumn", id);
        ADD_FAILURE() << "unknown column read";
    } catch (CDBException* e) {
        EXPECT_EQ(e->m_nRetCode, AFX_SQL_ERROR_FIELD_NOT_FOUND);
        e->Delete();
    }
}

/// A record class over the same table, bound through the field collection.
class ValueRecord : public Database::CRecordsetEx {
public:
    ValueRecord(CDatabase* db, const CString& table) : CRecordsetEx(db) {
        // Born is bound three times, once for each date type, so one row fills all three members
        // from the same column.
        m_Collection.SetTableData(table, "v");
        m_Collection.AddField("ID", &id);
        m_Collection.AddField("Flag", &flag);
        m_Collection.AddField("Big", &big);
        m_Collection.AddField("Amount", &amount);
        m_Collection.AddField("Name", &name, 4);
        m_Collection.AddField("Born", &born);
        m_Collection.AddField("Born", &bornLocal);
        m_Collection.AddField("Born", &bornOle);
        m_Collection.AddField("Data", &data);
        m_Collection.AddField("Uid", &uid);
        // The ten bindings make m_nFields 10, matching the ten columns of the all-NULL select
        // below.
        m_nFields = m_Collection.Size();
    }
    long id = 0;
    bool flag = false;
    long long big = 0;
    double amount = 0;
    CString name;
    DBTimeStamp born;
    CTime bornLocal;
    COleDateTime bornOle;
    CByteArray data;
    CGuid uid{CString()};
};

TEST_F(RecordsetTest, BoundRecordFillsMembersRowByRow) {
    ValueRecord record(&db, table);
    CString error;
    // A null statement makes the record select its bound columns from the table under alias v.
    ASSERT_TRUE(record.Open(CRecordset::forwardOnly, nullptr));
    EXPECT_EQ(record.id, 5);
    EXPECT_TRUE(record.flag);  // the bool binding reaches its member
    EXPECT_EQ(record.big, 4000000000LL);
    EXPECT_EQ(record.name, "Ёлка");
    EXPECT_EQ(record.born.day, 1);
    EXPECT_EQ(record.bornLocal.GetMinute(), 5);
    EXPECT_EQ(record.bornOle.GetMonth(), 6);
    EXPECT_EQ(record.data.GetSize(), 3);
    EXPECT_EQ(record.uid.AsText().CompareNoCase("6f9619ff-8b86-d011-b42d-00c04fc964ff"), 0);
    EXPECT_FALSE(record.IsAllNull());
    // On the NULL row the bound members are reset: flag to false and name to empty, while id reads
    // 6.
    record.MoveNext();
    EXPECT_EQ(record.id, 6);
    EXPECT_FALSE(record.flag);
    EXPECT_TRUE(record.name.IsEmpty());
    // IsAllNull is true only when every bound column is NULL, so the set ID keeps it false.
    EXPECT_FALSE(record.IsAllNull());  // ID is set
    record.MoveNext();
    EXPECT_TRUE(record.IsEOF());
}

TEST_F(RecordsetTest, AllNullRowIsFlagged) {
    ValueRecord record(&db, table);
    // The ten NULL columns line up with the ten bindings in order.
    ASSERT_TRUE(record.Open(CRecordset::forwardOnly,
                            "SELECT NULL::int, NULL::boolean, NULL::bigint, NULL::float8, NULL, "
                            "NULL::timestamp, NULL::timestamp, NULL::timestamp, NULL::bytea, "
                            "NULL::uuid"));
    EXPECT_TRUE(record.IsAllNull());
}

}  // namespace

namespace {

// Adds nothing to DbFixture and only gives the locale test its own suite name.
class RecordsetLocaleTest : public DbFixture {};

// Under a Russian process locale the text of a double column came out as "87,500000", and a
// number the server gives as text ("2.5") could not be read as a double.
TEST_F(RecordsetLocaleTest, NumbersUnderRussianLocaleKeepDecimalPoint) {
    // The guard switches the process to a Russian locale for this test.
    QorTest::RussianLocaleGuard russian;
    QOR_REQUIRE_RUSSIAN_LOCALE(russian);
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly,
            "SELECT CAST(87.5 AS float8) AS amount, CAST(2.5 AS numeric(5,2)) AS exact, "
            "CAST(0.25 AS real) AS ratio");
    CString text;
    // The float8 and real columns still print with a decimal point and six decimals.
    EXPECT_EQ(Recordset::GetFieldValue(rs, short(0), text), 1);
    EXPECT_EQ(text, "87.500000");
    EXPECT_EQ(Recordset::GetFieldValue(rs, short(2), text), 1);
    EXPECT_EQ(text, "0.250000");
    // A numeric column keeps the server's own text, with two decimals from numeric(5,2), and still
    // reads as the double 2.5.
    EXPECT_EQ(Recordset::GetFieldValue(rs, short(1), text), 1);
    EXPECT_EQ(text, "2.50");
    double exact = 0;
    EXPECT_EQ(Recordset::GetFieldValue(rs, "exact", exact), 1);
    EXPECT_EQ(exact, 2.5);
    CString plain;
    // The plain CRecordset reader returns the server's text for the double, not the six-decimal
    // form.
    rs.GetFieldValue(short(0), plain);
    EXPECT_EQ(plain, "87.5");
}

}  // namespace
