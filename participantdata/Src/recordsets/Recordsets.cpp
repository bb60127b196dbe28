// The columns the participant data recordsets bind, in the order their default statements select
// them; a recordset opened on a table name selects exactly its bound columns.
#include "Recordsets.h"

#include <iterator>

namespace {

/// Binds a run of text columns named `prefix` with the numbers 1 to N, written with at least
/// `digits` digits.
template <size_t N>
void RunOfTexts(CFieldExchange* fx, const char* prefix, CString (&values)[N], int digits = 1) {
    // N comes from the bound array, so enlarging the member array adds columns without touching
    // this code.
    for (size_t i = 0; i < N; ++i) {
        CString name;
        // %0*d takes its width from digits: digits 2 with i 0 gives [Reserve01], and digits 1 with
        // i 9 gives [Reserve10].
        name.Format("[%s%0*d]", prefix, digits, int(i + 1));
        RFX_Text(fx, name, values[i]);
    }
}

// The sheet's written person: surname, name, second name, document series, number and hash.
const char* const kSheetIdentity[] = {"[Surname]",        "[Name]",           "[SecondName]",
                                      "[DocumentSeries]", "[DocumentNumber]", "[DocumentHash]"};

// The twenty marks of a row as one text; an empty mark keeps its place.
#define QOR_TWENTY_MARKS(alias)                                                                 \
    "concat_ws(';', " alias "Mark01, " alias "Mark02, " alias "Mark03, " alias "Mark04, " alias \
    "Mark05, " alias "Mark06, " alias "Mark07, " alias "Mark08, " alias "Mark09, " alias        \
    "Mark10, " alias "Mark11, " alias "Mark12, " alias "Mark13, " alias "Mark14, " alias        \
    "Mark15, " alias "Mark16, " alias "Mark17, " alias "Mark18, " alias "Mark19, " alias "Mark20)"

/// Binds a run of text columns by their names.
template <size_t N>
void NamedTexts(CFieldExchange* fx, const char* const (&names)[N], CString (&values)[N]) {
    // names and values share N, so lists of different lengths do not compile.
    for (size_t i = 0; i < N; ++i)
        RFX_Text(fx, names[i], values[i]);
}

}  // namespace

namespace Recordsets {

// MFC requires m_nFields to equal the number of columns DoFieldExchange binds; here that is 10,
// one per RFX call.
CRSExpert::CRSExpert(CDatabase* database) : CRecordset(database) {
    m_nFields = 10;
}

CString CRSExpert::GetDefaultSQL() {
    return "[dbo].[rbd_Experts]";
}

void CRSExpert::DoFieldExchange(CFieldExchange* fx) {
    // outputColumn marks every following RFX call as a result column, and the order of the calls
    // is the order in which columns are bound.
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(fx, "[ExpertID]", m_ExpertID);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[Surname]", m_Surname);
    RFX_Text(fx, "[Name]", m_Name);
    RFX_Text(fx, "[SecondName]", m_SecondName);
    RFX_Text(fx, "[DocumentSeries]", m_DocumentSeries);
    RFX_Text(fx, "[DocumentNumber]", m_DocumentNumber);
    RFX_Long(fx, "[InConflictCommission]", m_InConflictCommission);
    RFX_Long(fx, "[ExpertCode]", m_ExpertCode);
    RFX_Long(fx, "[IsDeleted]", m_IsDeleted);
}

// 11 columns, matching the 11 RFX calls below.
CRSCRC::CRSCRC(CDatabase* database) : CRecordset(database) {
    m_nFields = 11;
}

// This is the same table as CRSImagesControlSum, but this recordset binds ImageType and Calculated
// where that one binds BatchID and BatchPosition.
CString CRSCRC::GetDefaultSQL() {
    return "[sheets].[CRC]";
}

void CRSCRC::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[ImageID]", m_ImageID);
    RFX_Text(fx, "[ParentID]", m_ParentID);
    RFX_Long(fx, "[ImageType]", m_ImageType);
    RFX_Text(fx, "[Code]", m_Code);
    RFX_Text(fx, "[ProjectName]", m_ProjectName);
    RFX_Text(fx, "[BatchName]", m_BatchName);
    RFX_Long(fx, "[DocPosition]", m_DocPosition);
    RFX_Text(fx, "[CRC]", m_CRC);
    RFX_Date(fx, "[Calculated]", m_Calculated);
    RFX_Long(fx, "[NotActual]", m_NotActual);
}

// Also 11 columns, but a different set from CRSCRC, so each count must follow its own
// DoFieldExchange.
CRSImagesControlSum::CRSImagesControlSum(CDatabase* database) : CRecordset(database) {
    m_nFields = 11;
}

CString CRSImagesControlSum::GetDefaultSQL() {
    return "[sheets].[CRC]";
}

void CRSImagesControlSum::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[ImageID]", m_ImageID);
    RFX_Text(fx, "[ParentID]", m_ParentID);
    RFX_Text(fx, "[Code]", m_Code);
    RFX_Text(fx, "[ProjectName]", m_ProjectName);
    RFX_Text(fx, "[BatchID]", m_BatchID);
    RFX_Text(fx, "[BatchName]", m_BatchName);
    RFX_Long(fx, "[DocPosition]", m_DocPosition);
    RFX_Long(fx, "[BatchPosition]", m_BatchPosition);
    RFX_Text(fx, "[CRC]", m_CRC);
    RFX_Long(fx, "[NotActual]", m_NotActual);
}

// 18 columns, one per RFX call below.
CRSPackage::CRSPackage(CDatabase* database) : CRecordset(database) {
    m_nFields = 18;
}

CString CRSPackage::GetDefaultSQL() {
    return "[dbo].[sht_Packages]";
}

void CRSPackage::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(fx, "[PackageID]", m_PackageID);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[FileName]", m_FileName);
    RFX_Text(fx, "[ProjectName]", m_ProjectName);
    RFX_Text(fx, "[PackageName]", m_PackageName);
    RFX_Text(fx, "[DepartmentCode]", m_DepartmentCode);
    RFX_Long(fx, "[PackageType]", m_PackageType);
    RFX_Long(fx, "[TestTypeCode]", m_TestTypeCode);
    RFX_Long(fx, "[SubjectCode]", m_SubjectCode);
    RFX_Text(fx, "[ExamDate]", m_ExamDate);
    RFX_Long(fx, "[StationCode]", m_StationCode);
    RFX_Text(fx, "[AuditoriumCode]", m_AuditoriumCode);
    RFX_Long(fx, "[PackageCondition]", m_PackageCondition);
    RFX_Text(fx, "[CRC]", m_CRC);
    RFX_Text(fx, "[ProgramVersion]", m_ProgramVersion);
    RFX_Date(fx, "[CreateDate]", m_CreateDate);
    RFX_Date(fx, "[UpdateDate]", m_UpdateDate);
    RFX_Long(fx, "[DeleteType]", m_DeleteType);
}

// 10 columns. This recordset reads the same table as the two sheet recordsets below, with a
// smaller column set that includes ImageNumber.
CRSPage::CRSPage(CDatabase* database) : CRecordset(database) {
    m_nFields = 10;
}

CString CRSPage::GetDefaultSQL() {
    return "[dbo].[sht_Sheets_C]";
}

void CRSPage::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(fx, "[SheetID]", m_SheetID);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[PackageFK]", m_PackageFK);
    RFX_Text(fx, "[HumanTestFK]", m_HumanTestFK);
    RFX_Long(fx, "[SheetType]", m_SheetType);
    RFX_Text(fx, "[Barcode]", m_Barcode);
    RFX_Long(fx, "[ImageNumber]", m_ImageNumber);
    RFX_Text(fx, "[FileName]", m_FileName);
    RFX_Text(fx, "[CRC]", m_CRC);
    RFX_Long(fx, "[DeleteType]", m_DeleteType);
}

// 35 counts each element of m_Reserve and m_Identity as a column alongside the single RFX calls,
// so resizing either array requires changing this number too.
CRSSheet_R::CRSSheet_R(CDatabase* database) : CRecordset(database) {
    m_nFields = 35;
}

CString CRSSheet_R::GetDefaultSQL() {
    return "[dbo].[sht_Sheets_C]";
}

void CRSSheet_R::DoFieldExchange(CFieldExchange* fx) {
    // Ties the length of the name list to m_Identity's length at compile time.
    static_assert(std::size(kSheetIdentity) == std::size(decltype(m_Identity){}));
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(fx, "[SheetID]", m_SheetID);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[PackageFK]", m_PackageFK);
    RFX_Text(fx, "[HumanTestFK]", m_HumanTestFK);
    RFX_Text(fx, "[ParticipantFK]", m_ParticipantFK);
    RFX_Long(fx, "[SheetType]", m_SheetType);
    RFX_Text(fx, "[Barcode]", m_Barcode);
    RFX_Text(fx, "[DepartmentCode]", m_DepartmentCode);
    RFX_Long(fx, "[TestTypeCode]", m_TestTypeCode);
    RFX_Long(fx, "[SubjectCode]", m_SubjectCode);
    RFX_Text(fx, "[ExamDate]", m_ExamDate);
    RFX_Long(fx, "[StationCode]", m_StationCode);
    RFX_Text(fx, "[AuditoriumCode]", m_AuditoriumCode);
    RFX_Long(fx, "[VariantCode]", m_VariantCode);
    RFX_Long(fx, "[ConditionCode]", m_ConditionCode);
    // Info is given an explicit 1000-character limit; without it RFX_Text defaults to 255.
    RFX_Text(fx, "[Info]", m_Info, 1000);
    // Two-digit names such as [Reserve01], unlike CHumanTestRS, whose reserves use one-digit
    // names.
    RunOfTexts(fx, "Reserve", m_Reserve, 2);
    RFX_Long(fx, "[SchoolCode]", m_SchoolCode);
    NamedTexts(fx, kSheetIdentity, m_Identity);
    RFX_Long(fx, "[ParticipantSexCode]", m_ParticipantSexCode);
    RFX_Long(fx, "[DeleteType]", m_DeleteType);
}

// 30 also counts every m_Reserve element as a separate column.
CRSCSheet_C::CRSCSheet_C(CDatabase* database) : CRecordset(database) {
    m_nFields = 30;
}

CString CRSCSheet_C::GetDefaultSQL() {
    return "[dbo].[sht_Sheets_C]";
}

void CRSCSheet_C::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(fx, "[SheetID]", m_SheetID);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[PackageFK]", m_PackageFK);
    RFX_Text(fx, "[HumanTestFK]", m_HumanTestFK);
    RFX_Text(fx, "[ParticipantFK]", m_ParticipantFK);
    RFX_Long(fx, "[SheetType]", m_SheetType);
    RFX_Text(fx, "[Barcode]", m_Barcode);
    RFX_Text(fx, "[FileName]", m_FileName);
    RFX_Text(fx, "[DepartmentCode]", m_DepartmentCode);
    RFX_Long(fx, "[TestTypeCode]", m_TestTypeCode);
    RFX_Long(fx, "[SubjectCode]", m_SubjectCode);
    RFX_Text(fx, "[ExamDate]", m_ExamDate);
    RFX_Long(fx, "[StationCode]", m_StationCode);
    RFX_Text(fx, "[AuditoriumCode]", m_AuditoriumCode);
    RFX_Long(fx, "[VariantCode]", m_VariantCode);
    RunOfTexts(fx, "Reserve", m_Reserve, 2);
    RFX_Long(fx, "[SheetCode]", m_SheetCode);
    RFX_Long(fx, "[IsEmpty]", m_IsEmpty);
    // Image paths and protocol codes are allowed 2000 and 1000 characters, above RFX_Text's
    // default of 255.
    RFX_Text(fx, "[ImagePaths]", m_ImagePaths, 2000);
    RFX_Text(fx, "[ProtocolCodes]", m_ProtocolCodes, 1000);
    RFX_Long(fx, "[DeleteType]", m_DeleteType);
}

// 10 columns, matching the ten that the default SELECT lists.
CRSMark_C::CRSMark_C(CDatabase* database) : CRecordset(database) {
    m_nFields = 10;
}

// A default statement beginning with SELECT is used as it stands, so its column order must match
// the RFX order below. The twenty marks arrive as one column; for example, marks 2, 1 and 0 in
// Mark01 to Mark03 begin the text with 2;1;0;.
CString CRSMark_C::GetDefaultSQL() {
    return "SELECT REGION, MarksRowID, SheetFK, SheetCode, ProtocolFile, ProtocolCode,\r\n"
           "       ProtocolCrc, ThirdCheck, RowNumber, " QOR_TWENTY_MARKS("") " AS Marks\r\n"
           "  FROM dbo.sht_ExpertMarks";
}

void CRSMark_C::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[MarksRowID]", m_MarksRowID);
    RFX_Text(fx, "[SheetFK]", m_SheetFK);
    RFX_Long(fx, "[SheetCode]", m_SheetCode);
    RFX_Text(fx, "[ProtocolFile]", m_ProtocolFile);
    RFX_Text(fx, "[ProtocolCode]", m_ProtocolCode);
    RFX_Text(fx, "[ProtocolCrc]", m_ProtocolCrc);
    RFX_Long(fx, "[ThirdCheck]", m_ThirdCheck);
    RFX_Long(fx, "[RowNumber]", m_RowNumber);
    // Marks holds all twenty values as one semicolon-separated text, not a single mark.
    RFX_Text(fx, "[Marks]", m_Marks);
}

// 4 columns: three single values and the joined Marks text.
CRSFinalMark_C::CRSFinalMark_C(CDatabase* database) : CRecordset(database) {
    m_nFields = 4;
}

// The inner join keeps only final marks whose SheetFK finds a sheet and takes Barcode from that
// sheet. The f. alias passed to the macro prefixes every mark column.
CString CRSFinalMark_C::GetDefaultSQL() {
    return "SELECT f.REGION, f.SheetFK, s.Barcode, " QOR_TWENTY_MARKS("f.") " AS Marks\r\n"
           "  FROM dbo.sht_FinalMarks AS f\r\n"
           "  JOIN dbo.sht_Sheets_C AS s\r\n"
           "    ON s.SheetID = f.SheetFK";
}

#undef QOR_TWENTY_MARKS

// Binds the four columns in the statement's order, with Marks last.
void CRSFinalMark_C::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[SheetFK]", m_SheetFK);
    RFX_Text(fx, "[Barcode]", m_Barcode);
    RFX_Text(fx, "[Marks]", m_Marks);
}

// 17 columns, one per RFX call.
CRSProtocol::CRSProtocol(CDatabase* database) : CRecordset(database) {
    m_nFields = 17;
}

CString CRSProtocol::GetDefaultSQL() {
    return "[dbo].[sht_Protocols]";
}

void CRSProtocol::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[ProtocolID]", m_ProtocolID);
    RFX_Text(fx, "[PackageFK]", m_PackageFK);
    RFX_Text(fx, "[ProtocolCode]", m_ProtocolCode);
    RFX_Long(fx, "[ProjectProtocolID]", m_ProjectProtocolID);
    RFX_Long(fx, "[ExpertCode]", m_ExpertCode);
    RFX_Long(fx, "[TestTypeCode]", m_TestTypeCode);
    RFX_Long(fx, "[SubjectCode]", m_SubjectCode);
    RFX_Long(fx, "[ProtocolTypeCode]", m_ProtocolTypeCode);
    // ImagePath is allowed 500 characters rather than RFX_Text's default of 255.
    RFX_Text(fx, "[ImagePath]", m_ImagePath, 500);
    RFX_Text(fx, "[ImageCrc]", m_ImageCrc);
    RFX_Long(fx, "[ExamID]", m_ExamID);
    RFX_Text(fx, "[ExamDate]", m_ExamDate);
    RFX_Long(fx, "[DeleteType]", m_DeleteType);
    RFX_Long(fx, "[ProjectBatchID]", m_ProjectBatchID);
    RFX_Date(fx, "[BeginTime]", m_BeginTime);
    RFX_Date(fx, "[EndTime]", m_EndTime);
}

// 11 columns, the eleven that the joined SELECT returns.
CRSAlternative::CRSAlternative(CDatabase* database) : CRecordset(database) {
    m_nFields = 11;
}

// Alt is cast to int in the statement so that RFX_Long can bind it. Each alternative row is paired
// with its protocol's package, code, expert, image and date through the join on ProtocolFK.
CString CRSAlternative::GetDefaultSQL() {
    return "SELECT a.REGION, a.ProtocolFK, a.Barcode, CAST(a.Alt AS int) AS Alt, a.AltValue,\r\n"
           "       p.PackageFK, p.ProtocolCode, p.ExpertCode, p.ImagePath, p.ImageCrc,\r\n"
           "       p.ExamDate\r\n"
           "  FROM dbo.sht_ProtocolSheets AS a\r\n"
           "  JOIN dbo.sht_Protocols AS p\r\n"
           "    ON p.ProtocolID = a.ProtocolFK";
}

void CRSAlternative::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[ProtocolFK]", m_ProtocolFK);
    RFX_Text(fx, "[Barcode]", m_Barcode);
    RFX_Long(fx, "[Alt]", m_Alt);
    RFX_Long(fx, "[AltValue]", m_AltValue);
    RFX_Text(fx, "[PackageFK]", m_PackageFK);
    RFX_Text(fx, "[ProtocolCode]", m_ProtocolCode);
    RFX_Long(fx, "[ExpertCode]", m_ExpertCode);
    RFX_Text(fx, "[ImagePath]", m_ImagePath, 500);
    RFX_Text(fx, "[ImageCrc]", m_ImageCrc);
    RFX_Text(fx, "[ExamDate]", m_ExamDate);
}

// 4 columns: each element of m_Texts plus the two binaries.
CRSCheck::CRSCheck(CDatabase* database) : CRecordset(database) {
    m_nFields = 4;
}

void CRSCheck::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    // Uses the default width of one digit, so the names are [Text1], [Text2] and so on.
    RunOfTexts(fx, "Text", m_Texts);
    // Each m_Data element receives a whole long binary value through RFX_LongBinary.
    RFX_LongBinary(fx, "[Data1]", m_Data[0]);
    RFX_LongBinary(fx, "[Data2]", m_Data[1]);
}

}  // namespace Recordsets

// 34 counts each element of m_Reserve along with the single columns.
CHumanTestRS::CHumanTestRS(CDatabase* database) : CRecordset(database) {
    m_nFields = 34;
}

// The LEFT JOIN keeps human tests that have no res_Marks row; for those, the seven mark and result
// columns come back NULL. The statement's column order must match the RFX order below.
CString CHumanTestRS::GetDefaultSQL() {
    return "SELECT h.HumanTestID, h.REGION, h.ParticipantFK, h.PackageFK, h.FileName,\r\n"
           "       h.DepartmentCode, h.TestTypeCode, h.SubjectCode, h.WaveCode, h.ExamDate,\r\n"
           "       h.StationCode, h.AuditoriumCode, h.VariantCode, h.ProcessCondition,\r\n"
           "       h.ReplicationCondition, h.HumanTestOld, h.ExamID, h.Reserve1, h.Reserve2,\r\n"
           "       h.Reserve3, h.Reserve4, h.Reserve5, h.Reserve6, h.Reserve7, h.Reserve8,\r\n"
           "       h.Reserve9, h.Reserve10, m.PrimaryMark, m.Mark100, m.Mark5, m.TestResultA,\r\n"
           "       m.TestResultB, m.TestResultC, m.TestResultD\r\n"
           "  FROM dbo.res_HumanTests AS h\r\n"
           "  LEFT JOIN dbo.res_Marks AS m\r\n"
           "    ON m.HumanTestID = h.HumanTestID";
}

void CHumanTestRS::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(fx, "[HumanTestID]", m_HumanTestID);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[ParticipantFK]", m_ParticipantFK);
    RFX_Text(fx, "[PackageFK]", m_PackageFK);
    RFX_Text(fx, "[FileName]", m_FileName);
    RFX_Text(fx, "[DepartmentCode]", m_DepartmentCode);
    RFX_Long(fx, "[TestTypeCode]", m_TestTypeCode);
    RFX_Long(fx, "[SubjectCode]", m_SubjectCode);
    RFX_Long(fx, "[WaveCode]", m_WaveCode);
    RFX_Text(fx, "[ExamDate]", m_ExamDate);
    RFX_Long(fx, "[StationCode]", m_StationCode);
    RFX_Text(fx, "[AuditoriumCode]", m_AuditoriumCode);
    RFX_Long(fx, "[VariantCode]", m_VariantCode);
    RFX_Long(fx, "[ProcessCondition]", m_ProcessCondition);
    RFX_Long(fx, "[ReplicationCondition]", m_ReplicationCondition);
    RFX_Text(fx, "[HumanTestOld]", m_HumanTestOld);
    RFX_Long(fx, "[ExamID]", m_ExamID);
    // One-digit names [Reserve1] and up, matching the h.Reserve columns in the statement.
    RunOfTexts(fx, "Reserve", m_Reserve);
    RFX_Long(fx, "[PrimaryMark]", m_PrimaryMark);
    RFX_Long(fx, "[Mark100]", m_Mark100);
    RFX_Long(fx, "[Mark5]", m_Mark5);
    RFX_Text(fx, "[TestResultA]", m_TestResultA);
    RFX_Text(fx, "[TestResultB]", m_TestResultB);
    RFX_Text(fx, "[TestResultC]", m_TestResultC);
    RFX_Text(fx, "[TestResultD]", m_TestResultD);
}

// 21 columns, one per RFX call.
CSubtestRS::CSubtestRS(CDatabase* database) : CRecordset(database) {
    m_nFields = 21;
}

CString CSubtestRS::GetDefaultSQL() {
    return "[dbo].[res_SubTests]";
}

void CSubtestRS::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[SubtestID]", m_SubtestID);
    RFX_Text(fx, "[HumanTestID]", m_HumanTestID);
    RFX_Text(fx, "[ParticipantFK]", m_ParticipantFK);
    RFX_Text(fx, "[PackageFK]", m_PackageFK);
    RFX_Long(fx, "[SubtestType]", m_SubtestType);
    // ModuleCode is bound as a single byte.
    RFX_Byte(fx, "[ModuleCode]", m_ModuleCode);
    RFX_Long(fx, "[TestTypeCode]", m_TestTypeCode);
    RFX_Long(fx, "[WaveCode]", m_WaveCode);
    RFX_Long(fx, "[SubjectCode]", m_SubjectCode);
    RFX_Text(fx, "[SubtestName]", m_SubtestName);
    RFX_Text(fx, "[ExamDate]", m_ExamDate);
    RFX_Long(fx, "[StationCode]", m_StationCode);
    RFX_Long(fx, "[VariantCode]", m_VariantCode);
    RFX_Long(fx, "[ProcessCondition]", m_ProcessCondition);
    RFX_Long(fx, "[ReplicationCondition]", m_ReplicationCondition);
    RFX_Date(fx, "[UpdateDate]", m_UpdateDate);
    // Tasks is read whole into m_Tasks; its bytes are the encoding that DecodeTaskAnswers reads.
    RFX_Binary(fx, "[Tasks]", m_Tasks);
    RFX_Long(fx, "[PrimaryMark]", m_PrimaryMark);
    RFX_Long(fx, "[Mark]", m_Mark);
    RFX_Long(fx, "[Minimum]", m_Minimum);
}

// 55 counts each of the 6 identity and 11 answer columns, plus 38 single RFX calls.
CParticipantViewRS::CParticipantViewRS(CDatabase* database) : CRecordset(database) {
    m_nFields = 55;
}

CString CParticipantViewRS::GetDefaultSQL() {
    return "[dbo].[rbd_ParticipantsView]";
}

void CParticipantViewRS::DoFieldExchange(CFieldExchange* fx) {
    // Function-local statics, built once and shared by every call.
    static const char* const kIdentity[] = {"[Surname]",        "[Name]",
                                            "[SecondName]",     "[DocumentSeries]",
                                            "[DocumentNumber]", "[DocumentHash]"};
    static const char* const kAnswers[] = {
        "[OlkAccapted]",       "[HasForeignEducation]", "[AutonomicSchool]",   "[HasDisabilities]",
        "[IsRefugee]",         "[CompositionPassed]",   "[CompositionFailed]", "[IsApproved]",
        "[OrderOfDismission]", "[IsFromExUkraine]",     "[MedalPretender]"};
    // Adding a name without resizing the member array, or the reverse, stops the build; m_nFields
    // must then change as well.
    static_assert(std::size(kIdentity) == std::size(decltype(m_Identity){}));
    static_assert(std::size(kAnswers) == std::size(decltype(m_Answers){}));
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[RegionName]", m_RegionName);
    RFX_Text(fx, "[ParticipantID]", m_ParticipantID);
    RFX_Text(fx, "[ParticipantCode]", m_ParticipantCode);
    NamedTexts(fx, kIdentity, m_Identity);
    RFX_Long(fx, "[DocumentTypeCode]", m_DocumentTypeCode);
    RFX_Text(fx, "[DocumentTypeName]", m_DocumentTypeName);
    RFX_Long(fx, "[Sex]", m_Sex);
    RFX_Text(fx, "[SchoolClass]", m_SchoolClass);
    RFX_Text(fx, "[BirthDay]", m_BirthDay);
    RFX_Long(fx, "[DeleteType]", m_DeleteType);
    RFX_Long(fx, "[GraduateCategoryCode]", m_GraduateCategoryCode);
    RFX_Text(fx, "[Snils]", m_Snils);
    RFX_Text(fx, "[SchoolNumber]", m_SchoolNumber);
    RFX_Text(fx, "[PhoneNumber]", m_PhoneNumber);
    RFX_Text(fx, "[SchoolOutCode]", m_SchoolOutCode);
    RFX_Long(fx, "[FinishRegion]", m_FinishRegion);
    // The eleven answer columns are bound as text, in the order of kAnswers.
    NamedTexts(fx, kAnswers, m_Answers);
    RFX_Long(fx, "[PropertyMedal]", m_PropertyMedal);
    RFX_Text(fx, "[SchoolID]", m_SchoolID);
    RFX_Long(fx, "[SchoolCode]", m_SchoolCode);
    RFX_Text(fx, "[SchoolName]", m_SchoolName);
    RFX_Text(fx, "[SchoolShortName]", m_SchoolShortName);
    RFX_Text(fx, "[SchoolAddress]", m_SchoolAddress);
    RFX_Text(fx, "[SchoolDirector]", m_SchoolDirector);
    RFX_Text(fx, "[SchoolPhones]", m_SchoolPhones);
    RFX_Text(fx, "[SchoolMails]", m_SchoolMails);
    RFX_Text(fx, "[SchoolINN]", m_SchoolINN);
    RFX_Text(fx, "[SchoolKPP]", m_SchoolKPP);
    RFX_Text(fx, "[SchoolOGRN]", m_SchoolOGRN);
    RFX_Text(fx, "[SchoolOKATO]", m_SchoolOKATO);
    RFX_Text(fx, "[SchoolOKTMO]", m_SchoolOKTMO);
    RFX_Text(fx, "[SchoolPostIndex]", m_SchoolPostIndex);
    RFX_Text(fx, "[AreaID]", m_AreaID);
    RFX_Long(fx, "[AreaCode]", m_AreaCode);
    RFX_Text(fx, "[AreaName]", m_AreaName);
    RFX_Text(fx, "[ClassCode]", m_ClassCode);
    RFX_Text(fx, "[ClassLetter]", m_ClassLetter);
    RFX_Text(fx, "[ClassDescription]", m_ClassDescription);
    // Exams is read as raw bytes through RFX_Binary.
    RFX_Binary(fx, "[Exams]", m_Exams);
}

// 6 columns, one per RFX call.
CStatusBarRS::CStatusBarRS(CDatabase* database) : CRecordset(database) {
    m_nFields = 6;
}

CString CStatusBarRS::GetDefaultSQL() {
    return "[dbo].[rbd_StatusBarView]";
}

void CStatusBarRS::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Long(fx, "[Participants]", m_Participants);
    RFX_Long(fx, "[HumanTests]", m_HumanTests);
    RFX_Long(fx, "[Packages]", m_Packages);
    RFX_Long(fx, "[Sheets]", m_Sheets);
    RFX_Long(fx, "[Experts]", m_Experts);
}

// 8 columns; InProcess is bound as a date, like CreateDate and UpdateDate.
CAppealRS::CAppealRS(CDatabase* database) : CRecordset(database) {
    m_nFields = 8;
}

CString CAppealRS::GetDefaultSQL() {
    return "[dbo].[ac_Appeals]";
}

void CAppealRS::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Long(fx, "[AppealType]", m_AppealType);
    RFX_Long(fx, "[DeclinedByCommittee]", m_DeclinedByCommittee);
    RFX_Long(fx, "[AppealCondition]", m_AppealCondition);
    RFX_Long(fx, "[WorkStationCode]", m_WorkStationCode);
    RFX_Date(fx, "[CreateDate]", m_CreateDate);
    RFX_Date(fx, "[InProcess]", m_InProcess);
    RFX_Date(fx, "[UpdateDate]", m_UpdateDate);
}
