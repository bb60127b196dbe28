#pragma once

#include "CDbFieldsCollection.h"
#include "CRecordset.h"
#include "CString.h"
#include "QorUtilExport.h"

class CDatabase;

namespace Database {

/// A recordset whose columns are bound through a CDbFieldsCollection instead of a hand-written
/// field exchange. A record class fills m_Collection in its constructor; Open with no SQL runs
/// its SelectQuery, a bare table name becomes a SELECT of the bound columns.
class QOR_UTIL_API CRecordsetEx : public CRecordset {
public:
    explicit CRecordsetEx(CDatabase* database = nullptr);
    ~CRecordsetEx() override;

    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, LPCTSTR sql = nullptr,
              DWORD options = none) override;
    void Move(long rows, WORD fetchType = 6 /* SQL_FETCH_RELATIVE */) override;
    /// This layer reads only: 0 for multi-row fetch, else the illegal-mode CDBException*.
    BOOL Update();
    void MoveNext();

    CString& Field(CString name, int withAlias = 1) { return m_Collection.Field(name, withAlias); }
    CString& FieldsList(int withAlias = 1, CString separator = ", ") {
        return m_Collection.FieldsList(withAlias, separator);
    }
    const CString& GetTableName(int withAlias = 0) { return m_Collection.GetTableName(withAlias); }
    int& IsIgnoringTruncateWarning() { return m_bIgnoreTruncate; }
    /// Whether every bound column of the current row was NULL.
    int IsAllNull() const { return m_bAllNull; }
    CDbFieldsCollection& GetCollection() { return m_Collection; }

protected:
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;
    /// Drops leading blanks, line breaks and semicolons from `sql`, then builds as the base.
    void BuildSQL(LPCTSTR sql) override;
    /// Leaves complete statements alone; a table name becomes
    /// "SELECT a,b  FROM table" over the bound columns.
    void BuildSelectSQL() override;
    void ThrowDBException(short retCode, void* hstmt = nullptr) override;

    CDbFieldsCollection m_Collection;
    /// Default SQL of the record class; SelectQuery when empty.
    CString m_strDefaultSQL;
    int m_bAllNull = 0;
    int m_bIgnoreTruncate = 0;
};

/// 1 when the database is an Access (Jet) file rather than a server.
QOR_UTIL_API int IsJetDB(CDatabase& database, CString* error = nullptr);

}  // namespace Database
