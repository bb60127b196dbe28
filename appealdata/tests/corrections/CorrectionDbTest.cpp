// A correction's actions stored on the test server.
#include <gtest/gtest.h>

#include "CCorrection.h"
#include "CRecordset.h"
#include "DbTestServer.h"

namespace {

class CorrectionDbTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(
            DbTest::Exec(db,
                         "INSERT INTO ac_Corrections (CorrectionID, ParticipantFK,"
                         " CorrectionCondition) VALUES (CAST(? AS uuid), CAST(? AS uuid),"
                         " 10)",
                         {CDatabaseParam(id.AsText()), CDatabaseParam(CGuid::New().AsText())}));
        m_added = true;
    }
    void TearDown() override {
        if (m_added)
            DbTest::Exec(db, "DELETE FROM ac_Corrections WHERE CorrectionID = CAST(? AS uuid)",
                         {CDatabaseParam(id.AsText())});
    }

    /// The stored condition and comment.
    std::pair<long, CString> Stored() {
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(id.AsText())});
        rs.Open(CRecordset::forwardOnly,
                "SELECT CorrectionCondition, coalesce(CorrectionComment, '') FROM ac_Corrections"
                " WHERE CorrectionID = CAST(? AS uuid)",
                CRecordset::readOnly);
        CString condition, comment;
        rs.GetFieldValue(short(0), condition);
        rs.GetFieldValue(short(1), comment);
        rs.Close();
        return {atol(condition), comment};
    }

    const CGuid id = CGuid::New();

private:
    bool m_added = false;
};

TEST_F(CorrectionDbTest, ActionsReachTheirConditionsAndKeepTheComment) {
    CCorrection correction;
    correction.SetCorrectionID(id);
    correction.SetConditionCode(10);
    struct Step {
        long condition;
        const char* comment;
    };
    // clang-format off
    const Step steps[] = {
        {12,  "<chat><m>данные введены</m></chat>"},
        {12,  "<chat><m>только комментарий"},  // a comment-only change, stored unchecked
        {100, "<chat><m>удовлетворена</m></chat>"},
    };
    // clang-format on
    for (const Step& step : steps) {
        CORRECTIONRESULT result;
        result.ConditionCode = step.condition;
        result.Comment = step.comment;
        CString error;
        ASSERT_EQ(correction.DoAction(result, db, &error), 1) << error.GetString();
        EXPECT_EQ(correction.GetConditionCode(), step.condition);
        EXPECT_EQ(correction.GetCorrectionComment(), step.comment);
        ASSERT_NE(correction.GetCondition(), nullptr);
        EXPECT_EQ(correction.GetCondition()->code, step.condition);
        const auto [condition, comment] = Stored();
        EXPECT_EQ(condition, step.condition);
        EXPECT_EQ(comment, step.comment);
    }
}

// An action on a correction that is not stored reported success.
TEST_F(CorrectionDbTest, ActionOnAMissingCorrectionFails) {
    CCorrection correction;
    correction.SetCorrectionID(CGuid::New());
    correction.SetConditionCode(10);
    CORRECTIONRESULT result;
    result.ConditionCode = 12;
    CString error;
    EXPECT_EQ(correction.DoAction(result, db, &error), 0);
    EXPECT_EQ(error, "Коррекция не найдена.");
    EXPECT_EQ(correction.GetConditionCode(), 10);
}

}  // namespace
