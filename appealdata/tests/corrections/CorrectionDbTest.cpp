// Corrections on the test server: actions, the row read back with its participant, appendices
// stored, read, written out and removed, and the pointers into the register.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppealFixture.h"
#include "CArea.h"
#include "CCorrection.h"
#include "CRecordset.h"
#include "CSchool.h"
#include "CodePage.h"
#include "DbTestServer.h"
#include "RbdRegion.h"
#include "RbdRegionArray.h"
#include "TempDir.h"

namespace {

// Each test gets one correction row of its own, inserted before the test with condition 10, a
// newly generated id and a newly generated ParticipantFK, and deleted again by that id afterwards.
// The tests reach the row through id and read it back through Stored.
class CorrectionDbTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // When the base fixture has skipped the test or failed fatally, nothing is inserted and
        // m_added stays false, so TearDown deletes nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(
            DbTest::Exec(db,
                         "INSERT INTO ac_Corrections (CorrectionID, ParticipantFK,"
                         " CorrectionCondition) VALUES (CAST(? AS uuid), CAST(? AS uuid),"
                         " 10)",
                         {CDatabaseParam(id.AsText()), CDatabaseParam(CGuid::New().AsText())}));
        // Set only after the insert has succeeded, so TearDown deletes only a row that this
        // fixture created.
        m_added = true;
    }
    // The delete goes by id alone, so it also runs after a test that worked on some other,
    // unstored id.
    void TearDown() override {
        if (m_added)
            DbTest::Exec(db, "DELETE FROM ac_Corrections WHERE CorrectionID = CAST(? AS uuid)",
                         {CDatabaseParam(id.AsText())});
    }

    /// The stored condition and comment.
    std::pair<long, CString> Stored() {
        // Reads the row with plain SQL instead of through CCorrection, so the checks compare
        // against what the database actually holds rather than the object's own fields.
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(id.AsText())});
        // coalesce turns a NULL comment into an empty string, so a row with no comment compares
        // equal to "" instead of failing to read.
        rs.Open(CRecordset::forwardOnly,
                "SELECT CorrectionCondition, coalesce(CorrectionComment, '') FROM ac_Corrections"
                " WHERE CorrectionID = CAST(? AS uuid)",
                CRecordset::readOnly);
        CString condition, comment;
        // Both columns are read as text from the first row of the result. The condition is then
        // parsed with atol, so "12" becomes 12.
        rs.GetFieldValue(short(0), condition);
        rs.GetFieldValue(short(1), comment);
        rs.Close();
        return {atol(condition), comment};
    }

    // gtest builds a new fixture object for each test, so every test works on its own fresh id.
    const CGuid id = CGuid::New();

private:
    bool m_added = false;
};

// The three steps move the same record from 10 to 12, then keep 12 with only a new comment, then
// go to 100. After each step the in-memory code, the comment, the condition table entry and the
// stored row must all show the step's values.
TEST_F(CorrectionDbTest, ActionsReachTheirConditionsAndKeepTheComment) {
    // Starts at condition 10, the same code the fixture stored.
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
        // On failure the test stops at this point and prints the text that DoAction wrote into
        // error.
        ASSERT_EQ(correction.DoAction(result, db, &error), 1) << error.GetString();
        EXPECT_EQ(correction.GetConditionCode(), step.condition);
        EXPECT_EQ(correction.GetCorrectionComment(), step.comment);
        // Besides the number, the condition pointer must be moved to the table entry of the new
        // code.
        ASSERT_NE(correction.GetCondition(), nullptr);
        EXPECT_EQ(correction.GetCondition()->code, step.condition);
        const auto [condition, comment] = Stored();
        EXPECT_EQ(condition, step.condition);
        EXPECT_EQ(comment, step.comment);
    }
}

// An action on a correction that is not stored reported success.
TEST_F(CorrectionDbTest, ActionOnAMissingCorrectionFails) {
    // The id is new and has no row, so DoAction returns 0 and writes the "not found" text into
    // error.
    CCorrection correction;
    correction.SetCorrectionID(CGuid::New());
    correction.SetConditionCode(10);
    CORRECTIONRESULT result;
    result.ConditionCode = 12;
    CString error;
    EXPECT_EQ(correction.DoAction(result, db, &error), 0);
    EXPECT_EQ(error, "Коррекция не найдена.");
    // A failed action leaves the in-memory condition at 10, so the record does not run ahead of
    // the database.
    EXPECT_EQ(correction.GetConditionCode(), 10);
}

// The fixture's correction read back with its participant and appendices.
class CorrectionLoad : public DbFixture {
protected:
    // The region fixture builds its own data, including one correction. Only that correction's id
    // is set here; every other field comes from ReloadCorrection in the tests.
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fixture = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(fixture->Build());
        correction.SetCorrectionID(fixture->correctionId);
    }
    void TearDown() override { fixture.reset(); }

    std::unique_ptr<AppealTest::RegionFixture> fixture;
    CCorrection correction;
};

TEST_F(CorrectionLoad, ReloadReadsTheRowItsParticipantAndItsAppendices) {
    CString error;
    // The fixture's correction belongs to participants[1]. It is a surname change from Петрова to
    // Петрова-Сидорова with condition 10 and identity code 5, and it has no appendices at first.
    ASSERT_EQ(correction.ReloadCorrection(db, &error), 1) << error.GetString();
    EXPECT_EQ(correction.GetREGIONCODE(), fixture->withAreas);
    EXPECT_EQ(correction.GetParticipantFK(), CGuid(fixture->participants[1].id));
    EXPECT_EQ(correction.GetOldSurname(), "Петрова");
    EXPECT_EQ(correction.GetNewSurname(), "Петрова-Сидорова");
    EXPECT_EQ(correction.GetConditionCode(), 10);
    EXPECT_EQ(correction.GetIdentity().GetCode(), 5);
    ASSERT_TRUE(correction.GetParticipant());
    EXPECT_EQ(correction.GetParticipant()->GetSurname(), "Петрова");
    EXPECT_EQ(correction.GetAppendixes()->Size(), 0u);

    QorTest::TempDir temp;
    // The std::string is built with an explicit length so that the embedded zero byte is kept; a
    // plain C string would stop at that byte.
    temp.Write("scan", std::string("II*\0\x02", 5));
    CORRECTIONAPPENDIX plain;
    plain.REGIONCODE = correction.GetREGIONCODE();
    plain.CorrectionFK = correction.GetCorrectionID();
    plain.FileName = "паспорт.tif";
    plain.AppendixComment = "разворот с фото";
    CCorrectionAppendix appendix;
    // Assigning the plain struct copies the region, the owning correction, the file name and the
    // comment. The content is added afterwards by LoadFile.
    appendix = plain;
    ASSERT_EQ(appendix.LoadFile(temp.Text("scan"), &error), 1) << error.GetString();
    // InsertDB writes the row and gives the appendix a non-null id, which the read-back below
    // looks up.
    ASSERT_EQ(appendix.InsertDB(db, &error), 1) << error.GetString();
    EXPECT_FALSE(appendix.GetCorrectionAppendixID().IsNull());
    // The content stored again, as the appendix page does after the row.
    temp.Write("scan2", std::string("II*\0\x03\x04", 6));
    // The six-byte file replaces the five bytes in memory, and SaveData writes them into the
    // existing row. The file written out further down must therefore hold these six bytes.
    ASSERT_EQ(appendix.LoadFile(temp.Text("scan2"), &error), 1) << error.GetString();
    ASSERT_EQ(appendix.SaveData(db, &error), 1) << error.GetString();
    CCorrectionAppendix outside;
    outside = plain;
    // With a file name that carries a drive path, InsertDB returns 0.
    outside.SetFileName("C:\\x.tif");
    EXPECT_EQ(outside.InsertDB(db, &error), 0);
    // A freshly generated id has no row, so SaveData returns 0 and the error text names that id.
    outside.SetCorrectionAppendixID(CGuid::New());
    EXPECT_EQ(outside.SaveData(db, &error), 0);
    EXPECT_EQ(error, "Приложение " + outside.GetCorrectionAppendixID().AsText() + " не найдено.");

    // After the reload there is exactly one appendix. It carries its file name and comment, but
    // IsLoaded is 0, so the content is only fetched later by LoadData.
    ASSERT_EQ(correction.ReloadCorrection(db, &error), 1) << error.GetString();
    ASSERT_EQ(correction.GetAppendixes()->Size(), 1u);
    _smart_ptr_t<CCorrectionAppendix> read = correction.GetAppendixes()->GetByID(
        appendix.GetREGIONCODE(), appendix.GetCorrectionAppendixID());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetFileName(), "паспорт.tif");
    EXPECT_EQ(read->GetAppendixComment(), "разворот с фото");
    EXPECT_EQ(read->IsLoaded(), 0);

    // Loads the register for the fixture region only, with its areas and schools. The LEFT JOINs
    // keep a region that has no areas and an area that has no schools.
    RBD::CRegionArray regions;
    ASSERT_EQ(regions.LoadDB("SELECT r.*, a.*, s.* FROM rbdc_Regions AS r"
                             " LEFT JOIN rbd_Areas AS a ON a.Region = r.REGION"
                             " LEFT JOIN rbd_Schools AS s ON s.AreaFK = a.AreaID"
                             " AND s.REGION = a.REGION WHERE r.REGION = ?"
                             " ORDER BY r.REGION, a.AreaCode, s.SchoolCode",
                             {CDatabaseParam(fixture->withAreas)}, db, &error),
              1)
        << error.GetString();
    // Sets the second school of the second area as the new school. After InitCorrection it
    // resolves to school code 102 in area code 1. No old school is set, so that pointer stays
    // null.
    correction.SetNewSchoolFK(fixture->areas[1].schools[1].id);
    correction.SetNewSexCode(1);
    // InitCorrection binds the region, the schools, the areas, both sex entries and the condition
    // from the scheme and the register. New sex code 1 resolves to "Женский".
    ASSERT_EQ(correction.InitCorrection(*QorTest::Demo::MakeScheme(nullptr), regions, &error), 1)
        << error.GetString();
    ASSERT_NE(correction.GetREGION(), nullptr);
    EXPECT_EQ(correction.GetREGION()->GetRegionCode(), fixture->withAreas);
    ASSERT_NE(correction.GetNewSchool(), nullptr);
    EXPECT_EQ(correction.GetNewSchool()->GetSchoolCode(), 102);
    ASSERT_NE(correction.GetNewArea(), nullptr);
    EXPECT_EQ(correction.GetNewArea()->GetAreaCode(), 1);
    EXPECT_EQ(correction.GetOldSchool(), nullptr);
    ASSERT_NE(correction.GetOldSex(), nullptr);
    EXPECT_EQ(correction.GetOldSex()->name, "Мужской");
    ASSERT_NE(correction.GetNewSex(), nullptr);
    EXPECT_EQ(correction.GetNewSex()->name, "Женский");
    EXPECT_EQ(correction.GetCondition()->name, "Коррекция создана");
    // The appendices read by the reload point back to this correction. After InitCorrection they
    // share its region pointer, so binding the owner binds them too.
    EXPECT_EQ(read->GetCorrection(), &correction);
    EXPECT_EQ(read->GetREGION(), correction.GetREGION());

    // LoadData fetches the content. SaveData writes it under the appendix's file name into the
    // given folder; that folder is created beforehand by writing a placeholder file into it.
    ASSERT_EQ(read->LoadData(db, &error), 1) << error.GetString();
    temp.Write("out/.keep", "");
    CString path;
    ASSERT_EQ(read->SaveData(temp.Text("out"), path, &error), 1) << error.GetString();
    // The Cyrillic name is converted from CP1251 to UTF-8 to find the file on disk.
    EXPECT_EQ(temp.Read(CodePage::Cp1251ToUtf8("out/паспорт.tif")),
              std::string("II*\0\x03\x04", 6));

    // The first delete removes the row. The second finds nothing, returns 0 and names the id in
    // the error text.
    ASSERT_EQ(read->DeleteDB(db, &error), 1) << error.GetString();
    EXPECT_EQ(read->DeleteDB(db, &error), 0);
    EXPECT_EQ(error, "Приложение " + read->GetCorrectionAppendixID().AsText() + " не найдено.");
}

// For an unknown id, the reload returns 0 with the "not found" text and keeps the id that was set.
TEST_F(CorrectionLoad, MissingCorrectionFailsToReload) {
    CCorrection missing;
    const CGuid id = CGuid::New();
    missing.SetCorrectionID(id);
    CString error;
    EXPECT_EQ(missing.ReloadCorrection(db, &error), 0);
    EXPECT_EQ(error, "Коррекция не найдена.");
    EXPECT_EQ(missing.GetCorrectionID(), id);
}

}  // namespace
