// The stored sheets and complects: construction and clearing, loading a complect with its sheets
// from one row and the marks of its detailed-answer sheets, and pointing them at the register
// and the scheme.
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CComplectArray.h"
#include "CDepartmentArray.h"
#include "CRecordset.h"
#include "CRegionArray.h"
#include "CScheme.h"
#include "SchemeLinks.h"
#include "CSheetData.h"
#include "CSubjectArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "CTovoAnswer.h"
#include "CTovoSheet.h"
#include "RbdRegionArray.h"
#include "RecordLoading.h"
#include "SheetColumns.h"
#include "NullGuid.h"

using QorUseLoad::Internal::NullGuid;

using QorUseLoad::CRowReader;
using namespace QorUseLoad::Internal;

namespace {

// The kinds of sheet in the sheet table's SheetType column.
enum SheetKind : long { KindRegistration = 1, KindShortAnswer = 2, KindDetailed = 3 };

// What the kinds of sheet add after the CBaseSheet part of a row, read in one go.
struct SheetTail {
    long sheetType = 0;
    long deleteType = 0;
    int hasSignature = 0;
    long sheetCode = 0;
    CString responsibleCode;
    int isEmpty = 0;
    CString imagePaths;
    CString protocolCodes;
    CString participantID;
    long schoolCode = 0;
    CString surname, name, secondName, documentSeries, documentNumber, documentHash;
    long sexCode = 0;

    // Reads the seventeen tail columns in kSheetColumns order. Every sheet kind reads the whole
    // tail even when it keeps only a few fields, so column ends after the full sheet block, where
    // the next block of a complect row begins.
    void Read(CRowReader& row) {
        sheetType = row.Long();
        deleteType = row.Long();
        hasSignature = row.Int();
        sheetCode = row.Long();
        responsibleCode = row.Text();
        isEmpty = row.Int();
        imagePaths = row.Text();
        protocolCodes = row.Text();
        // The participant identifier is kept as text.
        participantID = row.Guid();
        schoolCode = row.Long();
        surname = row.Text();
        name = row.Text();
        secondName = row.Text();
        documentSeries = row.Text();
        documentNumber = row.Text();
        documentHash = row.Text();
        sexCode = row.Long();
    }
};

}  // namespace

namespace QorUseLoad::Internal {

// Joins alias-qualified names with commas. A layout of REGION and RegionName with alias r gives
// "r.REGION, r.RegionName". A zero count gives an empty string.
CString SelectList(const ColumnLayout& layout, const char* alias) {
    CString list;
    for (long i = 0; i < layout.count; ++i) {
        if (i > 0)
            list += ", ";
        list += alias;
        list += ".";
        list += layout.names[i];
    }
    return list;
}

}  // namespace QorUseLoad::Internal

// The qualified call runs only the base reset, leaving derived members to their own constructors.
CBaseSheet::CBaseSheet() : m_SheetID(CString()), m_PackageFK(CString()) {
    CBaseSheet::ClearData();
}

CBaseSheet::~CBaseSheet() {}

// The link pointers are cleared too. _InitBase sets them again from the register and the scheme.
void CBaseSheet::ClearData() {
    m_RegionCode = 0;
    m_SheetID = NullGuid();
    m_PackageFK = NullGuid();
    m_FileName.Empty();
    m_DepartmentCode.Empty();
    m_TestTypeCode = 0;
    m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_StationCode = 0;
    m_AuditoriumCode.Empty();
    m_Barcode.Empty();
    m_Info.Empty();
    m_CRC.Empty();
    m_ImageNumber = 0;
    m_VariantCode = 0;
    m_ConditionCode = 0;
    m_ProjectBatchID = 0;
    m_Reserves.Clear();
    m_REGION = nullptr;
    m_Package = nullptr;
    m_Region = nullptr;
    m_Department = nullptr;
    m_TestType = nullptr;
    m_Subject = nullptr;
    m_SheetValue = nullptr;
}

// Reads the first 27 columns of a sheet row in kSheetColumns order. The caller must already have
// called Begin on row. The reserves are read by index up to ReserveAmount.
void CBaseSheet::_LoadBase(CRowReader& row) {
    m_SheetID = row.Guid();
    m_RegionCode = row.Long();
    m_PackageFK = row.Guid();
    m_Barcode = row.Text();
    m_ImageNumber = row.Long();
    m_FileName = row.Text();
    m_CRC = row.Text();
    m_DepartmentCode = row.Text();
    m_TestTypeCode = row.Long();
    m_SubjectCode = row.Long();
    m_ExamDate = row.Text();
    m_StationCode = row.Long();
    m_AuditoriumCode = row.Text();
    m_VariantCode = row.Long();
    m_ConditionCode = row.Long();
    m_ProjectBatchID = row.Long();
    m_Info = row.Text();
    for (long i = 0; i < ReserveAmount; ++i)
        m_Reserves.Set(i, row.Text());
}

// Links the sheet by its codes to its region record and to the scheme's region, department, test
// type and subject. m_REGION is null when no region has the code. The error argument is unused and
// the result is always 1.
int CBaseSheet::_InitBase(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                          CString*) {
    m_REGION = regions.GetByCode(m_RegionCode).get();
    const SchemeLinks links =
        LinkScheme(scheme, m_RegionCode, m_DepartmentCode, m_TestTypeCode, m_SubjectCode);
    m_Region = links.region;
    m_Department = links.department;
    m_TestType = links.testType;
    m_Subject = links.subject;
    return 1;
}

void CSheet_R::ClearData() {
    CBaseSheet::ClearData();
    m_REGIONCODE = 0;
    m_ParticipantID = NullGuid();
    m_SchoolCode = 0;
    m_Surname.Empty();
    m_Name.Empty();
    m_SecondName.Empty();
    m_DocumentSeries.Empty();
    m_DocumentNumber.Empty();
    m_DocumentHash.Empty();
    m_ParticipantSexCode = 0;
    m_HasSignature = 0;
    m_ParticipantSex = nullptr;
}

// On Read the base part and the full tail are read. On Absent nothing is read and 1 is returned,
// so a missing sheet is no error. Any other start gives 0.
int CSheet_R::_LoadSheet(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kSheetLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    _LoadBase(row);
    SheetTail tail;
    tail.Read(row);
    // m_REGIONCODE mirrors the base region code.
    m_REGIONCODE = m_RegionCode;
    m_HasSignature = tail.hasSignature;
    m_ParticipantID = tail.participantID;
    m_SchoolCode = tail.schoolCode;
    m_Surname = tail.surname;
    m_Name = tail.name;
    m_SecondName = tail.secondName;
    m_DocumentSeries = tail.documentSeries;
    m_DocumentNumber = tail.documentNumber;
    m_DocumentHash = tail.documentHash;
    m_ParticipantSexCode = tail.sexCode;
    return 1;
}

void CSheet_AB::ClearData() {
    CBaseSheet::ClearData();
    m_REGIONCODE = 0;
    m_HasSignature = 0;
}

// Reads the block the same way as the registration sheet but keeps only the signature flag from
// the tail.
int CSheet_AB::_LoadSheet(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kSheetLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    _LoadBase(row);
    SheetTail tail;
    tail.Read(row);
    m_REGIONCODE = m_RegionCode;
    m_HasSignature = tail.hasSignature;
    return 1;
}

void CSheetData::ClearData() {
    m_REGIONCODE = 0;
    m_SheetID = NullGuid();
    m_PackageFK = NullGuid();
    m_FileName.Empty();
    m_SheetType.Empty();
    m_Barcode.Empty();
    m_VariantCode = 0;
    m_CrossType = 0;
    m_ImagePath.Empty();
    m_REGION = nullptr;
    m_Package = nullptr;
}

void CTovoSheet::ClearData() {
    m_RegionCode = 0;
    m_SheetID = NullGuid();
    m_PackageFK = NullGuid();
    m_FileName.Empty();
    m_DepartmentCode.Empty();
    m_TestTypeCode = 0;
    m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_StationCode = 0;
    m_AuditoriumCode.Empty();
    m_Barcode.Empty();
    m_CRC.Empty();
    m_ImageCode = 0;
    m_ImageNumber = 0;
    m_SheetNumber = 0;
    m_SheetsAmount = 0;
    m_ConditionCode = 0;
    m_ProjectBatchID = 0;
    m_Reserve01.Empty();
    m_Reserve02.Empty();
    m_REGION = nullptr;
    m_Package = nullptr;
    m_Region = nullptr;
    m_Department = nullptr;
    m_TestType = nullptr;
    m_Subject = nullptr;
    m_SheetValue = nullptr;
}

// Every field starts at zero, empty text or null, including the sheet pointer.
CTovoAnswer::CTovoAnswer()
    : m_RegionCode(0),
      m_AnswerID(CString()),
      m_SheetFK(CString()),
      m_TaskTypeCode(0),
      m_TaskNumber(0),
      m_PageNumber(0),
      m_LineNumber(0),
      m_ConditionCode(0),
      m_Sheet(nullptr) {}

CTovoAnswer::~CTovoAnswer() {}

// Resets the base part first, then the detailed-answer fields.
void CSheetData_E::ClearData() {
    CBaseSheet::ClearData();
    m_SheetCode = 0;
    m_ResponsibleCode.Empty();
    m_IsEmpty = 0;
    m_ImagePaths.Empty();
    m_ProtocolCodes.Empty();
}

void CSheet_E::ClearData() {
    CSheetData_E::ClearData();
    m_REGIONCODE = 0;
    m_DeleteType = 0;
}

// Keeps the deletion type and the detailed-answer fields from the tail. The participant fields are
// read and dropped.
int CSheet_E::_LoadSheet(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kSheetLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    _LoadBase(row);
    SheetTail tail;
    tail.Read(row);
    m_REGIONCODE = m_RegionCode;
    m_DeleteType = tail.deleteType;
    m_SheetCode = tail.sheetCode;
    m_ResponsibleCode = tail.responsibleCode;
    m_IsEmpty = tail.isEmpty;
    m_ImagePaths = tail.imagePaths;
    m_ProtocolCodes = tail.protocolCodes;
    return 1;
}

void CMarksRow_E::ClearData() {
    m_SheetCode = 0;
    m_ProtocolFile.Empty();
    m_ProtocolCode.Empty();
    m_ProtocolCrc.Empty();
    m_ThirdCheck = 0;
    m_RowNumber = 0;
}

namespace {

// Appends kMarkColumnCount texts from the row, each in its own smart pointer, to whatever marks
// already holds.
void ReadMarks(CRowReader& row, CFinalMarksRow_E& marks) {
    for (long i = 0; i < kMarkColumnCount; ++i)
        marks.Add(_smart_ptr_t<CString>(new CString(row.Text())));
}

}  // namespace

// Loads the expert marks and then the final marks of this sheet, bound to its region and
// identifier text. Both are built in locals and stored only once both queries succeed, so a
// failure leaves m_Marks and m_FinalMarks as they were.
int CSheet_E::LoadMarks(CDatabase& database, CString* error) {
    const std::vector<CDatabaseParam> key{CDatabaseParam(m_RegionCode),
                                          CDatabaseParam(m_SheetID.AsText())};
    _smart_ptr_t<CMarksData_E> marks(new CMarksData_E(*this));
    bool check = true;
    // Rows come out grouped by third check, then protocol, then row number, which is the order in
    // which they are added.
    const CString rowsSql = "SELECT " + SelectList(kMarksRowLayout, "m") +
                            " FROM dbo.sht_ExpertMarks AS m"
                            " WHERE m.REGION = ? AND m.SheetFK = ?"
                            " ORDER BY m.ThirdCheck, m.ProtocolCode, m.RowNumber";
    int ok = QorUseLoad::ForEachRow(
        database, rowsSql, key,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            CRowReader row(rs, column);
            // Here any start other than Read stops the load, Absent included.
            if (row.Begin(kMarksRowLayout, flag, error, check) != CRowReader::Read)
                return false;
            check = false;
            _smart_ptr_t<CMarksRow_E> made(new CMarksRow_E);
            // Skips SheetFK, since every row belongs to this sheet.
            row.Skip(1);
            made->SetSheetCode(row.Long());
            made->SetProtocolFile(row.Text());
            made->SetProtocolCode(row.Text());
            made->SetProtocolCrc(row.Text());
            // The setters follow kMarksRowColumns order after SheetFK, ahead of the twenty marks.
            made->SetThirdCheck(row.Int());
            made->SetRowNumber(row.Long());
            ReadMarks(row, *made);
            marks->Add(made);
            return true;
        },
        error);
    if (!ok)
        return 0;

    _smart_ptr_t<CFinalMarksData_E> finals(new CFinalMarksData_E(*this));
    const CString finalSql = "SELECT " + SelectList(kFinalMarksLayout, "f") +
                             " FROM dbo.sht_FinalMarks AS f"
                             " WHERE f.REGION = ? AND f.SheetFK = ?";
    ok = QorUseLoad::ForEachRow(
        database, finalSql, key,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            CRowReader row(rs, column);
            if (row.Begin(kFinalMarksLayout, flag, error) != CRowReader::Read)
                return false;
            row.Skip(1);
            // Every final-marks row appends its twenty values to the same finals object.
            ReadMarks(row, *finals);
            return true;
        },
        error);
    if (!ok)
        return 0;
    m_Marks = marks;
    m_FinalMarks = finals;
    return 1;
}

void CComplect::ClearData() {
    m_REGIONCODE = 0;
    m_ComplectID = NullGuid();
    m_Barcode_AB.Empty();
    m_Barcode_C.Empty();
    m_Barcode_R.Empty();
    m_Barcode_D.Empty();
    m_SheetFK_AB = NullGuid();
    m_SheetFK_C = NullGuid();
    m_SheetFK_R = NullGuid();
    m_SheetFK_D = NullGuid();
    m_RegionCode = 0;
    m_DepartmentCode.Empty();
    m_TestTypeCode = 0;
    m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_ZoneCode = 0;
    m_StuffCode.Empty();
    m_VariantCode = 0;
    m_IsTom = 0;
    m_ComplectType = 0;
    m_ExchangedID = NullGuid();
    m_REGION = nullptr;
    m_Region = nullptr;
    m_Department = nullptr;
    m_TestType = nullptr;
    m_Subject = nullptr;
}

// Follows the same contract as the sheet loaders for the 21 complect columns, read in
// kComplectColumns order.
int CComplect::_LoadComplect(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kComplectLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    m_REGIONCODE = row.Long();
    m_ComplectID = row.Guid();
    m_Barcode_AB = row.Text();
    m_Barcode_C = row.Text();
    m_Barcode_R = row.Text();
    m_Barcode_D = row.Text();
    m_SheetFK_AB = row.Guid();
    m_SheetFK_C = row.Guid();
    m_SheetFK_R = row.Guid();
    m_SheetFK_D = row.Guid();
    m_RegionCode = row.Long();
    m_DepartmentCode = row.Text();
    m_TestTypeCode = row.Long();
    m_SubjectCode = row.Long();
    m_ExamDate = row.Text();
    m_ZoneCode = row.Long();
    m_StuffCode = row.Text();
    m_VariantCode = row.Long();
    m_IsTom = row.Int();
    m_ComplectType = row.Long();
    m_ExchangedID = row.Guid();
    return 1;
}

// Links the complect the same way _InitBase links a sheet, then initialises each present sheet
// through its CBaseSheet part. The sheets' results are not checked, and the result is always 1.
int CComplect::_InitComplect(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                             CString* error) {
    m_REGION = regions.GetByCode(m_RegionCode).get();
    const SchemeLinks links =
        LinkScheme(scheme, m_RegionCode, m_DepartmentCode, m_TestTypeCode, m_SubjectCode);
    m_Region = links.region;
    m_Department = links.department;
    m_TestType = links.testType;
    m_Subject = links.subject;
    if (m_Sheet_AB)
        static_cast<CBaseSheet&>(*m_Sheet_AB)._InitBase(scheme, regions, error);
    if (m_Sheet_R)
        static_cast<CBaseSheet&>(*m_Sheet_R)._InitBase(scheme, regions, error);
    if (m_Sheet_RO)
        static_cast<CBaseSheet&>(*m_Sheet_RO)._InitBase(scheme, regions, error);
    if (m_Sheet_C)
        static_cast<CBaseSheet&>(*m_Sheet_C)._InitBase(scheme, regions, error);
    if (m_Sheet_D)
        static_cast<CBaseSheet&>(*m_Sheet_D)._InitBase(scheme, regions, error);
    return 1;
}

// Loads the list for a single key through LoadComplectArrays and moves that list into this array's
// base part. On failure this array is left unchanged.
int CComplectArray::LoadComplectArray(const long& region, const CGuid& humanTestID,
                                      CDatabase& database, CString* error) {
    std::vector<CComplectArray> lists;
    if (!LoadComplectArrays({{region, humanTestID}}, lists, database, error))
        return 0;
    static_cast<_smart_array_t<CComplect>&>(*this) = std::move(lists[0]);
    return 1;
}

// One query loads the complects of every region and human-test pair, each with its four sheets,
// and sorts them into lists in the order of keys. The marks of the two detailed-answer sheets and
// the answers of the short-answer sheet are then loaded one by one. lists is replaced only when
// all of this succeeds.
int CComplectArray::LoadComplectArrays(const std::vector<std::pair<long, CGuid>>& keys,
                                       std::vector<CComplectArray>& lists, CDatabase& database,
                                       CString* error) {
    std::vector<CComplectArray> fresh(keys.size());
    // Keyed by one text: a pair holding a CString would compare the texts' addresses.
    std::map<CString, size_t> slots;
    // regions and tests are bound as two arrays that the query unnests in step, pairing the i-th
    // region with the i-th test.
    std::vector<CString> regions;
    std::vector<CString> tests;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The test identifier is normalised with UpperGuid and the region is written with %ld. The
        // row side below builds its key text the same way, so region 77 gives "77/" followed by
        // the test text.
        CString test = keys[i].second.AsText();
        QorUseLoad::UpperGuid(test);
        CString region;
        region.Format("%ld", keys[i].first);
        // For a key given twice, emplace keeps the first index, so the later list stays empty.
        slots.emplace(region + "/" + test, i);
        regions.push_back(region);
        tests.push_back(test);
    }
    // The key columns come first: the row's human test names its list.
    const CString sql = "SELECT c.REGION AS KeyRegion, c.HumanTestFK AS KeyTest, " +
                        SelectList(kComplectLayout, "c") + ", " + SelectList(kSheetLayout, "r") +
                        ", " + SelectList(kSheetLayout, "ab") + ", " +
                        SelectList(kSheetLayout, "sc") + ", " + SelectList(kSheetLayout, "sd") +
                        " FROM dbo.sht_Complects AS c"
                        " JOIN unnest(CAST(? AS int[]), CAST(? AS uuid[])) AS k(REGION, TestID)"
                        " ON c.REGION = k.REGION AND c.HumanTestFK = k.TestID"
                        " LEFT JOIN dbo.sht_Sheets_C AS r ON r.SheetID = c.SheetFK_R"
                        " LEFT JOIN dbo.sht_Sheets_C AS ab ON ab.SheetID = c.SheetFK_AB"
                        " LEFT JOIN dbo.sht_Sheets_C AS sc ON sc.SheetID = c.SheetFK_C"
                        " LEFT JOIN dbo.sht_Sheets_C AS sd ON sd.SheetID = c.SheetFK_D"
                        " WHERE c.DeleteType = 0"
                        " ORDER BY c.HumanTestFK, c.ComplectID";
    bool check = true;
    // With no keys no query runs and loaded is true, so lists ends up empty.
    const int loaded =
        keys.empty() ||
        QorUseLoad::ForEachRow(
            database, sql, {QorUseLoad::ArrayParam(regions), QorUseLoad::ArrayParam(tests)},
            [&](CRecordset& rs) {
                long column = 0;
                int flag = 0;
                // Reading KeyRegion and KeyTest moves column to the start of the complect block.
                CRowReader key(rs, column);
                CString region;
                region.Format("%ld", key.Long());
                // The key text is built as in the key loop. A row whose text matches no slot is
                // still loaded but goes into no list.
                const auto slot = slots.find(region + "/" + key.Guid());
                _smart_ptr_t<CComplect> complect(new CComplect);
                if (!complect->_LoadComplect(column, rs, flag, error, check))
                    return false;
                // A sheet whose key is NULL is absent: its pointer stays empty.
                auto sheet = [&](auto made, auto& target) {
                    // This flag is set when the sheet block is absent, in which case the made
                    // sheet is dropped.
                    int absent = 0;
                    if (!made->_LoadSheet(column, rs, absent, error, check))
                        return false;
                    if (!absent)
                        target = made;
                    return true;
                };
                // The four blocks are read in the order the query selects them: R, AB, C, then D.
                // Each starts where the previous load left column, and the first failure skips the
                // rest.
                const bool ok =
                    sheet(_smart_ptr_t<CSheet_R>(new CSheet_R), complect->m_Sheet_R) &&
                    sheet(_smart_ptr_t<CSheet_AB>(new CSheet_AB), complect->m_Sheet_AB) &&
                    sheet(_smart_ptr_t<CSheet_E>(new CSheet_E('C')), complect->m_Sheet_C) &&
                    sheet(_smart_ptr_t<CSheet_E>(new CSheet_E('D')), complect->m_Sheet_D);
                check = false;
                // A complect is added only when all four sheet loads succeeded and its key matched
                // a slot.
                if (ok && slot != slots.end())
                    fresh[slot->second].Add(complect);
                return ok;
            },
            error);
    if (!loaded)
        return 0;
    // Marks and answers are loaded only after the complect query has finished, one query per
    // sheet. The first failure returns 0 and leaves lists as it was.
    for (const CComplectArray& list : fresh) {
        for (const _smart_ptr_t<CComplect>& complect : list) {
            for (const _smart_ptr_t<CSheet_E>& sheet : {complect->m_Sheet_C, complect->m_Sheet_D}) {
                if (sheet && !sheet->LoadMarks(database, error))
                    return 0;
            }
            if (complect->m_Sheet_AB && !complect->m_Sheet_AB->LoadAnswers(database, error))
                return 0;
        }
    }
    lists = std::move(fresh);
    return 1;
}

// Initialises each complect in order, skipping empty entries, and returns 0 as soon as one
// initialisation returns 0.
int CComplectArray::InitComplectArray(const SCHEME::CScheme& scheme,
                                      const RBD::CRegionArray& regions, CString* error) {
    for (const _smart_ptr_t<CComplect>& complect : *this) {
        if (complect && !complect->_InitComplect(scheme, regions, error))
            return 0;
    }
    return 1;
}
