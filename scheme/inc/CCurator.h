#pragma once

#include "CArchive.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace SCHEME {

class CScheme;

/// A curator of the scheme's dictionary: a number, a name and the user name the appeal reading
/// station knows the curator by.
class QOR_DAT_API CCurator {
public:
    CCurator();
    /// Copies every member, the validity and its text included.
    CCurator(const CCurator& other) = default;
    /// Copies the code, the name and the user name only.
    CCurator& operator=(const CCurator& other);
    virtual ~CCurator();

    void ClearData();

    long GetCuratorCode() const { return m_CuratorCode; }
    long& GetCuratorCodeRef() { return m_CuratorCode; }
    CString GetCuratorName() const { return m_CuratorName; }
    CString& GetCuratorNameRef() { return m_CuratorName; }
    void SetCuratorName(const CString& name) { m_CuratorName = name; }
    CString GetKorvaneUser() const { return m_KorvaneUser; }
    CString& GetKorvaneUserRef() { return m_KorvaneUser; }
    void SetKorvaneUser(const CString& user) { m_KorvaneUser = user; }
    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// "03 - Name".
    CString ToString() const;
    /// A new shared curator with the source's code, name and user name.
    static _smart_ptr_t<CCurator> Create(const CCurator& source);

    /// Reads one row from `column` on (code, name, user name) and moves `column` past it;
    /// `isNull` tells whether the code column was empty (nothing else is then read).
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);
    int InsertDB(CDatabase& database, CString* error) const;
    /// Writes the row with this curator's code.
    int UpdateDB(CDatabase& database, CString* error) const;
    int DeleteDB(CDatabase& database, CString* error) const;
    /// A curator refers to nothing: always 1.
    int InitPointers(const CScheme& scheme, CString* error);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CCurator& curator);

private:
    CString m_CuratorName;
    CString m_KorvaneUser;
    int m_IsValid = 1;
    CString m_ErrorMessage;
    long m_CuratorCode = 0;
};

/// The record: the code (32 bits), the name, the user name.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CCurator& curator);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CCurator& curator);

}  // namespace SCHEME
