// Unstickings and results offered for annulment on the test server: stored, read back, replaced
// and removed.
#include <gtest/gtest.h>

#include <iterator>

#include "AppealFixture.h"
#include "CRecordset.h"
#include "CResultAnnihilator.h"
#include "CUnsticker.h"
#include "DbTestServer.h"
#include "RbdRegion.h"
#include "RbdRegionArray.h"

namespace {

using AppealTest::Exec;

// Fixture for both tests: TearDown deletes the rows they write, by the annulment group and by
// region, so rows from a test that stopped at a failed assertion are removed as well.
class UnstickerDb : public DbFixture {
protected:
    void TearDown() override {
        // Only the annulment test sets group; for the unsticking test this check skips the
        // annulment table.
        if (!group.IsNull())
            Exec(db, "DELETE FROM dbo.ac_ResultAnnihilators WHERE GroupID = CAST(? AS uuid)",
                 {CDatabaseParam(group.AsText())});
        // Unstickings are removed by region alone, which also covers a row left behind when the
        // delete assertions did not run.
        Exec(db, "DELETE FROM dbo.ac_Unsticks WHERE REGION = ?", {CDatabaseParam(region)});
    }

    // The region code every row in these tests is written under and deleted by.
    const long region = AppealTest::ProcessRegion(0);
    // Takes the stored array's ID in the annulment test; TearDown deletes that group's rows only
    // when it is not null.
    CGuid group{CString()};
};

// One unsticking goes through insert, reload by ID, load from a caller's recordset, region lookup
// and a double delete.
TEST_F(UnstickerDb, AnUnstickingIsStoredReadBackAndRemoved) {
    UNSTICKER plain;
    plain.REGIONCODE = region;
    plain.HumanTestFK = CGuid::New();
    plain.OldParticipantFK = CGuid::New();
    plain.NewParticipantFK = CGuid::New();
    CUnsticker stored;
    // The plain record's members are copied in without an ID; the assertion after the insert shows
    // that InsertUnsticker assigns one.
    stored = plain;
    CString error;
    // A return of 1 means success; the error text is printed only when the assertion fails.
    ASSERT_EQ(stored.InsertUnsticker(db, &error), 1) << error.GetString();
    ASSERT_FALSE(stored.GetUnstickerID().IsNull());

    CUnsticker read;
    UNSTICKER key;
    key.UnstickerID = stored.GetUnstickerID();
    // Only the ID is set on the key, so every other value compared below must come from
    // ReloadUnsticker.
    read = key;
    ASSERT_EQ(read.ReloadUnsticker(db, &error), 1) << error.GetString();
    EXPECT_EQ(read.GetREGIONCODE(), region);
    EXPECT_EQ(read.GetUnstickerID(), stored.GetUnstickerID());
    EXPECT_EQ(read.GetHumanTestFK(), plain.HumanTestFK);
    EXPECT_EQ(read.GetOldParticipantFK(), plain.OldParticipantFK);
    EXPECT_EQ(read.GetNewParticipantFK(), plain.NewParticipantFK);

    // The row read by a caller's statement, in the order of its columns.
    CRecordset rs(&db);
    // The ID is bound as text and cast to uuid in the statement.
    rs.SetParameters({CDatabaseParam(stored.GetUnstickerID().AsText())});
    rs.Open(CRecordset::forwardOnly,
            "SELECT REGION, UnstickID, HumanTestFK, OldParticipantFK, NewParticipantFK"
            " FROM dbo.ac_Unsticks WHERE UnstickID = CAST(? AS uuid)",
            CRecordset::readOnly);
    CUnsticker row;
    long column = 0;
    int flag = 0;
    // LoadUnsticker reads from `column` onward and advances it past what it read: five columns
    // from 0 leave it at 5, and flag stays 0 for this row.
    ASSERT_EQ(row.LoadUnsticker(column, rs, flag, &error), 1) << error.GetString();
    EXPECT_EQ(column, 5);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(row.GetNewParticipantFK(), plain.NewParticipantFK);
    rs.Close();

    RBD::CRegionArray regions;
    // With an empty region array the call still returns 1, but no region is found, so GetREGION
    // stays null.
    ASSERT_EQ(read.InitUnsticker(regions, &error), 1);
    EXPECT_EQ(read.GetREGION(), nullptr);

    ASSERT_EQ(stored.DeleteUnsticker(db, &error), 1) << error.GetString();
    // The row is already gone: the second delete returns 0 and reports that the unsticking with
    // that ID was not found.
    EXPECT_EQ(stored.DeleteUnsticker(db, &error), 0);
    EXPECT_EQ(error, "Несклейка " + stored.GetUnstickerID().AsText() + " не найдена.");
    // A reload of a deleted row returns 0 but keeps the ID it was asked for.
    EXPECT_EQ(read.ReloadUnsticker(db, &error), 0);
    EXPECT_EQ(read.GetUnstickerID(), stored.GetUnstickerID());
}

TEST_F(UnstickerDb, AnnulmentRowsAreStoredInOrderAndReplaced) {
    struct Row {
        const char* surname;
        const char* subject;
        long mark;
    };
    // clang-format off
    const Row rows[] = {
        {"Яковлева",  "Математика",      81},
        {"Абрамов",   "Русский язык",    0},
        {"О'Нил",     "Английский язык", 100},
    };
    // clang-format on
    CResultAnnihilatorArray stored;
    for (const Row& row : rows) {
        _smart_ptr_t<CResultAnnihilator> annihilator(new CResultAnnihilator());
        annihilator->SetREGIONCODE(region);
        annihilator->SetSurname(row.surname);
        annihilator->SetSubjectName(row.subject);
        annihilator->SetDescription("Нарушение порядка");
        annihilator->SetExamDate("01.06.2026");
        annihilator->SetSubjectCode(2);
        annihilator->SetMark100(row.mark);
        stored.Add(annihilator);
    }
    CString error;
    ASSERT_EQ(stored.StoreResultAnnihilatorArray(db, &error), 1) << error.GetString();
    // The group is recorded right after the store, so TearDown removes these rows even if a later
    // assertion fails.
    group = stored.GetID();
    ASSERT_FALSE(group.IsNull());

    CResultAnnihilatorArray read;
    read.SetID(group);
    ASSERT_EQ(read.LoadResultAnnihilatorArray(db, &error), 1) << error.GetString();
    // Three rows, read back in the order they were added.
    ASSERT_EQ(read.Size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(read.Get(static_cast<unsigned long>(i))->GetSurname(), rows[i].surname);
        EXPECT_EQ(read.Get(static_cast<unsigned long>(i))->GetSubjectName(), rows[i].subject);
        EXPECT_EQ(read.Get(static_cast<unsigned long>(i))->GetMark100(), rows[i].mark);
        EXPECT_EQ(read.Get(static_cast<unsigned long>(i))->GetREGIONCODE(), region);
        EXPECT_EQ(read.Get(static_cast<unsigned long>(i))->GetExamDate(), "01.06.2026");
        EXPECT_EQ(read.Get(static_cast<unsigned long>(i))->GetDescription(), "Нарушение порядка");
        // Name is never set, so it must come back empty.
        EXPECT_TRUE(read.Get(static_cast<unsigned long>(i))->GetName().IsEmpty());
    }

    // Storing the group again replaces its rows.
    read.Del(1);
    // After Абрамов is dropped, the store must leave two rows under the same group, not add them
    // to the old three.
    ASSERT_EQ(read.StoreResultAnnihilatorArray(db, &error), 1) << error.GetString();
    EXPECT_EQ(read.GetID(), group);
    CResultAnnihilatorArray again;
    again.SetID(group);
    ASSERT_EQ(again.LoadResultAnnihilatorArray(db, &error), 1) << error.GetString();
    ASSERT_EQ(again.Size(), 2u);
    EXPECT_EQ(again.Get(0)->GetSurname(), "Яковлева");
    EXPECT_EQ(again.Get(1)->GetSurname(), "О'Нил");
}

}  // namespace
