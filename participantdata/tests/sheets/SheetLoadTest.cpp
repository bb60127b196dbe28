// A complect with its sheets, expert marks and final marks written by the fixture and read back
// by the chained loads, then initialised against the demo scheme and the register; the experts
// of an exam with their protocols; a sheet row merged in and then over.
#include <gtest/gtest.h>

#include <memory>

#include "AppealFixture.h"
#include "CComplectArray.h"
#include "CExpertProtocol.h"
#include "CSubject.h"
#include "CTestType.h"
#include "DbTestServer.h"
#include "RbdRegionArray.h"
#include "SheetFixture.h"
#include "SheetMerge.h"
#include "SheetRow.h"

namespace SheetLoadTest {
namespace {

class SheetLoad : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        sheets = std::make_unique<AppealTest::SheetFixture>(*region, db);
        ASSERT_TRUE(sheets->Build());
    }
    // Destroys the fixtures in the reverse order of their construction, so the sheet fixture,
    // which was built from the region fixture, goes first.
    void TearDown() override {
        sheets.reset();
        region.reset();
    }

    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::SheetFixture> sheets;
};

// Checks that a marks row has exactly MarkAmount slots and compares every slot. Slots past the end
// of expected must be the empty string. For example, {"3", "1", "0"} requires marks 1 to 3 to be
// those texts and every later slot up to MarkAmount to be empty. The failure message numbers the
// marks from 1.
void ExpectMarks(const CFinalMarksRow_E& row, const std::vector<CString>& expected) {
    ASSERT_EQ(row.Size(), static_cast<unsigned long>(CFinalMarksRow_E::MarkAmount));
    for (long i = 0; i < CFinalMarksRow_E::MarkAmount; ++i) {
        const CString want = static_cast<size_t>(i) < expected.size() ? expected[i] : CString();
        EXPECT_EQ(*row.Get(static_cast<unsigned long>(i)), want) << "mark " << i + 1;
    }
}

// Loads the complects of the fixture's human test in the region with areas. It then checks every
// column the fixture wrote, the child sheets linked by their foreign keys, and the marks under
// sheet C. Finally it checks which pointers InitComplectArray fills in against the demo scheme and
// the register.
TEST_F(SheetLoad, ComplectComesBackWithItsSheetsMarksAndPointers) {
    CComplectArray complects;
    CString error;
    ASSERT_EQ(complects.LoadComplectArray(region->withAreas, CGuid(sheets->humanTest), db, &error),
              1)
        << error.GetString();
    ASSERT_EQ(complects.Size(), 1u) << "the deleted complect stays out";
    const _smart_ptr_t<CComplect> complect = complects.Get(0UL);
    EXPECT_EQ(complect->GetComplectID().AsText(), sheets->complectId);
    EXPECT_EQ(complect->GetREGIONCODE(), region->withAreas);
    EXPECT_EQ(complect->GetBarcode_R(), sheets->registration.barcode);
    EXPECT_EQ(complect->GetBarcode_AB(), sheets->shortAnswer.barcode);
    EXPECT_EQ(complect->GetBarcode_C(), sheets->sheetC.barcode);
    EXPECT_EQ(complect->GetBarcode_D(), sheets->sheetD.barcode);
    EXPECT_EQ(complect->GetSheetFK_C().AsText(), sheets->sheetC.id);
    EXPECT_EQ(complect->GetStuffCode(), "S-7");
    EXPECT_EQ(complect->GetZoneCode(), 3);
    EXPECT_EQ(complect->GetIsTom(), 1);
    EXPECT_EQ(complect->GetComplectType(), 2);
    EXPECT_TRUE(complect->GetExchangedID().IsNull()) << "NULL reads as the empty GUID";
    EXPECT_FALSE(complect->GetSheet_RO());

    const _smart_ptr_t<CSheet_R> registration = complect->GetSheet_R();
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->GetSheetID().AsText(), sheets->registration.id);
    EXPECT_EQ(registration->GetParticipantID().AsText(), region->participants[0].id);
    EXPECT_EQ(registration->GetSurname(), "Иванов");
    EXPECT_EQ(registration->GetSecondName(), "Отчество");
    EXPECT_EQ(registration->GetDocumentNumber(), "123456");
    EXPECT_EQ(registration->GetSchoolCode(), 101);
    EXPECT_EQ(registration->GetParticipantSexCode(), 1);
    EXPECT_EQ(registration->GetHasSignature(), 1);
    EXPECT_EQ(registration->GetImageNumber(), 1);
    // Reserve indices count from 0, while the fixture's texts are numbered from 1: index 0 holds
    // the first reserve with the registration barcode appended, and index 9 holds the tenth.
    EXPECT_EQ(registration->GetReserve(0), "р1 " + sheets->registration.barcode);
    EXPECT_EQ(registration->GetReserve(9), "р10");

    const _smart_ptr_t<CSheet_AB> shortAnswer = complect->GetSheet_AB();
    ASSERT_TRUE(shortAnswer);
    EXPECT_EQ(shortAnswer->GetBarcode(), sheets->shortAnswer.barcode);
    EXPECT_EQ(shortAnswer->GetPackageFK().AsText(), region->packageId);
    EXPECT_EQ(shortAnswer->GetFileName(), "0102060001.b2p");
    EXPECT_EQ(shortAnswer->GetConditionCode(), 6);
    EXPECT_EQ(shortAnswer->GetProjectBatchID(), 42);
    EXPECT_EQ(shortAnswer->GetExamDate(), region->examDate);
    EXPECT_EQ(shortAnswer->GetAuditoriumCode(), "0101");

    const _smart_ptr_t<CSheet_E> sheetC = complect->GetSheet_C();
    const _smart_ptr_t<CSheet_E> sheetD = complect->GetSheet_D();
    ASSERT_TRUE(sheetC && sheetD);
    EXPECT_EQ(sheetC->GetSheetType(), 'C');
    EXPECT_EQ(sheetD->GetSheetType(), 'D');
    EXPECT_EQ(sheetC->GetSheetCode(), 3);
    EXPECT_EQ(sheetC->GetResponsibleCode(), "R-01");
    EXPECT_EQ(sheetC->GetImagePaths(), "c1.tif;c2.tif");
    EXPECT_EQ(sheetC->GetProtocolCodes(), "P1;P3");
    EXPECT_EQ(sheetD->GetIsEmpty(), 1);

    // First checks by protocol and row, then the third check.
    const _smart_ptr_t<CMarksData_E> marks = sheetC->GetMarks();
    ASSERT_TRUE(marks);
    // The marks keep a reference back to the sheet they were loaded under, compared by address.
    EXPECT_EQ(&marks->GetSheet(), sheetC.get());
    ASSERT_EQ(marks->Size(), 3u);
    // The fixture's marks come back in reverse order here. The loaded order puts the first checks,
    // sorted by protocol and row, ahead of the third check.
    const AppealTest::SheetFixture::MarksRow* expected[] = {&sheets->marks[2], &sheets->marks[1],
                                                            &sheets->marks[0]};
    for (unsigned long i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const _smart_ptr_t<CMarksRow_E> row = marks->Get(i);
        EXPECT_EQ(row->GetProtocolCode(), expected[i]->protocol);
        // The protocol file name is the protocol code with ".tif" appended.
        EXPECT_EQ(row->GetProtocolFile(), expected[i]->protocol + ".tif");
        EXPECT_EQ(row->GetRowNumber(), expected[i]->row);
        EXPECT_EQ(row->GetThirdCheck(), expected[i]->third);
        EXPECT_EQ(row->GetSheetCode(), 3);
        ExpectMarks(*row, expected[i]->marks);
    }
    ASSERT_TRUE(sheetC->GetFinalMarks());
    // Only three final marks were written, so ExpectMarks also requires the remaining slots to be
    // empty.
    ExpectMarks(*sheetC->GetFinalMarks(), {"3", "1", "0"});
    ASSERT_TRUE(sheetD->GetMarks());
    EXPECT_EQ(sheetD->GetMarks()->Size(), 0u);
    // Sheet D has empty marks and final marks containers rather than null ones.
    EXPECT_EQ(sheetD->GetFinalMarks()->Size(), 0u) << "a sheet without final marks has none";

    // Before the initialisation no pointer is set.
    EXPECT_EQ(complect->GetREGION(), nullptr);
    EXPECT_EQ(sheetC->GetSubject(), nullptr);

    // Loads the register for just this region. The LEFT JOINs keep the region row even when it has
    // no areas or schools, and the ORDER BY fixes the order of areas and schools.
    RBD::CRegionArray regions;
    ASSERT_EQ(regions.LoadDB("SELECT r.*, a.*, s.* FROM rbdc_Regions AS r LEFT JOIN rbd_Areas AS a "
                             "ON a.REGION = r.REGION LEFT JOIN rbd_Schools AS s ON s.AreaFK = "
                             "a.AreaID WHERE r.REGION = ? ORDER BY a.AreaCode, s.SchoolCode",
                             {CDatabaseParam(region->withAreas)}, db, &error),
              1)
        << error.GetString();
    CString schemeError;
    const _smart_ptr_t<SCHEME::CScheme> scheme = QorTest::Demo::MakeScheme(&schemeError);
    ASSERT_TRUE(scheme) << schemeError.GetString();
    // Initialisation resolves the complect's codes into pointers taken from the scheme and the
    // register that are passed in here.
    ASSERT_EQ(complects.InitComplectArray(*scheme, regions, &error), 1) << error.GetString();

    // The complect must point at the very CRegion object held by the loaded register, so addresses
    // are compared rather than codes.
    const RBD::CRegion* registerRegion = regions.GetByCode(region->withAreas).get();
    ASSERT_NE(registerRegion, nullptr);
    EXPECT_EQ(complect->GetREGION(), registerRegion);
    ASSERT_NE(complect->GetTestType(), nullptr);
    EXPECT_EQ(complect->GetTestType()->GetTestTypeCode(), region->testTypeCode);
    ASSERT_NE(complect->GetSubject(), nullptr);
    EXPECT_EQ(complect->GetSubject()->GetSubjectCode(), region->subjectCode);
    ASSERT_NE(complect->GetDepartment(), nullptr);
    // The process's region is not one of the scheme's: that pointer stays null.
    EXPECT_EQ(complect->GetRegion(), nullptr);
    // Each of the four sheets must share the complect's resolved pointers. No package list was
    // passed to the initialisation, so each package pointer stays null.
    for (const CBaseSheet* sheet : {static_cast<const CBaseSheet*>(registration.get()),
                                    static_cast<const CBaseSheet*>(shortAnswer.get()),
                                    static_cast<const CBaseSheet*>(sheetC.get()),
                                    static_cast<const CBaseSheet*>(sheetD.get())}) {
        EXPECT_EQ(sheet->GetREGION(), registerRegion);
        EXPECT_EQ(sheet->GetTestType(), complect->GetTestType());
        EXPECT_EQ(sheet->GetSubject(), complect->GetSubject());
        EXPECT_EQ(sheet->GetDepartment(), complect->GetDepartment());
        EXPECT_EQ(sheet->GetPackage(), nullptr) << "no package list yet";
    }
}

// Loads the experts of the fixture's exam together with their protocols. It checks the expert's
// columns, the per-expert protocol map and the alternatives recorded per sheet barcode.
TEST_F(SheetLoad, ExpertsOfAnExamComeWithTheirProtocolsAndAlternatives) {
    CExpertProtocol experts;
    CString error;
    ASSERT_EQ(experts.LoadExpertProtocol(region->withAreas, region->examId, db, &error), 1)
        << error.GetString();
    ASSERT_EQ(experts.GetExperts()->Size(), 1u);
    const _smart_ptr_t<CExpert> expert = experts.GetExperts()->Get(0UL);
    EXPECT_EQ(expert->GetExpertCode(), sheets->expertCode);
    EXPECT_EQ(expert->GetExpertID().AsText(), sheets->expertId);
    EXPECT_EQ(expert->GetSurname(), "Сидоров");
    EXPECT_EQ(expert->GetName(), "Пётр");
    EXPECT_EQ(expert->GetPost(), "Учитель");
    EXPECT_EQ(expert->GetEmployment(), "Школа №5");
    EXPECT_EQ(expert->GetSeniority(), 12);
    EXPECT_EQ(expert->GetExamID(), region->examId);
    EXPECT_EQ(expert->GetSubjectCode(), region->subjectCode);
    EXPECT_EQ(expert->GetExpertIdentity(), "EXP-501");

    ASSERT_EQ(experts.GetProtocols()->Size(), 2u);
    ASSERT_EQ(expert->GetProtocols().size(), 2u);
    // The expert's protocols form a map keyed by number, and the fixture fills keys 1 and 3.
    const _smart_ptr_t<CProtocol> first = expert->GetProtocols().at(1);
    const _smart_ptr_t<CProtocol> third = expert->GetProtocols().at(3);
    EXPECT_EQ(first.get(), experts.GetProtocols()->Get(0UL).get()) << "shared with the list";
    EXPECT_EQ(first->GetProtocolCode(), "P1");
    EXPECT_EQ(third->GetProtocolCode(), "P3");
    // Expects 2 × 3600 + 1800 = 9000 seconds between begin and end.
    EXPECT_EQ(first->GetEndTime().GetTime() - first->GetBeginTime().GetTime(), 2 * 3600 + 1800);
    ASSERT_EQ(first->GetAlts().size(), 1u);
    // Alternatives are keyed by sheet barcode. The first protocol records alternative 0 for sheet
    // C, and the third records alternative 2 with value 1.
    EXPECT_EQ(first->GetAlts().at(sheets->sheetC.barcode).alt, 0);
    EXPECT_EQ(third->GetAlts().at(sheets->sheetC.barcode).alt, 2);
    EXPECT_EQ(third->GetAlts().at(sheets->sheetC.barcode).value, 1);
}

// A detailed-answer sheet row as a station writes it back.
class DetailedRow : public CSheet {
public:
    // Fills the columns the merge writes for the detailed-answer table. Columns such as the
    // package stay unset, which the merge test reads back as NULL.
    DetailedRow(long region, const CString& id) : CSheet("dbo.sht_Sheets_C") {
        m_RegionCode = region;
        m_SheetID = id;
        m_Barcode = "6000000000010";
        m_DepartmentCode = "7701";
        m_ImageNumber = 7;
        m_ExamDate = "2026.06.01";
    }
    // Reported as 3, which the merge test reads back from the SheetType column.
    long GetSheetType() const override { return 3; }
    CString GetSheetValuesText() const override { return m_values; }
    // Changes the barcode, the image number and the values, so the second merge can only pass if
    // it updates the existing row.
    void Change() {
        m_Barcode = "6000000000027";
        m_ImageNumber = 8;
        m_values = "изменено";
    }

private:
    CString m_values = "значения";
};

// Merges the same SheetID twice. The first call must insert and the second must update that row in
// place, reusing the statement text built on the first call.
TEST_F(SheetLoad, SheetMergeInsertsThenUpdatesThroughTheSameStatement) {
    const CString id = AppealTest::RegionFixture::NewId();
    DetailedRow row(region->withAreas, id);
    CString error;
    ASSERT_EQ(row.Merge(db, &error), 1) << error.GetString();
    // Captured after the first Merge; the second call must produce the identical text.
    const CString statement = row.GetMergeSQL();
    EXPECT_FALSE(statement.IsEmpty());
    row.Change();
    ASSERT_EQ(row.Merge(db, &error), 1) << error.GetString();
    EXPECT_EQ(row.GetMergeSQL(), statement);

    CRecordset rs(&db);
    rs.SetParameters({CDatabaseParam(id)});
    // Column order matters: indices 0 to 3 are compared with expected, index 4 (REGION) is not
    // checked, and index 5 is PackageFK.
    rs.Open(CRecordset::forwardOnly,
            "SELECT Barcode, ImageNumber, SheetValues, SheetType, REGION, PackageFK "
            "FROM dbo.sht_Sheets_C WHERE SheetID = ?",
            CRecordset::readOnly);
    ASSERT_FALSE(rs.IsEOF());
    CString text;
    // These are the values after Change. ImageNumber and SheetType are read back as text.
    const char* const expected[] = {"6000000000027", "8", "изменено", "3"};
    for (short i = 0; i < 4; ++i) {
        rs.GetFieldValue(i, text);
        EXPECT_EQ(text, expected[i]) << "column " << i;
    }
    // A NULL PackageFK reads as an empty CString through GetFieldValue.
    rs.GetFieldValue(short(5), text);
    EXPECT_EQ(text, "") << "no package: NULL";
    // A second row would mean the second merge inserted instead of updating.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF()) << "one row, updated in place";
}

// Pins the SQL Server statement character for character, with CRLF line ends. The 19 placeholders
// match the 19 source columns in order. The update sets every column except SheetID, which is the
// match key.
TEST(SheetMergeText, SqlServerKeepsItsMergeAsWritten) {
    EXPECT_EQ(QorUseLoad::SheetMergeSQL(CDbDialect(CDbDialect::SqlServer), "dbo.sht_Sheets_C"),
              "MERGE INTO dbo.sht_Sheets_C AS tgt\r\n"
              "USING (VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))\r\n"
              "   AS src (SheetID, REGION, PackageFK, SheetType, Barcode, ImageNumber, FileName, "
              "SheetValues, CRC, DepartmentCode, TestTypeCode, SubjectCode, ExamDate, "
              "StationCode, AuditoriumCode, VariantCode, HasSignature, ConditionCode, "
              "ProjectBatchID)\r\n"
              "   ON tgt.SheetID = src.SheetID\r\n"
              " WHEN MATCHED\r\n"
              " THEN UPDATE SET REGION = src.REGION,\r\n"
              "      PackageFK = src.PackageFK,\r\n"
              "      SheetType = src.SheetType,\r\n"
              "      Barcode = src.Barcode,\r\n"
              "      ImageNumber = src.ImageNumber,\r\n"
              "      FileName = src.FileName,\r\n"
              "      SheetValues = src.SheetValues,\r\n"
              "      CRC = src.CRC,\r\n"
              "      DepartmentCode = src.DepartmentCode,\r\n"
              "      TestTypeCode = src.TestTypeCode,\r\n"
              "      SubjectCode = src.SubjectCode,\r\n"
              "      ExamDate = src.ExamDate,\r\n"
              "      StationCode = src.StationCode,\r\n"
              "      AuditoriumCode = src.AuditoriumCode,\r\n"
              "      VariantCode = src.VariantCode,\r\n"
              "      HasSignature = src.HasSignature,\r\n"
              "      ConditionCode = src.ConditionCode,\r\n"
              "      ProjectBatchID = src.ProjectBatchID\r\n"
              " WHEN NOT MATCHED BY TARGET\r\n"
              " THEN INSERT (SheetID, REGION, PackageFK, SheetType, Barcode, ImageNumber, "
              "FileName, SheetValues, CRC, DepartmentCode, TestTypeCode, SubjectCode, ExamDate, "
              "StationCode, AuditoriumCode, VariantCode, HasSignature, ConditionCode, "
              "ProjectBatchID)\r\n"
              " VALUES (src.SheetID, src.REGION, src.PackageFK, src.SheetType, src.Barcode, "
              "src.ImageNumber, src.FileName, src.SheetValues, src.CRC, src.DepartmentCode, "
              "src.TestTypeCode, src.SubjectCode, src.ExamDate, src.StationCode, "
              "src.AuditoriumCode, src.VariantCode, src.HasSignature, src.ConditionCode, "
              "src.ProjectBatchID);");
    // Elsewhere the portable form of the same row, the identifiers cast for the uuid columns.
    const CString portable =
        QorUseLoad::SheetMergeSQL(CDbDialect(CDbDialect::PostgreSQL), "dbo.sht_Sheets_C");
    // The PostgreSQL form uses no MERGE. Its first and third placeholders, for SheetID and
    // PackageFK, are cast to uuid.
    EXPECT_EQ(portable.Find("MERGE"), -1);
    EXPECT_NE(portable.Find("VALUES (CAST(? AS uuid), ?, CAST(? AS uuid), ?"), -1);
}

// Builds answers for both parts on the loaded short-answer sheet and saves them twice. It then
// reloads through a fresh complect array and checks each answer's value and replacement in order
// within its part.
TEST_F(SheetLoad, ShortAnswersAreStoredAndComeBackWithTheComplect) {
    CComplectArray complects;
    CString error;
    ASSERT_EQ(complects.LoadComplectArray(region->withAreas, CGuid(sheets->humanTest), db, &error),
              1)
        << error.GetString();
    const _smart_ptr_t<CSheet_AB> sheet = complects.Get(0UL)->GetSheet_AB();
    ASSERT_TRUE(sheet && sheet->GetAnswers());
    // Before anything is saved the answers container exists but holds nothing.
    EXPECT_EQ(sheet->GetAnswers()->GetAmount(), 0u) << "none stored yet";

    // clang-format off
    const struct { bool partA; const char* value; const char* replace; } rows[] = {
        {true,  "12",       ""},
        {true,  "О'Нил",    "ОНИЛ"},
        {false, "-3,5",     ""},
    };
    // clang-format on
    _smart_ptr_t<CAnswersData_AB> answers(new CAnswersData_AB(*sheet));
    // Both parts must be set before the loop, because the loop adds through GetAnswersA and
    // GetAnswersB.
    answers->SetAnswersA(_smart_ptr_t<CAnswerArray_AB>(new CAnswerArray_AB));
    answers->SetAnswersB(_smart_ptr_t<CAnswerArray_AB>(new CAnswerArray_AB));
    for (const auto& r : rows) {
        _smart_ptr_t<CAnswer_AB> answer(new CAnswer_AB);
        answer->SetData(r.value, r.replace);
        (r.partA ? answers->GetAnswersA() : answers->GetAnswersB())->Add(answer);
    }
    sheet->SetAnswers(answers);
    // The second save must succeed and replace the first: the reload below expects 2 and 1
    // answers, not 4 and 2.
    ASSERT_EQ(sheet->SaveAnswers(db, &error), 1) << error.GetString();
    ASSERT_EQ(sheet->SaveAnswers(db, &error), 1) << "stored again in place of the first";

    // A new array reads back from the database instead of reusing the objects saved above.
    CComplectArray again;
    ASSERT_EQ(again.LoadComplectArray(region->withAreas, CGuid(sheets->humanTest), db, &error), 1)
        << error.GetString();
    const _smart_ptr_t<CAnswersData_AB> loaded = again.Get(0UL)->GetSheet_AB()->GetAnswers();
    ASSERT_EQ(loaded->GetAnswersA()->Size(), 2u);
    ASSERT_EQ(loaded->GetAnswersB()->Size(), 1u);
    EXPECT_EQ(&loaded->GetSheet(), again.Get(0UL)->GetSheet_AB().get());
    // Separate counters walk each part in insertion order, so rows 1 and 2 map to A[0] and A[1],
    // and row 3 maps to B[0].
    unsigned long a = 0, b = 0;
    for (const auto& r : rows) {
        const _smart_ptr_t<CAnswer_AB> got =
            r.partA ? loaded->GetAnswersA()->Get(a++) : loaded->GetAnswersB()->Get(b++);
        EXPECT_EQ(got->GetAnswerValue(), r.value);
        EXPECT_EQ(got->GetReplaceValue(), r.replace);
    }
}

}  // namespace
}  // namespace SheetLoadTest
