/*
 * Maps one region, a numeric code and a name, between the REGION record, the sca_Regions table and
 * the scheme file. The REGION conversions, LoadDB, the three statements and the archive operators
 * all carry the same two fields, code first. The statements are keyed by the code, and each
 * database call gives 0 with the error text set when a framework exception is thrown.
 */
#include "CRegion.h"

#include "Recordset.h"
#include "element/ElementRecord.h"

namespace SCHEME {

CRegion::CRegion() {
    ClearData();
}

CRegion::~CRegion() = default;

void CRegion::ClearData() {
    m_RegionCode = 0;
    m_RegionName.Empty();
}

// The code is padded to two digits, so code 3 with name South gives "03 - South".
CString CRegion::ToString() const {
    CString text;
    text.Format("%02d - %s", int(m_RegionCode), m_RegionName.GetString());
    return text;
}

CRegion& CRegion::operator=(const REGION& record) {
    m_RegionCode = record.RegionCode;
    m_RegionName = record.RegionName;
    return *this;
}

CRegion::operator REGION() const {
    REGION record;
    record.RegionCode = m_RegionCode;
    record.RegionName = m_RegionName;
    return record;
}

_smart_ptr_t<CRegion> CRegion::Create(const REGION& record) {
    _smart_ptr_t<CRegion> region(new CRegion);
    *region = record;
    return region;
}

// Reads two columns from `column` on, and moves the cursor by 2 before reading. When the code
// column gives no value, isNull is set and the name is not read.
int CRegion::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CRegion::LoadDB");
    const short first = short(column);
    column += 2;
    return QorDat::Internal::Guarded(comment, [&] {
        isNull = !Recordset::GetFieldValue(recordset, first, m_RegionCode);
        if (!isNull)
            Recordset::GetFieldValue(recordset, short(first + 1), m_RegionName);
    });
}

int CRegion::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CRegion::InsertDB");
    return QorDat::Internal::Execute(
        database, "INSERT INTO sca_Regions (RegionCode, RegionName) VALUES (?, ?)",
        {m_RegionCode, m_RegionName}, comment);
}

// The code is both written and matched in WHERE, so only the name of the row with this code
// changes.
int CRegion::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CRegion::UpdateDB");
    return QorDat::Internal::Execute(database,
                                     "UPDATE sca_Regions\n"
                                     "SET RegionCode = ?,\n"
                                     "    RegionName = ?\n"
                                     "WHERE (RegionCode = ?)",
                                     {m_RegionCode, m_RegionName, m_RegionCode}, comment);
}

int CRegion::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CRegion::DeleteDB");
    return QorDat::Internal::Execute(database, "DELETE FROM sca_Regions WHERE (RegionCode = ?)",
                                     {m_RegionCode}, comment);
}

int CRegion::InitPointers(const CScheme&, CString*) {
    return 1;
}

// Reads code, then name, matching operator<<. A framework exception marks the region invalid and
// is rethrown as a scheme exception carrying the position and the code.
CArchive& operator>>(CArchive& archive, CRegion& region) {
    QorDat::Internal::ReadRecord(
        archive, region.m_IsValid, region.m_ErrorMessage,
        [&] { archive >> region.m_RegionCode >> region.m_RegionName; },
        [&](ULONGLONG position, const CString&) {
            CString context;
            context.Format("[%08X]: Ошибка при чтении региона: %d", unsigned(position),
                           int(region.m_RegionCode));
            return context;
        });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CRegion& region) {
    return archive << region.GetRegionCode() << region.GetRegionName();
}

}  // namespace SCHEME
