// Experts and their check protocols: clearing, and loading an exam's experts with the protocols
// they wrote and the sheets each protocol covers.
#include <unordered_map>

#include "CExpertProtocol.h"
#include "CRecordset.h"
#include "CStringHash.h"
#include "RecordLoading.h"
#include "SheetColumns.h"
#include "NullGuid.h"

using QorUseLoad::Internal::NullGuid;

using QorUseLoad::CRowReader;
using namespace QorUseLoad::Internal;

namespace {

// Converts a database timestamp to CTime. A year of 0 means no value and gives CTime(0), the same
// value ClearData uses for empty times.
CTime AsTime(const DBTimeStamp& stamp) {
    if (stamp.year == 0)
        return CTime(0);
    return CTime(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
}

}  // namespace

void CExpert::ClearData() {
    m_ExpertCode = 0;
    m_Surname.Empty();
    m_Name.Empty();
    m_SecondName.Empty();
    m_EducationCode = 0;
    m_Post.Empty();
    m_Employment.Empty();
    m_Seniority = 0;
    m_RegionCode = 0;
    m_PositionID = NullGuid();
    m_ExpertID = NullGuid();
    m_ExamID = 0;
    m_TestTypeCode = 0;
    m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_ExpertIdentity.Empty();
}

// Reads the expert block at column, advancing it. On Read all sixteen fields are filled and 1 is
// returned. On Absent nothing is read and 1 is returned. Any other start gives 0.
int CExpert::_LoadExpert(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kExpertLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    // Fields are read in kExpertColumns order, which the select list in LoadExpertProtocol repeats
    // by hand.
    m_ExpertCode = row.Long();
    m_Surname = row.Text();
    m_Name = row.Text();
    m_SecondName = row.Text();
    m_EducationCode = row.Long();
    m_Post = row.Text();
    m_Employment = row.Text();
    m_Seniority = row.Long();
    m_RegionCode = row.Long();
    m_PositionID = row.Guid();
    m_ExpertID = row.Guid();
    m_ExamID = row.Long();
    m_TestTypeCode = row.Long();
    m_SubjectCode = row.Long();
    m_ExamDate = row.Text();
    m_ExpertIdentity = row.Text();
    return 1;
}

void CProtocol::ClearData() {
    m_ProtocolCode.Empty();
    m_ProjectProtocolID = 0;
    m_ExpertCode = 0;
    m_TestTypeCode = 0;
    m_SubjectCode = 0;
    m_ProtocolTypeCode = 0;
    m_ImagePath.Empty();
    m_ImageCrc.Empty();
    m_RegionCode = 0;
    m_ProtocolID = NullGuid();
    m_PackageFK = NullGuid();
    m_ExamID = 0;
    m_ExamDate.Empty();
    m_DeleteType = 0;
    m_ProjectBatchID = 0;
    // CTime(0) is the empty time, the same value AsTime returns for a zero-year stamp.
    m_BeginTime = CTime(0);
    m_EndTime = CTime(0);
    // The alternatives filled by SetAlternative are dropped as well.
    m_Alts.clear();
}

// Follows the same contract as _LoadExpert, applied to the seventeen protocol columns.
int CProtocol::_LoadProtocol(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kProtocolLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    m_ProtocolCode = row.Text();
    m_ProjectProtocolID = row.Long();
    m_ExpertCode = row.Long();
    m_TestTypeCode = row.Long();
    m_SubjectCode = row.Long();
    m_ProtocolTypeCode = row.Long();
    m_ImagePath = row.Text();
    m_ImageCrc = row.Text();
    m_RegionCode = row.Long();
    m_ProtocolID = row.Guid();
    m_PackageFK = row.Guid();
    m_ExamID = row.Long();
    m_ExamDate = row.Text();
    m_DeleteType = row.Long();
    m_ProjectBatchID = row.Long();
    // BeginTime and EndTime are the last two columns. A zero-year stamp becomes CTime(0).
    m_BeginTime = AsTime(row.TimeStamp());
    m_EndTime = AsTime(row.TimeStamp());
    return 1;
}

// Replaces the four arrays with new empty ones, so none of them is null after clearing.
void CExpertProtocol::ClearData() {
    m_Experts = _smart_ptr_t<CExpertArray>(new CExpertArray);
    m_Protocols = _smart_ptr_t<CProtocolArray>(new CProtocolArray);
    m_Sheets = _smart_ptr_t<CSheetDataArray_E>(new CSheetDataArray_E);
    m_Marks = _smart_ptr_t<CMarksRowArray_E>(new CMarksRowArray_E);
}

// Runs three queries, each bound to the same region and exam key: experts, then their protocols,
// then the sheets each protocol covers. Results are built in locals and stored in m_Experts and
// m_Protocols only after all three succeed. Any failure returns 0 and leaves those members
// unchanged.
int CExpertProtocol::LoadExpertProtocol(const long& region, const long& examID, CDatabase& database,
                                        CString* error) {
    const std::vector<CDatabaseParam> key{CDatabaseParam(region), CDatabaseParam(examID)};
    _smart_ptr_t<CExpertArray> experts(new CExpertArray);
    // Raw pointers into experts, valid while experts holds them. An expert with two matching
    // positions yields two rows. Both are added, and the later one wins in this map.
    std::unordered_map<long, CExpert*> byCode;
    bool check = true;
    int ok = QorUseLoad::ForEachRow(
        database,
        "SELECT e.ExpertCode, e.Surname, e.Name, e.SecondName, e.EducationCode, e.Post,"
        " e.Employment, e.Seniority, e.REGION, p.PositionID, e.ExpertID, p.ExamID,"
        " p.TestTypeCode, p.SubjectCode, p.ExamDate, e.ExpertIdentity"
        " FROM dbo.rbd_Experts AS e"
        " JOIN dbo.rbd_ExpertPositions AS p ON p.ExpertFK = e.ExpertID"
        " WHERE e.REGION = ? AND p.ExamID = ? AND e.IsDeleted = 0"
        " ORDER BY e.ExpertCode",
        key,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            _smart_ptr_t<CExpert> expert(new CExpert);
            if (!expert->_LoadExpert(column, rs, flag, error, check))
                return false;
            check = false;
            byCode[expert->GetExpertCode()] = expert.get();
            experts->Add(expert);
            return true;
        },
        error);
    if (!ok)
        return 0;

    _smart_ptr_t<CProtocolArray> protocols(new CProtocolArray);
    std::unordered_map<CString, CProtocol*, CStringHash<CString>> byID;
    // check is reset so the first protocol row is checked against its own layout.
    check = true;
    ok = QorUseLoad::ForEachRow(
        database,
        "SELECT " + SelectList(kProtocolLayout, "t") +
            " FROM dbo.sht_Protocols AS t"
            " WHERE t.REGION = ? AND t.ExamID = ? AND t.DeleteType = 0"
            " ORDER BY t.ExpertCode, t.ProjectProtocolID",
        key,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            _smart_ptr_t<CProtocol> protocol(new CProtocol);
            if (!protocol->_LoadProtocol(column, rs, flag, error, check))
                return false;
            check = false;
            // Protocols are found again by the text of their identifier when the sheet rows
            // arrive. Each sheet row is matched by its ProtocolFK text, so both sides must come
            // out in the same text form.
            byID[protocol->m_ProtocolID.AsText()] = protocol.get();
            // A protocol whose expert was not loaded stays in protocols but is attached to no
            // expert. Otherwise it goes into the expert's map under its ProjectProtocolID,
            // replacing any earlier protocol with the same number.
            if (const auto found = byCode.find(protocol->GetExpertCode()); found != byCode.end())
                found->second->GetProtocols()[protocol->GetProjectProtocolID()] = protocol;
            protocols->Add(protocol);
            return true;
        },
        error);
    if (!ok)
        return 0;

    ok = QorUseLoad::ForEachRow(
        database,
        "SELECT s.ProtocolFK, s.Barcode, s.Alt, s.AltValue FROM dbo.sht_ProtocolSheets AS s"
        " JOIN dbo.sht_Protocols AS t ON t.ProtocolID = s.ProtocolFK"
        " WHERE t.REGION = ? AND t.ExamID = ? AND t.DeleteType = 0",
        key,
        [&](CRecordset& rs) {
            // Columns are read by position without Begin, in the order ProtocolFK, Barcode, Alt,
            // AltValue.
            long column = 0;
            CRowReader row(rs, column);
            const CString protocolID = row.Guid();
            const CString barcode = row.Text();
            const long alt = row.Long();
            const long value = row.Long();
            // Rows for unknown protocols are ignored. alt is narrowed to short and value to int.
            if (const auto found = byID.find(protocolID); found != byID.end())
                found->second->SetAlternative(barcode, static_cast<short>(alt),
                                              static_cast<int>(value));
            return true;
        },
        error);
    if (!ok)
        return 0;
    m_Experts = experts;
    m_Protocols = protocols;
    return 1;
}
