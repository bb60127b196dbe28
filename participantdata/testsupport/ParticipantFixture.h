/*
 * Adds a second, richer participant to the fixture region, for tests of participant and result
 * loads. Build first removes its own leftovers, then inserts a graduate category, the participant
 * at the second school of areas[1], and a human test that copies the region's exam values and
 * package. It follows with the test's marks, answers, oral subtest and computer-delivered form
 * data, then points the region's package at the exam, moves the first region participant's result
 * into it, and adds finished appeals and a correction. Because it reads fields that
 * RegionFixture::Build fills, the region must be built first and must outlive this object. The
 * participant, its result and its appeals share the region code and are removed with the region;
 * RemoveRows handles only the form data and the category.
 */
#pragma once

// Results on the test server beside the region of AppealFixture.h: a participant whose surname
// holds an apostrophe, with a human test that has answers in two parts, marks on every scale,
// an oral subtest and the data of a computer-delivered form, in the region's package (which
// also gets the first participant's result); appeals and corrections of the
// region's participants in finished and unfinished conditions. Rows are keyed by the region of
// the test process.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "AppealFixture.h"

namespace AppealTest {

class ParticipantFixture {
public:
    // Both are references, so the region and the connection must outlive this fixture.
    ParticipantFixture(RegionFixture& region, CDatabase& db) : m_region(region), m_db(db) {}
    // Leaves everything keyed by the region code to the region's own cleanup.
    ~ParticipantFixture() { RemoveRows(); }
    ParticipantFixture(const ParticipantFixture&) = delete;
    ParticipantFixture& operator=(const ParticipantFixture&) = delete;

    bool Build() {
        // Clears leftovers of an earlier process with the same pid, since the category's code and
        // the form data are keyed by the same region code.
        RemoveRows();
        participantId = RegionFixture::NewId();
        humanTestId = RegionFixture::NewId();
        const long region = m_region.withAreas;
        // The region code is reused as the category code, so concurrent processes never share a
        // category row, and RemoveRows can find the category by region.
        categoryCode = region;
        bool ok = Exec(
            "INSERT INTO dbo.rbdc_GraduateCategories (CategoryCode, CategoryName) "
            "VALUES (?, 'Выпускник текущего года')",
            {CDatabaseParam(categoryCode)});
        // Uses schools[1] (code 102), unlike the RegionFixture participants, who are at
        // schools[0].
        const auto& school = m_region.areas[1].schools[1];
        ok = ok &&
             Exec(
                 "INSERT INTO dbo.rbd_Participants (REGION, ParticipantID, "
                 "ParticipantCode, Surname, Name, SecondName, DocumentSeries, "
                 "DocumentNumber, Sex, SchoolClass, BirthDay, SchoolRegistration, "
                 "FinishRegion, IsRefugee, MedalPretender, PropertyMedal, "
                 "GraduateCategoryCode) VALUES (?, ?, 'P-1', ?, 'Мэри', '', '4501', "
                 "'654321', 1, '11А', '2008.01.31', ?, 77, 'Нет', 'Да', 1, ?)",
                 {CDatabaseParam(region), CDatabaseParam(participantId), CDatabaseParam(surname),
                  CDatabaseParam(school.id), CDatabaseParam(categoryCode)});
        // The human test copies subject, test type, date and exam id from the region and points at
        // the region's package. Empty values there would carry straight into this row.
        ok = ok && Exec(
                       "INSERT INTO dbo.res_HumanTests (HumanTestID, REGION, ParticipantFK, "
                       "SubjectCode, PackageFK, FileName, DepartmentCode, TestTypeCode, "
                       "WaveCode, ExamDate, StationCode, AuditoriumCode, VariantCode, "
                       "ProcessCondition, ReplicationCondition, ExamID, Reserve1, Reserve10) "
                       "VALUES (?, ?, ?, ?, ?, '0102060001.b2p', '7701', ?, 1, ?, 12, '0101', "
                       "101, 6, 2, ?, 'р1', 'р10')",
                       {CDatabaseParam(humanTestId), CDatabaseParam(region),
                        CDatabaseParam(participantId), CDatabaseParam(m_region.subjectCode),
                        CDatabaseParam(m_region.packageId), CDatabaseParam(m_region.testTypeCode),
                        CDatabaseParam(m_region.examDate), CDatabaseParam(m_region.examId)});
        // Every mark column is filled with a fixed, distinct value, so a load that mixes up two
        // columns shows up in the results.
        ok = ok && Exec(
                       "INSERT INTO dbo.res_Marks (HumanTestID, REGION, PrimaryMark, "
                       "PrimaryMarkA, PrimaryMarkB, PrimaryMarkC, PrimaryMarkD, PercentMark, "
                       "Mark100, Mark5, MarkX, Rating, TestResultA, TestResultB) VALUES (?, ?, "
                       "20, 5, 6, 7, 2, 55, 70, 4, 3, 1.5, '++-', '+0')",
                       {CDatabaseParam(humanTestId), CDatabaseParam(region)});
        // clang-format off
        const struct { long type; long number; const char* value; const char* replace; } answers[] = {
            {1, 1, "B1", "B1*"},
            {0, 3, "A3", nullptr},
            {0, 1, "A1", nullptr},
            {0, 2, "A2", nullptr},
        };
        // clang-format on
        for (const auto& a : answers)
            ok = ok &&
                 Exec(
                     "INSERT INTO dbo.res_Answers (HumanTestFK, REGION, TaskTypeCode, "
                     "TaskNumber, AnswerValue, ReplaceValue) VALUES (?, ?, ?, ?, ?, ?)",
                     {CDatabaseParam(humanTestId), CDatabaseParam(region), CDatabaseParam(a.type),
                      CDatabaseParam(a.number), CDatabaseParam(a.value),
                      a.replace ? CDatabaseParam(a.replace) : CDatabaseParam()});
        // The subtest is linked both by HumanTestID and by the participant id, and reuses the
        // region's exam values.
        ok = ok && Exec(
                       "INSERT INTO dbo.res_SubTests (REGION, SubtestID, HumanTestID, "
                       "ParticipantFK, SubtestType, TestTypeCode, SubjectCode, SubtestName, "
                       "ExamDate, VariantCode, ProcessCondition) VALUES (?, ?, ?, ?, 2, ?, ?, "
                       "'Устная часть', ?, 301, 8)",
                       {CDatabaseParam(region), CDatabaseParam(RegionFixture::NewId()),
                        CDatabaseParam(humanTestId), CDatabaseParam(participantId),
                        CDatabaseParam(m_region.testTypeCode), CDatabaseParam(m_region.subjectCode),
                        CDatabaseParam(m_region.examDate)});
        // The form data row and its answers below hang off the human test through HumanTestFK.
        ok = ok && Exec(
                       "INSERT INTO dbo.res_TovoData (REGION, HumanTestFK, ContainerName, "
                       "FileName, Place, CheckSum, AnswersCount, StationVersion) VALUES (?, ?, "
                       "'контейнер', 'kim.zip', 'ППЭ 12', 'ABCD', 2, '1.2.3')",
                       {CDatabaseParam(region), CDatabaseParam(humanTestId)});
        // The answers are stored out of code order, so (2, 2) is written before (2, 1), as with
        // the answers inserted above.
        for (const auto& [code, number, value] :
             {std::tuple{2L, 2L, "b"}, std::tuple{1L, 1L, "ответ"}, std::tuple{2L, 1L, "a"}})
            ok = ok && Exec(
                           "INSERT INTO dbo.res_TovoAnswers (REGION, HumanTestFK, AnswerCode, "
                           "ValueNumber, AnswerValue) VALUES (?, ?, ?, ?, ?)",
                           {CDatabaseParam(region), CDatabaseParam(humanTestId),
                            CDatabaseParam(code), CDatabaseParam(number), CDatabaseParam(value)});
        // The region's package belongs to the exam and holds this participant's result and the
        // first participant's.
        ok = ok && Exec(
                       "UPDATE dbo.sht_Packages SET TestTypeCode = ?, SubjectCode = ?, "
                       "ExamDate = ?, StationCode = 12, AuditoriumCode = '0101' "
                       "WHERE PackageID = ?",
                       {CDatabaseParam(m_region.testTypeCode), CDatabaseParam(m_region.subjectCode),
                        CDatabaseParam(m_region.examDate), CDatabaseParam(m_region.packageId)});
        // RegionFixture left this human test without a PackageFK. After this line, the package
        // holds two results: this participant's and participants[0]'s.
        ok = ok && Exec("UPDATE dbo.res_HumanTests SET PackageFK = ? WHERE HumanTestID = ?",
                        {CDatabaseParam(m_region.packageId),
                         CDatabaseParam(m_region.participants[0].humanTest)});
        // Finished appeals and corrections of this participant count for nothing.
        for (long condition : {100L, 150L})
            ok = ok && Exec(
                           "INSERT INTO dbo.ac_Appeals (REGION, AppealID, HumanTestFK, "
                           "AppealType, AppealCondition) VALUES (?, ?, ?, 1, ?)",
                           {CDatabaseParam(region), CDatabaseParam(RegionFixture::NewId()),
                            CDatabaseParam(humanTestId), CDatabaseParam(condition)});
        // The correction carries only the finished condition 100 and no surname change.
        ok = ok && Exec(
                       "INSERT INTO dbo.ac_Corrections (REGION, CorrectionID, ParticipantFK, "
                       "CorrectionCondition) VALUES (?, ?, ?, 100)",
                       {CDatabaseParam(region), CDatabaseParam(RegionFixture::NewId()),
                        CDatabaseParam(participantId)});
        // As in RegionFixture::Build, any failure has skipped every later statement.
        return ok;
    }

    // The apostrophe makes any SQL built from the surname by hand fail or misbehave, which tests
    // of quoting rely on.
    const CString surname = "О'Коннор";
    CString participantId;
    CString humanTestId;
    /// A graduate category of this process (its code is the region's).
    long categoryCode = 0;

private:
    // Binds every statement to this fixture's connection.
    bool Exec(const CString& sql, const std::vector<CDatabaseParam>& params) {
        return DbTest::Exec(m_db, sql, params);
    }
    // Both deletes use withAreas, because categoryCode is set to the same value in Build.
    void RemoveRows() {
        DbTest::Exec(m_db, "DELETE FROM dbo.res_TovoData WHERE REGION = ?",
                     {CDatabaseParam(m_region.withAreas)});
        DbTest::Exec(m_db, "DELETE FROM dbo.rbdc_GraduateCategories WHERE CategoryCode = ?",
                     {CDatabaseParam(m_region.withAreas)});
    }

    // Read for its codes, ids and exam values; never written.
    RegionFixture& m_region;
    CDatabase& m_db;
};

}  // namespace AppealTest
