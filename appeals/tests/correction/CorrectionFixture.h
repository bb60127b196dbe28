/*
 * Builds, for each test, what a host hands the correction dialogs: a connection logged in as
 * "оператор1", a region fixture whose correction row is rewritten with old and new values and a
 * one-message thread, the register results, a demo scheme, and the correction loaded from that
 * row. SetUp returns early when the base fixture skipped or failed, and each ASSERT ends SetUp at
 * its first failed step, so later members may then stay empty. Tests check what dialogs wrote by
 * reading the row directly through Stored and AppendixRows, and Load gives more copies of the same
 * row. TearDown releases the correction before the results and region it was bound to.
 */
#pragma once

// The fixture correction on the test server, as a host hands it to the correction dialogs: old
// and new schools in two areas of the fixture region, values equal, different and different in
// letter case only, loaded with its participant and bound to the register and the scheme.
#include <gtest/gtest.h>

#include <memory>

#include "AppealScheme.h"
#include "CConnectionDB.h"
#include "CCorrection.h"
#include "CSettingsDB.h"
#include "DbTestServer.h"
#include "RecordingNotifier.h"
#include "TestApp.h"

namespace CorrectionTest {

class CorrectionFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // A skipped or failed base setup leaves nothing to build on.
        if (IsSkipped() || HasFatalFailure())
            return;
        DbTest::FillSettings(settings);
        settings.SetKVLogin("оператор1");
        connection = std::make_unique<CConnectionDB>(settings);
        CString error;
        // Open reports success as 1 and fills error otherwise.
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        // The new school goes into area 0, while the old school comes from area 1, so the two
        // schools lie in different areas.
        newSchool = AppealTest::RegionFixture::NewId();
        ASSERT_TRUE(DbTest::Exec(db,
                                 "INSERT INTO dbo.rbd_Schools (REGION, SchoolID, SchoolCode, "
                                 "SchoolName, AreaFK) VALUES (?, ?, 201, 'Лицей №5', ?)",
                                 {CDatabaseParam(region->withAreas), CDatabaseParam(newSchool),
                                  CDatabaseParam(region->areas[0].id)}));
        ASSERT_TRUE(DbTest::Exec(
            db,
            "UPDATE dbo.ac_Corrections SET OldName = 'Имя', NewName = 'имя', OldSecondName = "
            "'Ивановна', NewSecondName = 'Ивановна', OldDocumentSeries = '4500', "
            "NewDocumentSeries = '4501', OldDocumentNumber = '123456', NewDocumentNumber = "
            "'123456', OldDocumentTypeCode = 1, NewDocumentTypeCode = 2, OldSexCode = 0, "
            "NewSexCode = 1, OldClass = '11', NewClass = '11', OldBirthDay = "
            "'2008-05-01 00:00:00', NewBirthDay = '2008-05-02 00:00:00', OldSchoolFK = ?, "
            "NewSchoolFK = ?, CorrectionComment = ? WHERE CorrectionID = CAST(? AS uuid)",
            {CDatabaseParam(region->areas[1].schools[0].id), CDatabaseParam(newSchool),
             CDatabaseParam(Thread("первое сообщение")), CDatabaseParam(region->correctionId)}));
        results = std::make_unique<AppealTest::AppealResults>(*region, db);
        scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        // Loaded last, because Load needs the connection, the scheme and the register that results
        // provides.
        correction = Load();
        ASSERT_TRUE(correction);
    }
    void TearDown() override {
        // The correction goes first, since it was bound to the register owned by results, which in
        // turn was built from the region.
        correction.reset();
        results.reset();
        region.reset();
    }

    /// A stored thread of one federal message.
    static CString Thread(const CString& message) {
        // A level 2 answer by "fed" at a fixed time. The message is concatenated as given.
        return "<chat><answer><level>2</level><operator>fed</operator><time>01.02.2026 "
               "10:00</time><message>" +
               message + "</message></answer></chat>";
    }

    /// The fixture correction read from the database and bound; empty after a failure.
    std::unique_ptr<CCorrection> Load() {
        // Reloads the row by id, then binds it to the scheme and the register. On either failure
        // it adds a non-fatal failure and returns nullptr, so callers must check.
        auto loaded = std::make_unique<CCorrection>();
        loaded->SetCorrectionID(CGuid(region->correctionId));
        CString error;
        if (!loaded->ReloadCorrection(*connection, &error) ||
            !loaded->InitCorrection(*scheme, results->Register(), &error)) {
            ADD_FAILURE() << error.GetString();
            return nullptr;
        }
        return loaded;
    }

    /// The stored condition and comment of the fixture correction.
    std::pair<long, CString> Stored() {
        // Reads the first row forward-only. coalesce turns a NULL comment into an empty string,
        // and atol turns the condition text into a number.
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(region->correctionId)});
        rs.Open(CRecordset::forwardOnly,
                "SELECT CorrectionCondition, coalesce(CorrectionComment, '') FROM "
                "dbo.ac_Corrections WHERE CorrectionID = CAST(? AS uuid)",
                CRecordset::readOnly);
        CString condition, comment;
        rs.GetFieldValue(short(0), condition);
        rs.GetFieldValue(short(1), comment);
        rs.Close();
        return {atol(condition), comment};
    }

    /// Stored appendix rows of the fixture correction.
    long AppendixRows() {
        // Counts the appendix rows linked to the fixture correction, for checks that dialogs wrote
        // none.
        return AppealTest::CountRows(db,
                                     "SELECT count(*) FROM dbo.ac_PersonCorrectionAppendixes "
                                     "WHERE CorrectionFK = CAST(? AS uuid)",
                                     {CDatabaseParam(region->correctionId)});
    }

    // Bound when the fixture is constructed, so the application exists before any dialog is
    // created.
    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::AppealResults> results;
    _smart_ptr_t<SCHEME::CScheme> scheme;
    CString newSchool;
    std::unique_ptr<CCorrection> correction;
};

}  // namespace CorrectionTest
