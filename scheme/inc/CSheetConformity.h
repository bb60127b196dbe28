#pragma once

#include <functional>

#include "CArchive.h"
#include "CEnum.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace SCHEME {

class CScheme;

class CSheet;

/// A conformity's own values, as the scheme conversion passes them.
struct SHEETCONFORMITY {
    long SheetConformityID = 0;
    long SheetFK = 0;
    long DatabaseFieldCode = 0;
    CString SheetFieldName;
};

/// Finds a sheet of the scheme by its ID; null when the scheme has none with that ID.
using SheetFinder = std::function<const CSheet*(const long& sheetID)>;

/// Which field of an answer sheet carries the value of one database field: a code of the fixed
/// table of database fields paired with the name of a field placed on the sheet.
class QOR_DAT_API CSheetConformity : public _non_copyable_t {
public:
    CSheetConformity();
    ~CSheetConformity() override;

    void ClearData();

    /// The database field codes: each code names a result database column as "Table.Column".
    /// Every part of the system shares these numbers.
    static CEnum* GetDatabaseFields();

    long GetSheetConformityID() const { return m_values.SheetConformityID; }
    long GetSheetFK() const { return m_values.SheetFK; }
    long GetDatabaseFieldCode() const { return m_values.DatabaseFieldCode; }
    CString GetSheetFieldName() const { return m_values.SheetFieldName; }
    /// The sheet and the code's table entry once the pointers are set up; null before.
    const CSheet* GetSheet() const { return m_Sheet; }
    const CEnum::CItem* GetDatabaseField() const { return m_DatabaseField; }
    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// "Table.Column ---> field name" (the left side is empty until the pointers are set up).
    CString ToString() const;

    /// Takes the record's four values; the resolved sheet and database field are cleared.
    CSheetConformity& operator=(const SHEETCONFORMITY& record);
    operator SHEETCONFORMITY() const;
    /// A new shared conformity with the record's values; ID 0 takes the next free ID.
    static _smart_ptr_t<CSheetConformity> Create(const SHEETCONFORMITY& record);
    /// The next conformity ID (one above the highest seen or given out).
    static long NextID();

    /// Reads one row from `column` on (four columns) and moves `column` past it; `isNull` tells
    /// whether the ID column was empty (nothing else is then read).
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);
    int InsertDB(CDatabase& database, CString* error) const;
    /// Writes the row with this conformity's ID.
    int UpdateDB(CDatabase& database, CString* error) const;
    int DeleteDB(CDatabase& database, CString* error) const;
    /// Finds the sheet of SheetFK and the code's table entry; 0 with a message in front of the
    /// error text for either that is missing.
    int InitPointers(const SheetFinder& findSheet, CString* error);
    /// The same against the scheme's sheets.
    int InitPointers(const CScheme& scheme, CString* error);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CSheetConformity& conformity);

private:
    SHEETCONFORMITY m_values;  // the four values of the record
    const CSheet* m_Sheet = nullptr;
    const CEnum::CItem* m_DatabaseField = nullptr;
    int m_IsValid = 1;
    CString m_ErrorMessage;
};

/// The record: ID, sheet ID, database field code (32 bits each), the sheet field's name.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CSheetConformity& conformity);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CSheetConformity& conformity);

}  // namespace SCHEME
