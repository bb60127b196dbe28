/*
 * Keeps one row of the sc_Fields table as a FIELD record and moves it between the database,
 * archives and the rest of the scheme. LoadDB, InsertDB and UpdateDB map the record's twelve
 * values to the table's columns in one fixed order, which the archive reader and writer also
 * follow. Loading by either route raises CFieldArray::LastFieldID to the highest ID seen, so
 * NextID, used by Create for records with ID 0, hands out IDs above the loaded ones. After a load
 * or assignment the type and route pointers are null until InitPointers resolves the codes against
 * two fixed tables.
 */
#include "CField.h"

#include "CFieldArray.h"
#include "Recordset.h"
#include "element/ElementRecord.h"

namespace SCHEME {

// Highest field ID seen so far; NextID increments it before use, so after loading IDs 1 to 12 the
// first new ID is 13.
long CFieldArray::LastFieldID = 0;

CField::CField() {
    ClearData();
}

CField::~CField() = default;

// The cached pointers are cleared with the record because they were chosen by the old codes.
void CField::ClearData() {
    m_values = FIELD();
    m_FieldType = nullptr;
    m_RouteType = nullptr;
}

CEnum* CField::GetFieldTypes() {
    // Built once on first call; codes 0 to 7 are the only field types InitPointers accepts.
    static CEnum types =
        CEnum::CItem(0, "Текстовое поле") | CEnum::CItem(1, "Дистракторное поле") |
        CEnum::CItem(2, "Статическое поле") | CEnum::CItem(3, "Структурированное поле (JSON)") |
        CEnum::CItem(4, "Структурированное поле (XML)") | CEnum::CItem(5, "Кнопка") |
        CEnum::CItem(6, "Список") | CEnum::CItem(7, "Изображение");
    return &types;
}

CEnum* CField::GetRouteTypes() {
    // Route codes 0 to 2 are the only ones InitPointers accepts.
    static CEnum routes = CEnum::CItem(0, "Сверху вниз, слева направо") |
                          CEnum::CItem(1, "Слева направо, сверху вниз") |
                          CEnum::CItem(2, "Снизу ввех, слева направо");
    return &routes;
}

CString CField::ToString() const {
    return m_values.FieldName;
}

CField& CField::operator=(const FIELD& record) {
    m_values = record;
    // The new codes may differ, so the resolved pointers are dropped and InitPointers must run
    // again.
    m_FieldType = nullptr;
    m_RouteType = nullptr;
    return *this;
}

CField::operator FIELD() const {
    return m_values;
}

_smart_ptr_t<CField> CField::Create(const FIELD& record) {
    _smart_ptr_t<CField> field(new CField);
    *field = record;
    // An ID of 0 marks a record not yet stored, which gets the next free ID.
    if (field->m_values.FieldID == 0)
        field->m_values.FieldID = NextID();
    return field;
}

long CField::NextID() {
    return ++CFieldArray::LastFieldID;
}

int CField::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CField::LoadDB");
    const short first = short(column);
    // The column is moved past all twelve columns before reading, so a caller reading several
    // objects from one row stays aligned even when this read fails or the group is null.
    column += 12;
    return QorDat::Internal::Guarded(comment, [&] {
        // When the ID column yields no value the group counts as null, and the other eleven
        // columns are left unread.
        isNull = !Recordset::GetFieldValue(recordset, first, m_values.FieldID);
        if (!isNull) {
            // The remaining columns follow the ID in the same order as the INSERT column list.
            short c = short(first + 1);
            Recordset::GetFieldValue(recordset, c++, m_values.FieldName);
            Recordset::GetFieldValue(recordset, c++, m_values.FieldTypeCode);
            Recordset::GetFieldValue(recordset, c++, m_values.IsVisible);
            Recordset::GetFieldValue(recordset, c++, m_values.IsReadOnly);
            Recordset::GetFieldValue(recordset, c++, m_values.MaxTextLength);
            Recordset::GetFieldValue(recordset, c++, m_values.Alphabet);
            Recordset::GetFieldValue(recordset, c++, m_values.BoxCountX);
            Recordset::GetFieldValue(recordset, c++, m_values.BoxCountY);
            Recordset::GetFieldValue(recordset, c++, m_values.RouteTypeCode);
            Recordset::GetFieldValue(recordset, c++, m_values.VisibleMask);
            Recordset::GetFieldValue(recordset, c++, m_values.IsSingle);
        }
        // Loaded IDs raise LastFieldID so that IDs from NextID come after every loaded one.
        if (m_values.FieldID > CFieldArray::LastFieldID)
            CFieldArray::LastFieldID = m_values.FieldID;
    });
}

int CField::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CField::InsertDB");
    // Values are bound in the order of the column list.
    return QorDat::Internal::Execute(
        database,
        "INSERT INTO sc_Fields\n"
        "  (FieldID, FieldName, FieldTypeCode, IsVisible, IsReadOnly,\n"
        "   MaxTextLength, Alphabet,\n"
        "   BoxCountX, BoxCountY, RouteTypeCode, VisibleMask, IsSingle)\n"
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {m_values.FieldID, m_values.FieldName, m_values.FieldTypeCode, m_values.IsVisible,
         m_values.IsReadOnly, m_values.MaxTextLength, m_values.Alphabet, m_values.BoxCountX,
         m_values.BoxCountY, m_values.RouteTypeCode, m_values.VisibleMask, m_values.IsSingle},
        comment);
}

int CField::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CField::UpdateDB");
    // The ID is bound twice, once for SET and once for the WHERE clause, so the row is found by
    // the ID it already has.
    return QorDat::Internal::Execute(
        database,
        "UPDATE sc_Fields\n"
        "   SET FieldID = ?, FieldName = ?, FieldTypeCode = ?,\n"
        "       IsVisible = ?, IsReadOnly = ?,\n"
        "       MaxTextLength = ?, Alphabet = ?,\n"
        "       BoxCountX = ?, BoxCountY = ?, RouteTypeCode = ?,\n"
        "       VisibleMask = ?, IsSingle = ?\n"
        " WHERE (FieldID = ?)",
        {m_values.FieldID, m_values.FieldName, m_values.FieldTypeCode, m_values.IsVisible,
         m_values.IsReadOnly, m_values.MaxTextLength, m_values.Alphabet, m_values.BoxCountX,
         m_values.BoxCountY, m_values.RouteTypeCode, m_values.VisibleMask, m_values.IsSingle,
         m_values.FieldID},
        comment);
}

int CField::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CField::DeleteDB");
    return QorDat::Internal::Execute(database, "DELETE FROM sc_Fields WHERE (FieldID = ?)",
                                     {m_values.FieldID}, comment);
}

// The scheme is not needed, since field codes resolve only against the fixed tables.
int CField::InitPointers(const CScheme&, CString* error) {
    return InitPointers(error);
}

int CField::InitPointers(CString* error) {
    CCommentCreater comment(error, "CField::InitPointers");
    // The tables throw for a code they lack: ask first, so the message below is what the user
    // sees.
    const CEnum* types = GetFieldTypes();
    if (!types->Exists(m_values.FieldTypeCode)) {
        CString text;
        text.Format("Неверная ссылка на тип поля (%d) для поля (%d, '%s').",
                    int(m_values.FieldTypeCode), int(m_values.FieldID),
                    m_values.FieldName.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    m_FieldType = types->ByCode(m_values.FieldTypeCode);
    const CEnum* routes = GetRouteTypes();
    if (!routes->Exists(m_values.RouteTypeCode)) {
        CString text;
        text.Format("Неверная ссылка на тип направления обхода меток (%d) для поля (%d, '%s').",
                    int(m_values.RouteTypeCode), int(m_values.FieldID),
                    m_values.FieldName.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    m_RouteType = routes->ByCode(m_values.RouteTypeCode);
    return 1;
}

CArchive& operator>>(CArchive& archive, CField& field) {
    QorDat::Internal::ReadRecord(
        archive, field.m_IsValid, field.m_ErrorMessage,
        [&] {
            // The read order must match operator<< below; changing one without the other makes
            // archives unreadable.
            archive >> field.m_values.FieldID >> field.m_values.FieldName >>
                field.m_values.FieldTypeCode >> field.m_values.IsVisible >>
                field.m_values.IsReadOnly >> field.m_values.MaxTextLength >>
                field.m_values.Alphabet >> field.m_values.BoxCountX >> field.m_values.BoxCountY >>
                field.m_values.RouteTypeCode >> field.m_values.VisibleMask >>
                field.m_values.IsSingle;
            if (field.m_values.FieldID > CFieldArray::LastFieldID)
                CFieldArray::LastFieldID = field.m_values.FieldID;
        },
        [&](ULONGLONG position, const CString&) {
            // The message names the record's start position, the ID read so far and the highest ID
            // seen.
            CString context;
            context.Format("[%08X]: Ошибка при чтении справочного поля (бланка): %d (прд.: %d):",
                           unsigned(position), int(field.m_values.FieldID),
                           int(CFieldArray::LastFieldID));
            return context;
        });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CField& field) {
    // Writes the twelve values in the order the reader expects.
    return archive << field.GetFieldID() << field.GetFieldName() << field.GetFieldTypeCode()
                   << field.GetIsVisible() << field.GetIsReadOnly() << field.GetMaxTextLength()
                   << field.GetAlphabet() << field.GetBoxCountX() << field.GetBoxCountY()
                   << field.GetRouteTypeCode() << field.GetVisibleMask() << field.GetIsSingle();
}

}  // namespace SCHEME
