/*
 * Adds a scanned complect, expert marks and check protocols for participants[0]'s human test in
 * the fixture region, for tests of sheet, complect and protocol loads. Build writes four sheets
 * into the region's package, fills in the registration, C and D sheets with their details, and
 * writes the expert mark rows of sheet C with one statement built per row. It then adds sheet C's
 * final marks, a live and a deleted complect over the same four sheets, and an expert with two
 * protocols that list sheet C's barcode. It reads the region's package, exam values and first
 * participant, so RegionFixture::Build must have succeeded and the region must outlive this
 * object. Sheets are removed with the region; RemoveRows deletes complects, protocols and experts.
 */
#pragma once

// A scanned complect on the test server, beside the region of AppealFixture.h: the first
// participant's human test gets a complect with its registration, short-answer and two
// detailed-answer sheets, expert mark rows of sheet C (one from a third check) and its final
// marks, and a deleted complect that no load may return; an expert of the fixture's exam has two
// check protocols covering sheet C. Rows are keyed by the region of the test process.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "AppealFixture.h"

namespace AppealTest {

class SheetFixture {
public:
    // type is written to both SheetType and ImageNumber. barcode also appears in the complect's
    // Barcode columns and in the protocol sheet rows.
    struct Sheet {
        CString id;
        long type;
        CString barcode;
    };
    // protocol is the protocol code, also used for ProtocolFile with ".tif" added. third goes to
    // ThirdCheck, and the marks fill Mark01, Mark02 and so on in order.
    struct MarksRow {
        CString protocol;
        long row;
        int third;
        std::vector<CString> marks;
    };

    // Both are references, so the region and the connection must outlive this fixture.
    SheetFixture(RegionFixture& region, CDatabase& db) : m_region(region), m_db(db) {}
    ~SheetFixture() { RemoveRows(); }
    SheetFixture(const SheetFixture&) = delete;
    SheetFixture& operator=(const SheetFixture&) = delete;

    /// Writes the rows; the region must be built. False (with test failures) when a statement
    /// failed.
    bool Build() {
        // Clears leftovers keyed by the region code before reusing it.
        RemoveRows();
        // Taken from the region's first participant, so the region must be built before this line
        // runs.
        humanTest = m_region.participants[0].humanTest;
        complectId = RegionFixture::NewId();
        // Types are 1 for registration, 2 for short answers, and 3 for both detailed-answer
        // sheets. Sheets C and D are told apart only by the SheetCode of 3 and 4 set further down.
        registration = {RegionFixture::NewId(), 1, "1000000000019"};
        shortAnswer = {RegionFixture::NewId(), 2, "3000000000013"};
        sheetC = {RegionFixture::NewId(), 3, "4000000000012"};
        sheetD = {RegionFixture::NewId(), 3, "5000000000011"};
        bool ok = true;
        // Pointers avoid copying the sheets. Once one insert fails, the rest are skipped.
        for (const Sheet* sheet : {&registration, &shortAnswer, &sheetC, &sheetD})
            ok = ok && InsertSheet(*sheet);
        // Only the registration sheet carries the participant's personal data, matching
        // participants[0] of the region.
        ok = ok &&
             Exec(
                 "UPDATE dbo.sht_Sheets_C SET ParticipantFK = ?, SchoolCode = 101, "
                 "Surname = 'Иванов', Name = 'Имя', SecondName = 'Отчество', "
                 "DocumentSeries = '4500', DocumentNumber = '123456', "
                 "DocumentHash = 'AB12', ParticipantSexCode = 1, HasSignature = 1 "
                 "WHERE SheetID = ?",
                 {CDatabaseParam(m_region.participants[0].id), CDatabaseParam(registration.id)});
        // Sheet C gets two image paths and the codes of both protocols, which BuildExperts later
        // creates under these codes.
        ok = ok && Exec(
                       "UPDATE dbo.sht_Sheets_C SET SheetCode = 3, ResponsibleCode = 'R-01', "
                       "ImagePaths = 'c1.tif;c2.tif', ProtocolCodes = 'P1;P3' WHERE SheetID = ?",
                       {CDatabaseParam(sheetC.id)});
        // Sheet D is flagged empty.
        ok = ok && Exec("UPDATE dbo.sht_Sheets_C SET SheetCode = 4, IsEmpty = 1 WHERE SheetID = ?",
                        {CDatabaseParam(sheetD.id)});
        // Each row gets its own statement, with as many Mark columns as it has marks. For example,
        // {"P1", 4, 0, {"2","1","0"}} ends in "RowNumber, Mark01, Mark02, Mark03) VALUES (?, ?, 3,
        // ?, ?, 'CRC', ?, ?, ?, ?, ?)".
        for (const MarksRow& row : marks) {
            CString sql =
                "INSERT INTO dbo.sht_ExpertMarks (REGION, SheetFK, SheetCode, "
                "ProtocolFile, ProtocolCode, ProtocolCrc, ThirdCheck, RowNumber";
            // This holds six placeholders for the six parameters below, while SheetCode 3 and
            // ProtocolCrc are written as literals.
            CString values = "VALUES (?, ?, 3, ?, ?, 'CRC', ?, ?";
            std::vector<CDatabaseParam> params{CDatabaseParam(m_region.withAreas),
                                               CDatabaseParam(sheetC.id),
                                               CDatabaseParam(row.protocol + ".tif"),
                                               CDatabaseParam(row.protocol),
                                               CDatabaseParam(row.third),
                                               CDatabaseParam(row.row)};
            for (size_t i = 0; i < row.marks.size(); ++i) {
                // "%02d" gives Mark01 to Mark09 and then Mark10, with no padding beyond two
                // digits.
                sql.AppendFormat(", Mark%02d", static_cast<int>(i + 1));
                values += ", ?";
                params.emplace_back(row.marks[i]);
            }
            // The two closing parentheses are added here, after the column list and value list
            // have grown to the same length.
            ok = ok && Exec(sql + ") " + values + ")", params);
        }
        // Final marks exist only for sheet C.
        ok = ok && Exec(
                       "INSERT INTO dbo.sht_FinalMarks (REGION, SheetFK, Mark01, Mark02, Mark03) "
                       "VALUES (?, ?, '3', '1', '0')",
                       {CDatabaseParam(m_region.withAreas), CDatabaseParam(sheetC.id)});
        // Both complects reference the same four sheets and human test. The second has DeleteType
        // 1 and its id is not kept, so it is reachable only by its flag.
        ok = ok && InsertComplect(complectId, 0) && InsertComplect(RegionFixture::NewId(), 1);
        // Experts come last because their protocol sheets reference sheetC.barcode.
        return ok && BuildExperts();
    }

    CString humanTest;
    CString complectId;
    Sheet registration, shortAnswer, sheetC, sheetD;
    // Stored out of order: a load sorts first checks before third checks, then by protocol and
    // row.
    const std::vector<MarksRow> marks = {
        {"P3", 1, 1, {"3", "2"}},
        {"P1", 4, 0, {"2", "1", "0"}},
        {"P1", 2, 0, {"1", "X", "0"}},
    };
    CString expertId;
    // Written to both rbd_Experts and the protocols' ExpertCode, which is how protocols link to
    // the expert.
    const long expertCode = 501;
    // Filled by BuildExperts, so empty until Build reaches that step.
    CString protocolP1, protocolP3;

private:
    bool Exec(const CString& sql, const std::vector<CDatabaseParam>& params) {
        return DbTest::Exec(m_db, sql, params);
    }

    // Sheets, expert marks and final marks are not deleted here; sheets go with the region's
    // teardown.
    void RemoveRows() {
        for (const char* sql : {"DELETE FROM dbo.sht_Complects WHERE REGION = ?",
                                "DELETE FROM dbo.sht_Protocols WHERE REGION = ?",
                                "DELETE FROM dbo.rbd_Experts WHERE REGION = ?"})
            DbTest::Exec(m_db, sql, {CDatabaseParam(m_region.withAreas)});
    }

    // Every sheet is placed in the region's package and copies the region's exam values. Reserve01
    // is derived from the barcode, e.g. "р1 4000000000012" for sheet C.
    bool InsertSheet(const Sheet& sheet) {
        return Exec(
            "INSERT INTO dbo.sht_Sheets_C (SheetID, REGION, PackageFK, HumanTestFK, SheetType, "
            "Barcode, ImageNumber, FileName, CRC, DepartmentCode, TestTypeCode, SubjectCode, "
            "ExamDate, StationCode, AuditoriumCode, VariantCode, ConditionCode, ProjectBatchID, "
            "Info, Reserve01, Reserve10) VALUES (?, ?, ?, ?, ?, ?, ?, '0102060001.b2p', "
            "'A94A8FE5', '7701', ?, ?, ?, 12, '0101', 101, 6, 42, 'сведения', ?, 'р10')",
            {CDatabaseParam(sheet.id), CDatabaseParam(m_region.withAreas),
             CDatabaseParam(m_region.packageId), CDatabaseParam(humanTest),
             CDatabaseParam(sheet.type), CDatabaseParam(sheet.barcode), CDatabaseParam(sheet.type),
             CDatabaseParam(m_region.testTypeCode), CDatabaseParam(m_region.subjectCode),
             CDatabaseParam(m_region.examDate), CDatabaseParam("р1 " + sheet.barcode)});
    }

    // The four barcodes and sheet ids go into their AB, C, R and D slots. RegionCode is the region
    // code, and the caller's deleteType is the only value that differs between complects.
    bool InsertComplect(const CString& id, long deleteType) {
        return Exec(
            "INSERT INTO dbo.sht_Complects (REGION, ComplectID, HumanTestFK, Barcode_AB, "
            "Barcode_C, Barcode_R, Barcode_D, SheetFK_AB, SheetFK_C, SheetFK_R, SheetFK_D, "
            "RegionCode, DepartmentCode, TestTypeCode, SubjectCode, ExamDate, ZoneCode, "
            "StuffCode, VariantCode, IsTom, ComplectType, DeleteType) VALUES (?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, '7701', ?, ?, ?, 3, 'S-7', 101, 1, 2, ?)",
            {CDatabaseParam(m_region.withAreas), CDatabaseParam(id), CDatabaseParam(humanTest),
             CDatabaseParam(shortAnswer.barcode), CDatabaseParam(sheetC.barcode),
             CDatabaseParam(registration.barcode), CDatabaseParam(sheetD.barcode),
             CDatabaseParam(shortAnswer.id), CDatabaseParam(sheetC.id),
             CDatabaseParam(registration.id), CDatabaseParam(sheetD.id),
             CDatabaseParam(m_region.withAreas), CDatabaseParam(m_region.testTypeCode),
             CDatabaseParam(m_region.subjectCode), CDatabaseParam(m_region.examDate),
             CDatabaseParam(deleteType)});
    }

    bool BuildExperts() {
        // The expert and protocol ids are generated fresh, and the protocol ids are kept so tests
        // can find each protocol.
        expertId = RegionFixture::NewId();
        protocolP1 = RegionFixture::NewId();
        protocolP3 = RegionFixture::NewId();
        const long region = m_region.withAreas;
        bool ok = Exec(
            "INSERT INTO dbo.rbd_Experts (ExpertID, REGION, Surname, Name, SecondName, "
            "ExpertCode, EducationCode, Post, Employment, Seniority, ExpertIdentity) VALUES (?, "
            "?, 'Сидоров', 'Пётр', 'Ильич', ?, 2, 'Учитель', 'Школа №5', 12, 'EXP-501')",
            {CDatabaseParam(expertId), CDatabaseParam(region), CDatabaseParam(expertCode)});
        // The position ties the expert to the region's exam by exam id, test type, subject and
        // date.
        ok = ok && Exec(
                       "INSERT INTO dbo.rbd_ExpertPositions (REGION, PositionID, ExpertFK, "
                       "ExamID, TestTypeCode, SubjectCode, ExamDate) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {CDatabaseParam(region), CDatabaseParam(RegionFixture::NewId()),
                        CDatabaseParam(expertId), CDatabaseParam(m_region.examId),
                        CDatabaseParam(m_region.testTypeCode), CDatabaseParam(m_region.subjectCode),
                        CDatabaseParam(m_region.examDate)});
        // P1 gets project protocol number 1 and P3 number 3, matching the codes in sheet C's
        // ProtocolCodes.
        for (const auto& [id, code, number] :
             {std::tuple{protocolP1, "P1", 1L}, std::tuple{protocolP3, "P3", 3L}})
            ok = ok &&
                 Exec(
                     "INSERT INTO dbo.sht_Protocols (REGION, ProtocolID, ProtocolCode, "
                     "ProjectProtocolID, ExpertCode, TestTypeCode, SubjectCode, ExamID, "
                     "ExamDate, BeginTime, EndTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "'2026-06-01 10:00:00', '2026-06-01 12:30:00')",
                     {CDatabaseParam(region), CDatabaseParam(id), CDatabaseParam(code),
                      CDatabaseParam(number), CDatabaseParam(expertCode),
                      CDatabaseParam(m_region.testTypeCode), CDatabaseParam(m_region.subjectCode),
                      CDatabaseParam(m_region.examId), CDatabaseParam(m_region.examDate)});
        // Both protocols cover sheet C through its barcode, not its id, and only P3's entry sets
        // Alt and AltValue.
        return ok &&
               Exec(
                   "INSERT INTO dbo.sht_ProtocolSheets (REGION, ProtocolFK, Barcode) "
                   "VALUES (?, ?, ?)",
                   {CDatabaseParam(region), CDatabaseParam(protocolP1),
                    CDatabaseParam(sheetC.barcode)}) &&
               Exec(
                   "INSERT INTO dbo.sht_ProtocolSheets (REGION, ProtocolFK, Barcode, Alt, "
                   "AltValue) VALUES (?, ?, ?, 2, 1)",
                   {CDatabaseParam(region), CDatabaseParam(protocolP3),
                    CDatabaseParam(sheetC.barcode)});
    }

    // Read for the region code, package, first participant and exam values.
    RegionFixture& m_region;
    CDatabase& m_db;
};

}  // namespace AppealTest
