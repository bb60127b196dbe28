/*
 * Places a field on a sheet: a record of IDs, field number and order, and a box given by position
 * and size, moved between the sc_SheetFields table, an archive and memory. The sheet and field
 * pointers and the display name are derived later, the pointers by InitPointers and the name by
 * the owning CSheetFieldArray. All three are cleared whenever the values are replaced. IDs come
 * from CSheetFieldArray's shared counter, which NextID increments and loading raises to the
 * highest ID seen.
 */
#include "CSheetField.h"

#include "CFieldArray.h"
#include "CSheetArray.h"
#include "CSheetFieldArray.h"
#include "Recordset.h"
#include "element/ElementRecord.h"

namespace SCHEME {

CSheetField::CSheetField() {
    ClearData();
}

CSheetField::~CSheetField() = default;

void CSheetField::ClearData() {
    m_values = SHEETFIELD();
    m_Sheet = nullptr;
    m_Field = nullptr;
    m_FieldName.Empty();
}

// Returns the display name set by CSheetFieldArray::InitPointers; it is empty before that and
// after a reassignment.
CString CSheetField::ToString() const {
    return m_FieldName;
}

CSheetField& CSheetField::operator=(const SHEETFIELD& record) {
    m_values = record;
    m_Sheet = nullptr;
    m_Field = nullptr;
    m_FieldName.Empty();
    return *this;
}

CSheetField::operator SHEETFIELD() const {
    return m_values;
}

// An ID of 0 means none has been assigned yet and takes NextID; any other ID is kept and the
// counter is left alone.
_smart_ptr_t<CSheetField> CSheetField::Create(const SHEETFIELD& record) {
    _smart_ptr_t<CSheetField> field(new CSheetField);
    *field = record;
    if (field->m_values.SheetFieldID == 0)
        field->m_values.SheetFieldID = NextID();
    return field;
}

long CSheetField::NextID() {
    return ++CSheetFieldArray::LastSheetFieldID;
}

// Reads ten columns starting at column: the ID, then the nine long fields in the order of the list
// below. For example, column 5 reads the ID at 5 and SheetFK at 6 through FieldBox at 14, and
// leaves column at 15 whether or not the read succeeds.
int CSheetField::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CSheetField::LoadDB");
    const short first = short(column);
    column += 10;
    return QorDat::Internal::Guarded(comment, [&] {
        isNull = !Recordset::GetFieldValue(recordset, first, m_values.SheetFieldID);
        if (!isNull) {
            short c = short(first + 1);
            // The list order is the column order; adding a column means changing both this list
            // and the advance of 10.
            for (long* value : {&m_values.SheetFK, &m_values.FieldFK, &m_values.FieldNumber,
                                &m_values.FieldOrder, &m_values.LeftTopX, &m_values.LeftTopY,
                                &m_values.FieldWidth, &m_values.FieldHeight, &m_values.FieldBox})
                Recordset::GetFieldValue(recordset, c++, *value);
        }
        // Keeps the shared counter at least as large as this ID, so NextID stays above every
        // loaded ID.
        if (m_values.SheetFieldID > CSheetFieldArray::LastSheetFieldID)
            CSheetFieldArray::LastSheetFieldID = m_values.SheetFieldID;
    });
}

int CSheetField::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheetField::InsertDB");
    const SHEETFIELD& v = m_values;
    return QorDat::Internal::Execute(
        database,
        "INSERT INTO sc_SheetFields\n"
        "  (SheetFieldID, SheetFK,\tFieldFK, FieldNumber, FieldOrder,\n"
        "   LeftTopX, LeftTopY, FieldWidth, FieldHeight, FieldBox)\n"
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {v.SheetFieldID, v.SheetFK, v.FieldFK, v.FieldNumber, v.FieldOrder, v.LeftTopX, v.LeftTopY,
         v.FieldWidth, v.FieldHeight, v.FieldBox},
        comment);
}

// SheetFieldID is bound twice, for SET and for WHERE: eleven values for eleven placeholders.
int CSheetField::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheetField::UpdateDB");
    const SHEETFIELD& v = m_values;
    return QorDat::Internal::Execute(
        database,
        "UPDATE sc_SheetFields\n"
        "   SET SheetFieldID = ?, SheetFK = ?, FieldFK = ?,\n"
        "       FieldNumber = ?, FieldOrder = ?,\n"
        "       LeftTopX = ?, LeftTopY = ?, FieldWidth = ?, FieldHeight = ?,\n"
        "       FieldBox = ?\n"
        " WHERE (SheetFieldID = ?)",
        {v.SheetFieldID, v.SheetFK, v.FieldFK, v.FieldNumber, v.FieldOrder, v.LeftTopX, v.LeftTopY,
         v.FieldWidth, v.FieldHeight, v.FieldBox, v.SheetFieldID},
        comment);
}

int CSheetField::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheetField::DeleteDB");
    return QorDat::Internal::Execute(database,
                                     "DELETE FROM sc_SheetFields WHERE (SheetFieldID = ?)",
                                     {m_values.SheetFieldID}, comment);
}

// Resolves SheetFK, then FieldFK, and returns 0 at the first one not found, with a message naming
// it and this record's ID. The stored pointers are raw, taken with get() from the arrays' smart
// pointers, so they depend on those arrays keeping the objects alive.
int CSheetField::InitPointers(const CSheetArray& sheets, const CFieldArray& fields,
                              CString* error) {
    CCommentCreater comment(error, "CSheetField::InitPointers");
    m_Sheet = sheets.GetByID(m_values.SheetFK).get();
    if (!m_Sheet) {
        CString text;
        text.Format("Неверная ссылка на бланк (%d) для поля бланка (%d).", int(m_values.SheetFK),
                    int(m_values.SheetFieldID));
        comment.CreateComment(text, 0);
        return 0;
    }
    m_Field = fields.GetByID(m_values.FieldFK).get();
    if (!m_Field) {
        CString text;
        text.Format("Неверная ссылка на поле (%d) для поля бланка (%d).", int(m_values.FieldFK),
                    int(m_values.SheetFieldID));
        comment.CreateComment(text, 0);
        return 0;
    }
    return 1;
}

// The field order must match operator<<. The error context carries the position, the ID and the
// counter, but not the underlying error text.
CArchive& operator>>(CArchive& archive, CSheetField& field) {
    SHEETFIELD& v = field.m_values;
    QorDat::Internal::ReadRecord(
        archive, field.m_IsValid, field.m_ErrorMessage,
        [&] {
            archive >> v.SheetFieldID >> v.SheetFK >> v.FieldFK >> v.FieldNumber >> v.FieldOrder >>
                v.LeftTopX >> v.LeftTopY >> v.FieldWidth >> v.FieldHeight >> v.FieldBox;
            if (v.SheetFieldID > CSheetFieldArray::LastSheetFieldID)
                CSheetFieldArray::LastSheetFieldID = v.SheetFieldID;
        },
        [&](ULONGLONG position, const CString&) {
            CString context;
            context.Format(
                "[%08X]: Ошибка при чтении поля бланка: %d (прд.: %d):", unsigned(position),
                int(v.SheetFieldID), int(CSheetFieldArray::LastSheetFieldID));
            return context;
        });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CSheetField& field) {
    // Copies the values out through the conversion operator before writing them.
    const SHEETFIELD v = field;
    return archive << v.SheetFieldID << v.SheetFK << v.FieldFK << v.FieldNumber << v.FieldOrder
                   << v.LeftTopX << v.LeftTopY << v.FieldWidth << v.FieldHeight << v.FieldBox;
}

}  // namespace SCHEME
