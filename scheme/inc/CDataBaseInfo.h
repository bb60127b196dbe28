#pragma once

// What kind of scheme database a connection leads to, from one probe query.
#include "CString.h"
#include "QorDatExport.h"

class CDatabase;
class CDbDialect;

namespace SCHEME {

class QOR_DAT_API CDataBaseInfo {
public:
    /// The probe for a server: history table, master scheme tables, the number of stored
    /// versions and the byte length of the newest one.
    static CString Query(const CDbDialect& dialect);

    /// Runs the probe; 1 when it ran and was read (failures are logged).
    int LoadDB(CDatabase& database, CString* error = nullptr);

    /// 1 when dbo.sc_History exists.
    long HasHistory() const { return m_hasHistory; }
    /// 1 when both dbo.sc_TestTypes and sc_Exams exist.
    long HasMasterScheme() const { return m_hasMasterScheme; }
    /// The number of stored versions (0 without the table).
    long HasSchemeVersion() const { return m_hasSchemeVersion; }
    /// The byte length of the newest stored version (0 without the table).
    long GetSchemeVersionSize() const { return m_schemeVersionSize; }

private:
    long m_hasHistory = 0;
    long m_hasMasterScheme = 0;
    long m_hasSchemeVersion = 0;
    long m_schemeVersionSize = 0;
};

}  // namespace SCHEME
