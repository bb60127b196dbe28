// The participant data recordsets on the fixture region of the test server: each opens on its
// default statement (the check record, which has none, on the test's), narrowed to the fixture's
// rows, and reads a row whose every text column the test filled, so every text member comes back
// filled and in its place; and the progress record.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppealFixture.h"
#include "DbTestServer.h"
#include "ProcessProgress.h"
#include "Recordsets.h"
#include "UtilErrors.h"

namespace RecordsetsTest {
namespace {

/// The text members of a row, for counting the filled ones.
class Texts {
public:
    // Keeps the address of the member rather than a copy, so `Filled` reads what the recordset
    // holds at that moment, and the recordset must outlive this `Texts`. It returns `*this` so
    // calls chain, as in `Texts()(a)(b)(c)`.
    Texts& operator()(const CString& text) {
        m_texts.push_back(&text);
        return *this;
    }
    // Adds each element of an array member separately. In the human-test read, twelve single
    // members plus `m_Reserve` give 22, so `m_Reserve` accounts for ten; that matches
    // `m_Reserve[9]` holding "р10".
    template <size_t N>
    Texts& operator()(const CString (&texts)[N]) {
        for (const CString& text : texts)
            m_texts.push_back(&text);
        return *this;
    }
    // Counts the members the test named, with arrays counted by element. A change in an array
    // member's length therefore shows up here, even when every text is filled.
    size_t Size() const { return m_texts.size(); }
    // Counts the listed texts that are not empty. `Filled() == Size()` means every listed member
    // came back with a value, so a column bound to the wrong member or left unbound fails the
    // test.
    size_t Filled() const {
        size_t filled = 0;
        for (const CString* text : m_texts)
            filled += text->IsEmpty() ? 0 : 1;
        return filled;
    }

private:
    std::vector<const CString*> m_texts;
};

// Builds a fresh region fixture on the test server before each test, so every test reads rows it
// made itself on top of the fixture's rows.
class RecordsetRows : public DbFixture {
protected:
    // When the base fixture skips (no test server) or fails, the fixture is left null and the test
    // body does not run. A failed `Build` is fatal here for the same reason.
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fixture = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(fixture->Build());
    }
    // Drops the fixture built in `SetUp`, so no fixture survives from one test into the next.
    void TearDown() override { fixture.reset(); }

    // Runs one statement on this test's connection with its `?` marks bound from `params` in
    // order. It returns whether it succeeded, so callers wrap it in `ASSERT_TRUE` and stop before
    // reading.
    bool Exec(const char* sql, const std::vector<CDatabaseParam>& params) {
        return DbTest::Exec(db, sql, params);
    }

    /// Opens `rs` on `sql` (its default statement when null) narrowed by `filter`; true when it
    /// stands on a row.
    bool Open(CRecordset& rs, const char* filter, std::vector<CDatabaseParam> params,
              const char* sql = nullptr) {
        // The filter must be set before `Open`, which adds it to the statement as its condition;
        // the `params` then fill the filter's `?` marks in order. An empty filter with no params,
        // as in the check test, leaves the statement unnarrowed.
        rs.m_strFilter = filter;
        rs.SetParameters(std::move(params));
        try {
            // With `sql` null, MFC opens on the recordset's default statement; otherwise the
            // caller's statement is run. A forward-only, read-only cursor is enough, since each
            // test reads only the first row.
            rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
        } catch (CException* e) {
            ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
            return false;
        }
        // False on an empty result. A filter that matches nothing thus fails the test without any
        // exception message.
        return !rs.IsEOF();
    }

    // The code of the fixture's region with areas. Narrowing reads to it keeps them on the
    // fixture's rows.
    CDatabaseParam Region() const { return CDatabaseParam(fixture->withAreas); }

    // Null when the base fixture skipped or failed in `SetUp`.
    std::unique_ptr<AppealTest::RegionFixture> fixture;
};

// Inserts one expert with all six text columns filled. `ExpertCode` is numeric, so it is checked
// on its own, outside `Texts`.
TEST_F(RecordsetRows, ExpertReadsItsSixTexts) {
    const CString id = AppealTest::RegionFixture::NewId();
    ASSERT_TRUE(
        Exec("INSERT INTO dbo.rbd_Experts (ExpertID, REGION, Surname, Name, SecondName, "
             "DocumentSeries, DocumentNumber, ExpertCode) "
             "VALUES (?, ?, 'Сидоров', 'Пётр', 'Ильич', '4501', '654321', 17)",
             {CDatabaseParam(id), Region()}));
    Recordsets::CRSExpert rs(&db);
    ASSERT_TRUE(Open(rs, "REGION = ?", {Region()}));
    const Texts texts = Texts()(rs.m_ExpertID)(rs.m_Surname)(rs.m_Name)(rs.m_SecondName)(
        rs.m_DocumentSeries)(rs.m_DocumentNumber);
    EXPECT_EQ(texts.Size(), 6u);
    EXPECT_EQ(texts.Filled(), 6u);
    // Compared without regard to case, so the identifier passes even if it comes back in another
    // letter case than `NewId` gave.
    EXPECT_EQ(rs.m_ExpertID.CompareNoCase(id), 0);
    EXPECT_EQ(rs.m_SecondName, "Ильич");
    EXPECT_EQ(rs.m_DocumentNumber, "654321");
    EXPECT_EQ(rs.m_ExpertCode, 17);
}

// Fills the batch columns on every checksum row of the region. Both recordsets below then read the
// same rows with nothing left empty.
TEST_F(RecordsetRows, ControlSumsReadTheImageWithItsParentAndBatch) {
    ASSERT_TRUE(
        Exec("UPDATE sheets.CRC SET ProjectName = 'ЕГЭ-2026', BatchName = 'Пачка 7', "
             "BatchID = gen_random_uuid(), BatchPosition = 3 WHERE REGION = ?",
             {Region()}));
    Recordsets::CRSCRC sums(&db);
    // Keeps only rows that have a parent, so `m_ParentID` counts as filled.
    ASSERT_TRUE(Open(sums, "REGION = ? AND ParentID IS NOT NULL", {Region()}));
    const Texts sumTexts = Texts()(sums.m_ImageID)(sums.m_ParentID)(sums.m_Code)(
        sums.m_ProjectName)(sums.m_BatchName)(sums.m_CRC);
    EXPECT_EQ(sumTexts.Size(), 6u);
    EXPECT_EQ(sumTexts.Filled(), 6u);
    // The checksum and document position come from the fixture's row; the update above does not
    // touch them.
    EXPECT_EQ(sums.m_CRC, "62CDB7020FF920E5AA642C3D4066950DD1F01F4D");
    EXPECT_EQ(sums.m_DocPosition, 1);

    // This recordset also reads `BatchID`, hence seven texts against six. The value comes from
    // `gen_random_uuid`, so only that it is filled can be checked.
    Recordsets::CRSImagesControlSum images(&db);
    ASSERT_TRUE(Open(images, "REGION = ? AND ParentID IS NOT NULL", {Region()}));
    const Texts imageTexts = Texts()(images.m_ImageID)(images.m_ParentID)(images.m_Code)(
        images.m_ProjectName)(images.m_BatchID)(images.m_BatchName)(images.m_CRC);
    EXPECT_EQ(imageTexts.Size(), 7u);
    EXPECT_EQ(imageTexts.Filled(), 7u);
    EXPECT_EQ(images.m_BatchName, "Пачка 7");
    EXPECT_EQ(images.m_BatchPosition, 3);
}

TEST_F(RecordsetRows, PackageReadsItsNineTexts) {
    ASSERT_TRUE(
        Exec("UPDATE dbo.sht_Packages SET ProjectName = 'ЕГЭ-2026', "
             "PackageName = '77010240-03-0056-0007--20260601', DepartmentCode = '7701', "
             "ExamDate = '2026.06.01', AuditoriumCode = '0007', "
             "CRC = 'A94A8FE5CCB19BA61C4C0873D391E987982FBBD3', ProgramVersion = '14.2.140.1', "
             "TestTypeCode = 4 WHERE PackageID = ?",
             {CDatabaseParam(fixture->packageId)}));
    Recordsets::CRSPackage rs(&db);
    // The status-bar test counts one package in this region, so the first row here is the package
    // just updated.
    ASSERT_TRUE(Open(rs, "REGION = ?", {Region()}));
    const Texts texts = Texts()(rs.m_PackageID)(rs.m_FileName)(rs.m_ProjectName)(rs.m_PackageName)(
        rs.m_DepartmentCode)(rs.m_ExamDate)(rs.m_AuditoriumCode)(rs.m_CRC)(rs.m_ProgramVersion);
    EXPECT_EQ(texts.Size(), 9u);
    EXPECT_EQ(texts.Filled(), 9u);
    // The file name is not in the update; it comes from the fixture's package row.
    EXPECT_EQ(rs.m_FileName, "0102060001.b2p");
    EXPECT_EQ(rs.m_DepartmentCode, "7701");
    EXPECT_EQ(rs.m_ProgramVersion, "14.2.140.1");
    EXPECT_EQ(rs.m_TestTypeCode, 4);
}

TEST_F(RecordsetRows, PageReadsItsSixTexts) {
    ASSERT_TRUE(
        Exec("UPDATE dbo.sht_Sheets_C SET FileName = '00000001.tif', ImageNumber = 1 "
             "WHERE REGION = ?",
             {Region()}));
    Recordsets::CRSPage rs(&db);
    // The region holds one sheet (see the status-bar test), so this row is the one just updated;
    // its barcode comes from the fixture.
    ASSERT_TRUE(Open(rs, "REGION = ?", {Region()}));
    const Texts texts = Texts()(rs.m_SheetID)(rs.m_PackageFK)(rs.m_HumanTestFK)(rs.m_Barcode)(
        rs.m_FileName)(rs.m_CRC);
    EXPECT_EQ(texts.Size(), 6u);
    EXPECT_EQ(texts.Filled(), 6u);
    EXPECT_EQ(rs.m_Barcode, "2000000000011");
    EXPECT_EQ(rs.m_FileName, "00000001.tif");
    EXPECT_EQ(rs.m_ImageNumber, 1);
}

// Sets every text column of the first participant's test, including all ten reserves, and its
// marks row. The default statement joins the marks, and its test table is aliased `h`, hence the
// filter `h.HumanTestID`.
TEST_F(RecordsetRows, HumanTestReadsItsTwentyTwoTextsWithTheMarks) {
    const auto& first = fixture->participants[0];
    // `HumanTestOld` gets a new identifier only so that it reads back non-empty.
    ASSERT_TRUE(Exec(
        "UPDATE dbo.res_HumanTests SET PackageFK = ?, FileName = '0102060001.b2p', "
        "DepartmentCode = '0102', AuditoriumCode = '0007', HumanTestOld = ?, "
        "Reserve1 = 'р1', Reserve2 = 'р2', Reserve3 = 'р3', Reserve4 = 'р4', "
        "Reserve5 = 'р5', Reserve6 = 'р6', Reserve7 = 'р7', Reserve8 = 'р8', "
        "Reserve9 = 'р9', Reserve10 = 'р10' WHERE HumanTestID = ?",
        {CDatabaseParam(fixture->packageId), CDatabaseParam(AppealTest::RegionFixture::NewId()),
         CDatabaseParam(first.humanTest)}));
    ASSERT_TRUE(
        Exec("UPDATE dbo.res_Marks SET TestResultA = 'A', TestResultB = 'B', "
             "TestResultC = 'C', TestResultD = 'D', Mark5 = 3 WHERE HumanTestID = ?",
             {CDatabaseParam(first.humanTest)}));
    CHumanTestRS rs(&db);
    ASSERT_TRUE(Open(rs, "h.HumanTestID = ?", {CDatabaseParam(first.humanTest)}));
    const Texts texts = Texts()(rs.m_HumanTestID)(rs.m_ParticipantFK)(rs.m_PackageFK)(
        rs.m_FileName)(rs.m_DepartmentCode)(rs.m_ExamDate)(rs.m_AuditoriumCode)(rs.m_HumanTestOld)(
        rs.m_Reserve)(rs.m_TestResultA)(rs.m_TestResultB)(rs.m_TestResultC)(rs.m_TestResultD);
    EXPECT_EQ(texts.Size(), 22u);
    EXPECT_EQ(texts.Filled(), 22u);
    EXPECT_EQ(rs.m_Reserve[9], "р10");
    EXPECT_EQ(rs.m_TestResultD, "D");
    // The subject, condition, primary mark and hundred-point mark are the fixture's values. Only
    // `Mark5` comes from the update above.
    EXPECT_EQ(rs.m_SubjectCode, fixture->subjectCode);
    EXPECT_EQ(rs.m_ProcessCondition, 6);
    EXPECT_EQ(rs.m_PrimaryMark, 20);
    EXPECT_EQ(rs.m_Mark100, 40);
    EXPECT_EQ(rs.m_Mark5, 3);
}

// `Tasks` is a binary column: `decode('00ff10', 'hex')` stores three bytes, 0x00, 0xFF and 0x10,
// which come back in `m_Tasks`.
TEST_F(RecordsetRows, SubtestReadsItsSixTextsAndItsTaskBytes) {
    const auto& first = fixture->participants[0];
    const CString id = AppealTest::RegionFixture::NewId();
    ASSERT_TRUE(
        Exec("INSERT INTO dbo.res_SubTests (REGION, SubtestID, HumanTestID, "
             "ParticipantFK, PackageFK, SubtestName, ExamDate, Tasks, Mark) "
             "VALUES (?, ?, ?, ?, ?, 'Устная часть', '2026.05.29', "
             "decode('00ff10', 'hex'), 14)",
             {Region(), CDatabaseParam(id), CDatabaseParam(first.humanTest),
              CDatabaseParam(first.id), CDatabaseParam(fixture->packageId)}));
    CSubtestRS rs(&db);
    ASSERT_TRUE(Open(rs, "REGION = ?", {Region()}));
    const Texts texts = Texts()(rs.m_SubtestID)(rs.m_HumanTestID)(rs.m_ParticipantFK)(
        rs.m_PackageFK)(rs.m_SubtestName)(rs.m_ExamDate);
    EXPECT_EQ(texts.Size(), 6u);
    EXPECT_EQ(texts.Filled(), 6u);
    EXPECT_EQ(rs.m_SubtestName, "Устная часть");
    // Asserted (fatal) before indexing, so `m_Tasks[1]` is never read past a shorter array.
    ASSERT_EQ(rs.m_Tasks.GetSize(), 3);
    EXPECT_EQ(rs.m_Tasks[1], BYTE(0xFF));
    EXPECT_EQ(rs.m_Mark, 14);
}

// Fills the participant's own columns, its school and a class row, so that every joined part of
// the view has text. `areas[1]` is the area with code 1, as `m_AreaCode` shows.
TEST_F(RecordsetRows, ParticipantViewReadsItsFortyFiveTextsAndTheExams) {
    const auto& first = fixture->participants[0];
    const auto& school = fixture->areas[1].schools[0];
    ASSERT_TRUE(
        Exec("UPDATE dbo.rbd_Participants SET ParticipantCode = 'П-1', SecondName = 'Иванович', "
             "DocumentHash = 'ABCDEF', DocumentTypeCode = 1, SchoolClass = '11', "
             "BirthDay = '2008.04.01', Snils = '123-456-789 00', SchoolNumber = '5', "
             "PhoneNumber = '+7 900 000-00-00', SchoolOutCode = '77', OlkAccapted = 'да', "
             "HasForeignEducation = 'нет', AutonomicSchool = 'нет', HasDisabilities = 'нет', "
             "IsRefugee = 'нет', CompositionPassed = 'да', CompositionFailed = 'нет', "
             "IsApproved = 'да', OrderOfDismission = 'нет', IsFromExUkraine = 'нет', "
             "MedalPretender = 'нет' WHERE ParticipantID = ?",
             {CDatabaseParam(first.id)}));
    ASSERT_TRUE(
        Exec("UPDATE dbo.rbd_Schools SET ShortName = 'Ромашка', Address = 'ул. Лесная, 1', "
             "DirectorName = 'Петров П. П.', Phones = '123-45-67', Mails = 'a@b.ru', "
             "INN = '7701000000', KPP = '770101001', OGRN = '1027700000000', "
             "OKATO = '45000000000', OKTMO = '45000000000', PostIndex = '101000' "
             "WHERE SchoolID = ?",
             {CDatabaseParam(school.id)}));
    ASSERT_TRUE(Exec(
        "INSERT INTO dbo.rbd_ParticipantClasses (ParticipantClassID, ParticipantID, "
        "REGION, ClassCode, ClassLetter, DescriptionClass) "
        "VALUES (?, ?, ?, '11', 'Б', 'Физико-математический')",
        {CDatabaseParam(AppealTest::RegionFixture::NewId()), CDatabaseParam(first.id), Region()}));
    CParticipantViewRS rs(&db);
    ASSERT_TRUE(Open(rs, "ParticipantID = ?", {CDatabaseParam(first.id)}));
    // The 45 texts are 28 single members plus `m_Identity` and `m_Answers`, which together must
    // add 17 elements.
    const Texts texts = Texts()(rs.m_RegionName)(rs.m_ParticipantID)(rs.m_ParticipantCode)(
        rs.m_Identity)(rs.m_DocumentTypeName)(rs.m_SchoolClass)(rs.m_BirthDay)(rs.m_Snils)(
        rs.m_SchoolNumber)(rs.m_PhoneNumber)(rs.m_SchoolOutCode)(rs.m_Answers)(rs.m_SchoolID)(
        rs.m_SchoolName)(rs.m_SchoolShortName)(rs.m_SchoolAddress)(rs.m_SchoolDirector)(
        rs.m_SchoolPhones)(rs.m_SchoolMails)(rs.m_SchoolINN)(rs.m_SchoolKPP)(rs.m_SchoolOGRN)(
        rs.m_SchoolOKATO)(rs.m_SchoolOKTMO)(rs.m_SchoolPostIndex)(rs.m_AreaID)(rs.m_AreaName)(
        rs.m_ClassCode)(rs.m_ClassLetter)(rs.m_ClassDescription);
    EXPECT_EQ(texts.Size(), 45u);
    EXPECT_EQ(texts.Filled(), 45u);
    EXPECT_EQ(rs.m_RegionName, fixture->regionName);
    // Element 0 of the identity is the surname from the fixture; element 5 is the document hash
    // set above.
    EXPECT_EQ(rs.m_Identity[0], "Иванов");
    EXPECT_EQ(rs.m_Identity[5], "ABCDEF");
    EXPECT_EQ(rs.m_DocumentTypeName, "Паспорт гражданина Российской Федерации");
    EXPECT_EQ(rs.m_Answers[0], "да");
    EXPECT_EQ(rs.m_Answers[10], "нет");
    EXPECT_EQ(rs.m_SchoolName, school.name);
    EXPECT_EQ(rs.m_SchoolCode, school.code);
    EXPECT_EQ(rs.m_AreaCode, 1);
    EXPECT_EQ(rs.m_ClassDescription, "Физико-математический");
    // `m_Exams` is binary. Its bytes are read as characters with the length given, so no
    // terminating zero is needed.
    const CString exams(reinterpret_cast<const char*>(rs.m_Exams.GetData()),
                        int(rs.m_Exams.GetSize()));
    EXPECT_EQ(exams, "101");
}

// Inserts one expert because the region has none before, so every count here is known: two
// participants and tests, one package and sheet, and now one expert.
TEST_F(RecordsetRows, StatusBarCountsTheRegionsRows) {
    ASSERT_TRUE(Exec("INSERT INTO dbo.rbd_Experts (ExpertID, REGION, Surname) VALUES (?, ?, 'Э')",
                     {CDatabaseParam(AppealTest::RegionFixture::NewId()), Region()}));
    CStatusBarRS rs(&db);
    ASSERT_TRUE(Open(rs, "REGION = ?", {Region()}));
    EXPECT_EQ(rs.m_Participants, 2);
    EXPECT_EQ(rs.m_HumanTests, 2);
    EXPECT_EQ(rs.m_Packages, 1);
    EXPECT_EQ(rs.m_Sheets, 1);
    EXPECT_EQ(rs.m_Experts, 1);
    CStatusBarRS empty(&db);
    // A region with no rows still gives one row of zero counts, so `Open` stands on a row and
    // returns true.
    ASSERT_TRUE(Open(empty, "REGION = ?", {CDatabaseParam(fixture->withoutAreas)}));
    EXPECT_EQ(empty.m_Participants, 0);
    EXPECT_EQ(empty.m_Experts, 0);
}

TEST_F(RecordsetRows, AppealReadsItsState) {
    CAppealRS rs(&db);
    ASSERT_TRUE(Open(rs, "REGION = ?", {Region()}));
    EXPECT_EQ(rs.m_AppealType, 1);
    EXPECT_EQ(rs.m_AppealCondition, 10);
    // A non-zero year shows that the creation date was actually read rather than left at its zero
    // state.
    EXPECT_NE(rs.m_CreateDate.year, 0);
}

// Adds a registration sheet with every text column filled and reads it by its own identifier. The
// fixture's sheet in the same region is thus never the row read.
TEST_F(RecordsetRows, RegistrationSheetReadsItsTwentyFiveTexts) {
    const auto& first = fixture->participants[0];
    const CString id = AppealTest::RegionFixture::NewId();
    ASSERT_TRUE(Exec(
        "INSERT INTO dbo.sht_Sheets_C (SheetID, REGION, PackageFK, HumanTestFK, ParticipantFK, "
        "SheetType, Barcode, DepartmentCode, SubjectCode, ExamDate, AuditoriumCode, Info, "
        "Reserve01, Reserve02, Reserve03, Reserve04, Reserve05, Reserve06, Reserve07, Reserve08, "
        "Reserve09, Reserve10, SchoolCode, Surname, Name, SecondName, DocumentSeries, "
        "DocumentNumber, DocumentHash, ParticipantSexCode) "
        "VALUES (?, ?, ?, ?, ?, 1, '1000000000012', '0102', 2, '2026.06.01', '0007', 'прим.', "
        "'р01', 'р02', 'р03', 'р04', 'р05', 'р06', 'р07', 'р08', 'р09', 'р10', 101, 'Иванов', "
        "'Иван', 'Иванович', '4501', '123456', 'ABCDEF', 1)",
        {CDatabaseParam(id), Region(), CDatabaseParam(fixture->packageId),
         CDatabaseParam(first.humanTest), CDatabaseParam(first.id)}));
    Recordsets::CRSSheet_R rs(&db);
    ASSERT_TRUE(Open(rs, "SheetID = ?", {CDatabaseParam(id)}));
    // Nine single members, ten reserves and six identity texts (surname through document hash)
    // give the 25.
    const Texts texts = Texts()(rs.m_SheetID)(rs.m_PackageFK)(rs.m_HumanTestFK)(rs.m_ParticipantFK)(
        rs.m_Barcode)(rs.m_DepartmentCode)(rs.m_ExamDate)(rs.m_AuditoriumCode)(rs.m_Info)(
        rs.m_Reserve)(rs.m_Identity);
    EXPECT_EQ(texts.Size(), 25u);
    EXPECT_EQ(texts.Filled(), 25u);
    EXPECT_EQ(rs.m_Reserve[0], "р01");
    EXPECT_EQ(rs.m_Reserve[9], "р10");
    EXPECT_EQ(rs.m_Identity[0], "Иванов");
    EXPECT_EQ(rs.m_Identity[5], "ABCDEF");
    EXPECT_EQ(rs.m_SchoolCode, 101);
    EXPECT_EQ(rs.m_ParticipantSexCode, 1);
}

// Adds an answer sheet (type 3) with all its texts. The image paths and protocol codes are each
// one text holding values joined by ';'.
TEST_F(RecordsetRows, AnswerSheetReadsItsTwentyOneTexts) {
    const auto& first = fixture->participants[0];
    const CString id = AppealTest::RegionFixture::NewId();
    ASSERT_TRUE(Exec(
        "INSERT INTO dbo.sht_Sheets_C (SheetID, REGION, PackageFK, HumanTestFK, ParticipantFK, "
        "SheetType, Barcode, FileName, DepartmentCode, ExamDate, AuditoriumCode, "
        "Reserve01, Reserve02, Reserve03, Reserve04, Reserve05, Reserve06, Reserve07, Reserve08, "
        "Reserve09, Reserve10, SheetCode, ImagePaths, ProtocolCodes) "
        "VALUES (?, ?, ?, ?, ?, 3, '3000000000013', '00000002.tif', '0102', '2026.06.01', "
        "'0007', 'р01', 'р02', 'р03', 'р04', 'р05', 'р06', 'р07', 'р08', 'р09', 'р10', 12, "
        "'C:/img/1.tif;C:/img/2.tif', '0001;0002')",
        {CDatabaseParam(id), Region(), CDatabaseParam(fixture->packageId),
         CDatabaseParam(first.humanTest), CDatabaseParam(first.id)}));
    Recordsets::CRSCSheet_C rs(&db);
    ASSERT_TRUE(Open(rs, "SheetID = ?", {CDatabaseParam(id)}));
    const Texts texts = Texts()(rs.m_SheetID)(rs.m_PackageFK)(rs.m_HumanTestFK)(rs.m_ParticipantFK)(
        rs.m_Barcode)(rs.m_FileName)(rs.m_DepartmentCode)(rs.m_ExamDate)(rs.m_AuditoriumCode)(
        rs.m_Reserve)(rs.m_ImagePaths)(rs.m_ProtocolCodes);
    EXPECT_EQ(texts.Size(), 21u);
    EXPECT_EQ(texts.Filled(), 21u);
    EXPECT_EQ(rs.m_Reserve[9], "р10");
    EXPECT_EQ(rs.m_ImagePaths, "C:/img/1.tif;C:/img/2.tif");
    EXPECT_EQ(rs.m_SheetType, 3);
    EXPECT_EQ(rs.m_SheetCode, 12);
}

// The sheet is inserted first so that the final-marks recordset can join it and read its barcode.
TEST_F(RecordsetRows, MarksReadTheirTextsWithTheTwentyMarksInPlace) {
    const CString sheet = AppealTest::RegionFixture::NewId();
    ASSERT_TRUE(
        Exec("INSERT INTO dbo.sht_Sheets_C (SheetID, REGION, Barcode) "
             "VALUES (?, ?, '3000000000020')",
             {CDatabaseParam(sheet), Region()}));
    ASSERT_TRUE(
        Exec("INSERT INTO dbo.sht_ExpertMarks (REGION, SheetFK, SheetCode, ProtocolFile, "
             "ProtocolCode, ProtocolCrc, ThirdCheck, RowNumber, Mark01, Mark02, Mark20) "
             "VALUES (?, ?, 12, 'prot0001.tif', '0001', 'DEADBEEF', 1, 4, '2', 'X', '1')",
             {Region(), CDatabaseParam(sheet)}));
    ASSERT_TRUE(
        Exec("INSERT INTO dbo.sht_FinalMarks (REGION, SheetFK, Mark01, Mark02, Mark20) "
             "VALUES (?, ?, '3', '0', '2')",
             {Region(), CDatabaseParam(sheet)}));

    Recordsets::CRSMark_C marks(&db);
    ASSERT_TRUE(Open(marks, "SheetFK = ?", {CDatabaseParam(sheet)}));
    // `m_MarksRowID` is not in the insert, yet it must come back filled, so it comes from the
    // table itself.
    const Texts markTexts = Texts()(marks.m_MarksRowID)(marks.m_SheetFK)(marks.m_ProtocolFile)(
        marks.m_ProtocolCode)(marks.m_ProtocolCrc)(marks.m_Marks);
    EXPECT_EQ(markTexts.Size(), 6u);
    EXPECT_EQ(markTexts.Filled(), 6u);
    EXPECT_EQ(marks.m_ProtocolCode, "0001");
    // The twenty mark columns are joined with ';' into one text: Mark01 "2", Mark02 "X", Mark03
    // through Mark19 empty, Mark20 "1". That gives 19 separators, keeping each mark at its
    // position.
    EXPECT_EQ(marks.m_Marks, "2;X;;;;;;;;;;;;;;;;;;1");
    EXPECT_EQ(marks.m_ThirdCheck, 1);
    EXPECT_EQ(marks.m_RowNumber, 4);

    Recordsets::CRSFinalMark_C final(&db);
    // The default statement aliases the final-marks table as `f`, and the barcode comes from the
    // joined sheet.
    ASSERT_TRUE(Open(final, "f.SheetFK = ?", {CDatabaseParam(sheet)}));
    const Texts finalTexts = Texts()(final.m_SheetFK)(final.m_Barcode)(final.m_Marks);
    EXPECT_EQ(finalTexts.Size(), 3u);
    EXPECT_EQ(finalTexts.Filled(), 3u);
    EXPECT_EQ(final.m_Barcode, "3000000000020");
    EXPECT_EQ(final.m_Marks, "3;0;;;;;;;;;;;;;;;;;;2");
}

// Inserts a protocol and one alternative row on it. The alternative recordset reads the protocol's
// columns through its join, which is why `m_ExpertCode` is 17 there too.
TEST_F(RecordsetRows, ProtocolAndAlternativeReadTheirTexts) {
    const CString protocol = AppealTest::RegionFixture::NewId();
    ASSERT_TRUE(
        Exec("INSERT INTO dbo.sht_Protocols (REGION, ProtocolID, PackageFK, ProtocolCode, "
             "ExpertCode, SubjectCode, ImagePath, ImageCrc, ExamID, ExamDate, BeginTime) "
             "VALUES (?, ?, ?, '0001', 17, 2, 'prot/0001.tif', 'DEADBEEF', 101, '2026.06.01', "
             "'2026-06-02 09:00:00')",
             {Region(), CDatabaseParam(protocol), CDatabaseParam(fixture->packageId)}));
    ASSERT_TRUE(
        Exec("INSERT INTO dbo.sht_ProtocolSheets (REGION, ProtocolFK, Barcode, Alt, AltValue) "
             "VALUES (?, ?, '3000000000013', 1, 5)",
             {Region(), CDatabaseParam(protocol)}));

    Recordsets::CRSProtocol rs(&db);
    ASSERT_TRUE(Open(rs, "ProtocolID = ?", {CDatabaseParam(protocol)}));
    const Texts texts = Texts()(rs.m_ProtocolID)(rs.m_PackageFK)(rs.m_ProtocolCode)(rs.m_ImagePath)(
        rs.m_ImageCrc)(rs.m_ExamDate);
    EXPECT_EQ(texts.Size(), 6u);
    EXPECT_EQ(texts.Filled(), 6u);
    EXPECT_EQ(rs.m_ImagePath, "prot/0001.tif");
    EXPECT_EQ(rs.m_ExpertCode, 17);
    EXPECT_EQ(rs.m_ExamID, 101);
    // `BeginTime` was given as text and comes back as a timestamp; its year shows it was parsed.
    EXPECT_EQ(rs.m_BeginTime.year, 2026);

    Recordsets::CRSAlternative alt(&db);
    // The default statement aliases the alternatives table as `a`.
    ASSERT_TRUE(Open(alt, "a.ProtocolFK = ?", {CDatabaseParam(protocol)}));
    const Texts altTexts = Texts()(alt.m_ProtocolFK)(alt.m_Barcode)(alt.m_PackageFK)(
        alt.m_ProtocolCode)(alt.m_ImagePath)(alt.m_ImageCrc)(alt.m_ExamDate);
    EXPECT_EQ(altTexts.Size(), 7u);
    EXPECT_EQ(altTexts.Filled(), 7u);
    EXPECT_EQ(alt.m_Barcode, "3000000000013");
    EXPECT_EQ(alt.m_Alt, 1);
    EXPECT_EQ(alt.m_AltValue, 5);
    EXPECT_EQ(alt.m_ExpertCode, 17);
}

// This recordset has no default statement, so the test passes the whole statement with an empty
// filter and no params. One binary column holds three bytes and the other is NULL.
TEST_F(RecordsetRows, CheckReadsItsTwoTextsAndTwoBinariesFromTheCallersStatement) {
    Recordsets::CRSCheck rs(&db);
    ASSERT_TRUE(Open(rs, "", {},
                     "SELECT 'Проверка' AS Text1, '2026.06.01' AS Text2, "
                     "decode('00ff10', 'hex') AS Data1, CAST(NULL AS bytea) AS Data2"));
    const Texts texts = Texts()(rs.m_Texts);
    EXPECT_EQ(texts.Size(), 2u);
    EXPECT_EQ(texts.Filled(), 2u);
    EXPECT_EQ(rs.m_Texts[0], "Проверка");
    // Asserted (fatal) first so that the three bytes below are inside the buffer.
    ASSERT_EQ(rs.m_Data[0].m_dwDataLength, 3u);
    const auto* bytes = static_cast<const unsigned char*>(rs.m_Data[0].m_hData);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0x10);
    // A NULL binary column leaves length zero and a null handle, not an empty allocation.
    EXPECT_EQ(rs.m_Data[1].m_dwDataLength, 0u);
    EXPECT_EQ(rs.m_Data[1].m_hData, nullptr);
}

TEST(ProcessProgress, CopiesAndMovesCarryTheSixValuesAndTheText) {
    // A default-built value has all six numbers at zero and an empty text.
    const Process::PROGRESS empty;
    EXPECT_EQ(
        empty.Minimum + empty.Maximum + empty.Position + empty.Step + empty.Stage + empty.Stages,
        0);
    EXPECT_TRUE(empty.Text.IsEmpty());

    // Six distinct numbers, so a value copied into the wrong field fails `same`.
    Process::PROGRESS source{1, 2, 3, 4, 5, 6, "Загрузка участников"};
    const auto same = [&](const Process::PROGRESS& p) {
        return p.Minimum == 1 && p.Maximum == 2 && p.Position == 3 && p.Step == 4 && p.Stage == 5 &&
               p.Stages == 6 && p.Text == "Загрузка участников";
    };
    Process::PROGRESS copy(source);
    EXPECT_TRUE(same(copy));
    Process::PROGRESS assigned;
    assigned = source;
    EXPECT_TRUE(same(assigned));
    // The source is unchanged by the copy and the copy-assignment. Moved-from objects are not
    // checked, only the move targets.
    EXPECT_TRUE(same(source));
    Process::PROGRESS moved(std::move(copy));
    EXPECT_TRUE(same(moved));
    Process::PROGRESS moveAssigned;
    moveAssigned = std::move(assigned);
    EXPECT_TRUE(same(moveAssigned));
}

}  // namespace
}  // namespace RecordsetsTest
