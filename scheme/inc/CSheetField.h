#pragma once

#include "CArchive.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace SCHEME {

class CScheme;

class CField;
class CFieldArray;
class CSheet;
class CSheetArray;

/// A sheet field's own values, as the scheme conversion passes them.
struct SHEETFIELD {
    long SheetFieldID = 0;
    long SheetFK = 0;
    long FieldFK = 0;
    long FieldNumber = 0;
    long FieldOrder = 0;
    long LeftTopX = 0;
    long LeftTopY = 0;
    long FieldWidth = 0;
    long FieldHeight = 0;
    long FieldBox = 0;
};

/// One field kind placed on an answer sheet: its rectangle in the sheet's pixels, the side of its
/// boxes, its number on the sheet and its place in the order of entry (0 or less: not entered
/// in turn).
class QOR_DAT_API CSheetField : public _non_copyable_t {
public:
    CSheetField();
    ~CSheetField() override;

    void ClearData();

    long GetSheetFieldID() const { return m_values.SheetFieldID; }
    long GetSheetFK() const { return m_values.SheetFK; }
    long GetFieldFK() const { return m_values.FieldFK; }
    long GetFieldNumber() const { return m_values.FieldNumber; }
    long GetFieldOrder() const { return m_values.FieldOrder; }
    long GetLeftTopX() const { return m_values.LeftTopX; }
    long GetLeftTopY() const { return m_values.LeftTopY; }
    long GetFieldWidth() const { return m_values.FieldWidth; }
    long GetFieldHeight() const { return m_values.FieldHeight; }
    long GetFieldBox() const { return m_values.FieldBox; }
    /// The sheet and the field kind once the pointers are set up; null before.
    const CSheet* GetSheet() const { return m_Sheet; }
    const CField* GetField() const { return m_Field; }
    /// The field kind's name, with its occurrence number ("%02d") when the kind stands on the
    /// sheet more than once; empty until the sheet's fields are set up.
    const CString& GetFieldName() const { return m_FieldName; }
    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// The display name.
    CString ToString() const;

    /// Takes the record's ten values; the resolved pointers and the display name are cleared.
    CSheetField& operator=(const SHEETFIELD& record);
    operator SHEETFIELD() const;
    /// A new shared sheet field with the record's values; ID 0 takes the next free ID.
    static _smart_ptr_t<CSheetField> Create(const SHEETFIELD& record);
    /// The next sheet field ID (one above the highest seen or given out).
    static long NextID();

    /// Reads one row from `column` on (ten columns) and moves `column` past it; `isNull` tells
    /// whether the ID column was empty (nothing else is then read).
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);
    int InsertDB(CDatabase& database, CString* error) const;
    /// Writes the row with this sheet field's ID.
    int UpdateDB(CDatabase& database, CString* error) const;
    int DeleteDB(CDatabase& database, CString* error) const;
    /// Finds the sheet of SheetFK and the field kind of FieldFK; 0 with a message in place of
    /// the error text for either that is missing.
    int InitPointers(const CSheetArray& sheets, const CFieldArray& fields, CString* error);
    /// The same against the scheme's sheets and field kinds.
    int InitPointers(const CScheme& scheme, CString* error);

    friend class CSheetFieldArray;
    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CSheetField& field);

private:
    SHEETFIELD m_values;  // the ten values of the record
    const CSheet* m_Sheet = nullptr;
    const CField* m_Field = nullptr;
    CString m_FieldName;
    int m_IsValid = 1;
    CString m_ErrorMessage;
};

/// The record: the ten values in member order, 32 bits each.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CSheetField& field);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CSheetField& field);

}  // namespace SCHEME
