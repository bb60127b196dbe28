#pragma once

// One release of the test scheme stored in the database: the whole scheme file in
// dat_SchemeVersions under a numeric version ID, with its date and the contents kind it was
// stored as, plus flat copies of its main lists (test types, subjects, mark borders, sheets,
// waves, exams) in the dat_ tables for reports and other programs. The stored bytes are held
// only while an operation needs them.
#include "CData.h"
#include "CSchemeHeader.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace SCHEME {

class CScheme;

class QOR_DAT_API CSchemeVersion : public _non_copyable_t {
public:
    CSchemeVersion();
    ~CSchemeVersion() override;

    /// Stores `scheme` as a new version (converted to `typeCode` when its contents kind differs)
    /// with its flat copies, in one transaction. With `sheetsFilter` set, the subject sheets of
    /// the scheme other than codes 3 and 9 are removed first (the caller's scheme changes). An
    /// empty pointer on failure, nothing stored.
    static _smart_ptr_t<CSchemeVersion> CreateDB(CScheme& scheme, const int& sheetsFilter,
                                                 const CString& versionID,
                                                 const CString& versionDate, const long& typeCode,
                                                 CDatabase& database, CString* error = nullptr);

    /// Adds this version's dat_SchemeVersions row with the stored bytes.
    int InsertDB(CDatabase& database, CString* error = nullptr);
    /// Rewrites date, contents kind and bytes of this version's row.
    int UpdateDB(CDatabase& database, CString* error = nullptr);
    /// Deletes this version from dat_SchemeVersions and its flat copies, in one transaction.
    int DeleteDB(CDatabase& database, CString* error = nullptr);
    /// Reads ID, date, contents kind and the leading bytes of the stored scheme (enough for its
    /// header) from four columns of the current row, starting at `column`, which advances by 4.
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error = nullptr);
    /// Fills `scheme` from this version's stored bytes (cross references left unresolved).
    int LoadScheme(CScheme& scheme, CDatabase& database, CString* error = nullptr);
    /// Writes this version's stored bytes to a file.
    int SaveScheme(const CString& path, CDatabase& database, CString* error = nullptr);
    /// 1 when the history rows of the scheme can be read.
    int MakeHistoryLog(const CScheme& scheme, CDatabase& database, CString* error = nullptr);

    /// Empties the texts, zeroes the contents kind and drops the stored bytes; the header stays.
    void ClearData();
    /// "12.5 от 01.02.2026".
    CString ToString() const;

    CString GetSchemeVersionID() const { return m_versionID; }
    CString GetSchemeVersionDate() const { return m_versionDate; }
    long GetSchemeTypeCode() const { return m_typeCode; }
    _smart_ptr_t<CData> GetSchemeData() const { return m_data; }
    _smart_ptr_t<CSchemeHeader> GetHeader() const { return m_header; }

protected:
    /// Writes the flat copy rows of `scheme` under this version's ID.
    int _AddDataDB(const CScheme& scheme, CDatabase& database, CString* error) const;
    /// Reads this version's stored bytes; fails when no stored version has exactly this ID.
    int _LoadData(CDatabase& database, CString* error);
    /// Serialises `scheme` (converted to this version's contents kind when it differs) into the
    /// stored bytes.
    int _LoadData(CScheme& scheme, CString* error);

private:
    CString m_versionID;
    CString m_versionDate;
    long m_typeCode = 0;
    _smart_ptr_t<CData> m_data;
    _smart_ptr_t<CSchemeHeader> m_header;
};

/// Every stored version, in the order they were read.
class QOR_DAT_API CSchemeVersionArray : public _smart_array_t<CSchemeVersion> {
public:
    /// Appends every stored version, lowest ID first (what the array held stays).
    int LoadDB(CDatabase& database, CString* error = nullptr);
    /// The first version whose ID text equals `versionID`; empty when none.
    _smart_ptr_t<CSchemeVersion> GetByID(const CString& versionID) const;
};

}  // namespace SCHEME
