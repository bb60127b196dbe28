// Values bound into an IN list beside other conditions count the same rows as the values written
// into the text, before and after another connection closes some of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "CDatabase.h"
#include "CRecordset.h"
#include "DbTestServer.h"

namespace {

// Upper case as the block table keeps session identifiers.
const char kS1[] = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
const char kS2[] = "0A9619FF-8B86-D011-B42D-00C04FC964FF";
const char kS3[] = "1B9619FF-8B86-D011-B42D-00C04FC964FF";

class BoundInList : public DbFixture {
protected:
    void TearDown() override {
        if (db.IsOpen() && !table.IsEmpty())
            db.ExecuteSQL("DROP TABLE IF EXISTS " + table);
    }

    long Count(const CString& where, const std::vector<CDatabaseParam>& params) {
        CRecordset rs(&db);
        rs.SetParameters(params);
        rs.Open(CRecordset::forwardOnly, "SELECT COUNT(*) FROM " + table + " WHERE " + where,
                CRecordset::readOnly);
        CString text;
        rs.GetFieldValue(short(0), text);
        return std::atol(text.GetString());
    }

    /// `where` with each marker replaced by its value written as a literal.
    static CString Written(const CString& where, const std::vector<CDatabaseParam>& params) {
        CString text;
        size_t next = 0;
        for (int i = 0; i < where.GetLength(); ++i) {
            if (where[i] != '?' || next >= params.size()) {
                text += where[i];
                continue;
            }
            const CDatabaseParam& p = params[next++];
            if (p.GetKind() == CDatabaseParam::kInteger)
                text.AppendFormat("%lld", static_cast<long long>(p.GetInteger()));
            else
                text += "'" + p.GetText() + "'";
        }
        return text;
    }

    CString table;
};

TEST_F(BoundInList, TwoAndThreeBoundValuesBesideAnotherConditionCountAsWrittenOnes) {
    table = DbTest::UniqueName("dbo.t_inlist");
    ASSERT_TRUE(DbTest::Exec(db, "CREATE TABLE " + table +
                                     " (BlockNo int NOT NULL, SessionFK varchar(36) NOT NULL,"
                                     " ObjectID uuid NOT NULL, CloseTime timestamp(0) NULL)"));
    ASSERT_TRUE(
        DbTest::Exec(db, "CREATE INDEX ON " + table + " (SessionFK) WHERE CloseTime IS NULL"));
    // Two blocks of s1, two of s2, one of s3 and one of a short name; the object of each is
    // the session's identifier.
    CDatabase other;
    ASSERT_TRUE(other.OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
    // clang-format off
    const struct { int no; const char* session; const char* object; } rows[] = {
        {1, kS1, kS1}, {2, kS1, kS1}, {3, kS2, kS2}, {4, kS2, kS2}, {5, kS3, kS3},
        {6, "x", "00000000-0000-0000-0000-000000000001"},
    };
    // clang-format on
    for (const auto& row : rows)
        other.ExecuteSQL(
            "INSERT INTO " + table +
                " (BlockNo, SessionFK, ObjectID) VALUES (?, ?, CAST(? AS uuid))",
            {CDatabaseParam(row.no), CDatabaseParam(row.session), CDatabaseParam(row.object)});

    const CString s1 = kS1, s2 = kS2, s3 = kS3, x = "x";
    CString lower = s1;
    lower.MakeLower();
    // Open blocks before any close, after block 1 is closed, after s2's are closed in a
    // transaction of the other connection (committed).
    struct Case {
        const char* where;
        std::vector<CDatabaseParam> params;
        long open[3];
    };
    // clang-format off
    const Case cases[] = {
        {"SessionFK IN (?, ?) AND CloseTime IS NULL",                  {s1, s2},              {4, 3, 1}},
        {"CloseTime IS NULL AND SessionFK IN (?, ?)",                  {s1, s2},              {4, 3, 1}},
        {"CloseTime IS NULL AND SessionFK IN (?, ?, ?)",               {s1, s2, s3},          {5, 4, 2}},
        {"CloseTime IS NULL AND SessionFK IN (?, ?, ?)",               {x, s3, s1},           {4, 3, 3}},
        {"CloseTime IS NULL AND SessionFK IN (?, ?) AND BlockNo > ?",  {s2, s1, CDatabaseParam(1)}, {3, 3, 1}},
        {"BlockNo > ? AND SessionFK IN (?, ?, ?) AND CloseTime IS NULL", {CDatabaseParam(2), s1, s2, s3}, {3, 3, 1}},
        // Text compares by case: another case of an identifier is another value.
        {"CloseTime IS NULL AND SessionFK IN (?, ?)",                  {lower, s2},           {2, 2, 0}},
        // A uuid column compares values, whatever the case of the text.
        {"CloseTime IS NULL AND ObjectID IN (CAST(? AS uuid), CAST(? AS uuid))", {lower, s2}, {4, 3, 1}},
    };
    // clang-format on
    auto check = [&](int stage) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << stage << ": " << c.where);
            EXPECT_EQ(Count(c.where, c.params), c.open[stage]);
            EXPECT_EQ(Count(Written(c.where, c.params), {}), c.open[stage]);
        }
    };
    const CString close = "UPDATE " + table + " SET CloseTime = LOCALTIMESTAMP(0) WHERE ";
    check(0);
    other.ExecuteSQL(close + "BlockNo = 1");
    check(1);
    ASSERT_TRUE(other.BeginTrans());
    other.ExecuteSQL(close + "SessionFK = ?", {s2});
    check(1);  // not committed yet
    ASSERT_TRUE(other.CommitTrans());
    check(2);
}

}  // namespace
