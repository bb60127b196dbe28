#pragma once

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

/// A field kind's own values, as the scheme conversion passes them.
struct FIELD {
    long FieldID = 0;
    CString FieldName;
    long FieldTypeCode = 0;
    int IsVisible = 0;
    int IsReadOnly = 0;
    long MaxTextLength = 0;
    CString Alphabet;
    long BoxCountX = 0;
    long BoxCountY = 0;
    long RouteTypeCode = 0;
    long VisibleMask = 0;
    int IsSingle = 0;
};

/// A field kind of the answer forms, which the fields placed on the blanks refer to by ID: its
/// type, visibility, text limits, its grid of boxes and the order in which they are numbered.
class QOR_DAT_API CField : public _non_copyable_t {
public:
    CField();
    ~CField() override;

    void ClearData();

    /// The field types, in code order 0 to 7.
    static CEnum* GetFieldTypes();
    /// The directions in which the marks of a field are numbered, codes 0 to 2.
    static CEnum* GetRouteTypes();

    long GetFieldID() const { return m_values.FieldID; }
    void SetFieldID(const long& id) { m_values.FieldID = id; }
    const CString& GetFieldName() const { return m_values.FieldName; }
    void SetFieldName(const CString& name) { m_values.FieldName = name; }
    long GetFieldTypeCode() const { return m_values.FieldTypeCode; }
    void SetFieldTypeCode(const long& code) { m_values.FieldTypeCode = code; }
    int GetIsVisible() const { return m_values.IsVisible; }
    void SetIsVisible(const int& flag) { m_values.IsVisible = flag; }
    int GetIsReadOnly() const { return m_values.IsReadOnly; }
    void SetIsReadOnly(const int& flag) { m_values.IsReadOnly = flag; }
    long GetMaxTextLength() const { return m_values.MaxTextLength; }
    void SetMaxTextLength(const long& length) { m_values.MaxTextLength = length; }
    CString GetAlphabet() const { return m_values.Alphabet; }
    void SetAlphabet(const CString& alphabet) { m_values.Alphabet = alphabet; }
    long GetBoxCountX() const { return m_values.BoxCountX; }
    void SetBoxCountX(const long& count) { m_values.BoxCountX = count; }
    long GetBoxCountY() const { return m_values.BoxCountY; }
    void SetBoxCountY(const long& count) { m_values.BoxCountY = count; }
    long GetRouteTypeCode() const { return m_values.RouteTypeCode; }
    void SetRouteTypeCode(const long& code) { m_values.RouteTypeCode = code; }
    long GetVisibleMask() const { return m_values.VisibleMask; }
    void SetVisibleMask(const long& mask) { m_values.VisibleMask = mask; }
    int GetIsSingle() const { return m_values.IsSingle; }
    void SetIsSingle(const int& flag) { m_values.IsSingle = flag; }
    /// The type's table entry once the pointers are set up; null before.
    const CEnum::CItem* GetFieldType() const { return m_FieldType; }
    const CEnum::CItem* GetRouteType() const { return m_RouteType; }
    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// The field's name.
    CString ToString() const;

    /// Takes the record's twelve values; the resolved type and route are cleared.
    CField& operator=(const FIELD& record);
    operator FIELD() const;
    /// A new shared field with the record's values; ID 0 takes the next free ID.
    static _smart_ptr_t<CField> Create(const FIELD& record);
    /// The next field ID (one above the highest seen or given out).
    static long NextID();

    /// Reads one row from `column` on (twelve columns) and moves `column` past it; `isNull`
    /// tells whether the ID column was empty (nothing else is then read).
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);
    int InsertDB(CDatabase& database, CString* error) const;
    /// Writes the row with this field's ID.
    int UpdateDB(CDatabase& database, CString* error) const;
    int DeleteDB(CDatabase& database, CString* error) const;
    /// Finds the type and route codes in their tables; 0 with a message for a code that is not
    /// there.
    int InitPointers(const CScheme& scheme, CString* error);
    int InitPointers(CString* error);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CField& field);

private:
    FIELD m_values;  // the twelve values of the record
    const CEnum::CItem* m_FieldType = nullptr;
    const CEnum::CItem* m_RouteType = nullptr;
    int m_IsValid = 1;
    CString m_ErrorMessage;
};

/// The record: the twelve values in member order, numbers 32 bits each.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CField& field);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CField& field);

}  // namespace SCHEME
