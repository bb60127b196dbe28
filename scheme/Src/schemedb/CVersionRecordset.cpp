/*
 * Binds the dat_SchemeVersions table's version ID, date, type code and scheme blob to an MFC
 * recordset through record field exchange.
 */
#include "CVersionRecordset.h"

namespace SCHEME {

CVersionRecordset::CVersionRecordset(CDatabase* database) : CRecordset(database) {
    // This count must match the four RFX calls in DoFieldExchange.
    m_nFields = 4;
}

CVersionRecordset::~CVersionRecordset() = default;

CString CVersionRecordset::GetDefaultSQL() {
    return "[dbo].[dat_SchemeVersions]";
}

void CVersionRecordset::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(fx, "[SchemeVersionID]", m_SchemeVersionID, 255);
    RFX_Text(fx, "[SchemeVersionDate]", m_SchemeVersionDate, 255);
    RFX_Long(fx, "[SchemeTypeCode]", m_SchemeTypeCode);
    RFX_LongBinary(fx, "[SchemeData]", m_SchemeData);
}

}  // namespace SCHEME
