/*
 * Holds one station's code and name, copies and archives them, and fills them from a station
 * procedure row read through ReadRows, where column 0 is the code and column 1 the name.
 */
#include "CQORStationDescription.h"

#include "CArchive.h"
#include "CRecordset.h"
#include "DbReader.h"
#include "NetStatements.h"
#include "RecordRows.h"
#include "Recordset.h"

// The base is built fresh rather than copied; only the code and the name carry over.
CQORStationDescription::CQORStationDescription(const CQORStationDescription& other)
    : _non_copyable_t(),
      m_nStationCode(other.m_nStationCode),
      m_strStationName(other.m_strStationName) {}

CQORStationDescription& CQORStationDescription::operator=(const CQORStationDescription& other) {
    m_nStationCode = other.m_nStationCode;
    m_strStationName = other.m_strStationName;
    return *this;
}

CQORStationDescription::~CQORStationDescription() = default;

void CQORStationDescription::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The code is written as an int, so loading reads an int back before assigning it; both
        // branches must keep the same order and width.
        ar << static_cast<int>(m_nStationCode) << m_strStationName;
        return;
    }
    int code;
    ar >> code >> m_strStationName;
    m_nStationCode = code;
}

namespace QorNet::Internal {

void ReadStationRow(CRecordset& rs, CQORStationDescription& station) {
    long code = 0;
    CString name;
    Recordset::GetFieldValue(rs, short(0), code);
    Recordset::GetFieldValue(rs, short(1), name);
    station.SetStationCode(code);
    station.SetStationName(name);
}

}  // namespace QorNet::Internal

int CQORStationDescription::ReadByID(CConnectionDB& connection, long code, CString* error) {
    return QorNet::Internal::ReadRows(
        connection, "CQORStationDescription::ReadByID", QorNet::Internal::kGetStationByID,
        {CDatabaseParam(code)},
        [this](CRecordset& rs) {
            // Both fields are cleared first, so a station that returns no row leaves code 0 and an
            // empty name, which CQORSession::Crossbelt detects by the code mismatch.
            m_nStationCode = 0;
            m_strStationName.Empty();
            if (!rs.IsEOF())
                QorNet::Internal::ReadStationRow(rs, *this);
        },
        error);
}
