/*
 * Checks the subtests recordset: a new one holds four distinct, non-null GUIDs and default values,
 * and a read row fills its 23 bound columns in exchange order. SubtestRow builds a single-row
 * SELECT of literal values with the tasks expression inserted into the text, and OpenRow opens it
 * read-only and forward-only on the fixture database. The second database test places a non-binary
 * value in the Tasks column and expects the binary field to stay empty while the later columns are
 * still read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "CGuid.h"
#include "CSubtestsRS.h"
#include "DbTestServer.h"

namespace SubtestsRecordsetTest {
namespace {

using SCHEME::CSubtestsRS;

TEST(SubtestsRecordset, NewRecordHoldsFreshIdentifiers) {
    CSubtestsRS rs;
    const std::set<std::string> ids = {rs.m_SubtestID.GetString(), rs.m_HumanTestID.GetString(),
                                       rs.m_ParticipantFK.GetString(), rs.m_PackageFK.GetString()};
    // A set of the four values has size 4 only if no two identifiers are equal.
    EXPECT_EQ(ids.size(), 4u);
    for (const auto& id : ids)
        EXPECT_FALSE(CGuid(id.c_str()).IsNull()) << id;
    // A new record holds -1 as the subject code and 0 as the mark, with no binary tasks data.
    EXPECT_EQ(rs.m_SubjectCode, -1);
    EXPECT_EQ(rs.m_Mark, 0);
    EXPECT_EQ(rs.IsBinaryInitiated(), 0);
    EXPECT_EQ(rs.m_Tasks.m_dwDataLength, 0u);
}

/// The 23 columns in exchange order, with `tasks` as the [Tasks] expression.
CString SubtestRow(const char* tasks) {
    CString sql;
    // The tasks text goes into the SQL unquoted, so callers pass a complete SQL expression.
    sql.Format(
        "SELECT 7 AS REGION, 'S' AS SubtestID, 'H' AS HumanTestID, 'P' AS ParticipantFK, "
        "'K' AS PackageFK, 3 AS SubtestType, 2 AS ModuleCode, 6 AS TestTypeCode, 1 AS WaveCode, "
        "9 AS SubjectCode, 'Name' AS SubtestName, '2026-06-01' AS ExamDate, 77 AS StationCode, "
        "'R1' AS RunupAuditoriumCode, 'A1' AS AnswerAuditoriumCode, 101 AS VariantCode, "
        "4 AS ProcessCondition, 5 AS ReplicationCondition, "
        "TIMESTAMP '2026-06-01 10:20:30' AS UpdateDate, %s AS Tasks, 20 AS PrimaryMark, "
        "4 AS Mark, 3 AS Minimum",
        tasks);
    return sql;
}

class SubtestsRecordsetDb : public DbFixture {
protected:
    bool OpenRow(CSubtestsRS& rs, const char* tasks) {
        try {
            rs.Open(CRecordset::forwardOnly, SubtestRow(tasks), CRecordset::readOnly);
            // True only when the SELECT returned a row; an exception is reported as a test failure
            // and gives false.
            return !rs.IsEOF();
        } catch (CException* e) {
            ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
            return false;
        }
    }
};

TEST_F(SubtestsRecordsetDb, ExchangesEveryColumnInOrder) {
    CSubtestsRS rs(&db);
    // A PostgreSQL hex bytea literal of the three bytes 01 ff 02.
    ASSERT_TRUE(OpenRow(rs, "'\\x01ff02'::bytea"));
    EXPECT_EQ(rs.m_REGION, 7);
    EXPECT_STREQ(rs.m_SubtestID, "S");
    EXPECT_STREQ(rs.m_PackageFK, "K");
    EXPECT_EQ(rs.m_ModuleCode, 2);
    EXPECT_EQ(rs.m_SubjectCode, 9);
    EXPECT_STREQ(rs.m_AnswerAuditoriumCode, "A1");
    EXPECT_EQ(rs.m_ReplicationCondition, 5);
    // The timestamp is exchanged into its parts; the year and the seconds are checked.
    EXPECT_EQ(rs.m_UpdateDate.year, 2026);
    EXPECT_EQ(rs.m_UpdateDate.second, 30);
    ASSERT_EQ(rs.m_Tasks.m_dwDataLength, 3u);
    EXPECT_EQ(std::memcmp(rs.m_Tasks.m_hData, "\x01\xff\x02", 3), 0);
    // Reading a binary value marks the record as having binary data.
    EXPECT_EQ(rs.IsBinaryInitiated(), 1);
    EXPECT_EQ(rs.m_Minimum, 3);
}

TEST_F(SubtestsRecordsetDb, UnreadableTasksLeaveTheOtherColumns) {
    CSubtestsRS rs(&db);
    // The plain integer 5 stands where binary data is expected.
    ASSERT_TRUE(OpenRow(rs, "5"));
    EXPECT_EQ(rs.m_Tasks.m_dwDataLength, 0u);
    EXPECT_EQ(rs.m_Tasks.m_hData, nullptr);
    EXPECT_EQ(rs.IsBinaryInitiated(), 0);
    // The columns after Tasks are still read although Tasks was not.
    EXPECT_EQ(rs.m_PrimaryMark, 20);
    EXPECT_EQ(rs.m_Mark, 4);
    EXPECT_EQ(rs.m_Minimum, 3);
}

}  // namespace
}  // namespace SubtestsRecordsetTest
