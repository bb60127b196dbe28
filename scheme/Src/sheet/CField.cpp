#include "CField.h"

#include "CFieldArray.h"
#include "Recordset.h"
#include "element/ElementRecord.h"

namespace SCHEME {

long CFieldArray::LastFieldID = 0;

CField::CField() {
    ClearData();
}

CField::~CField() = default;

void CField::ClearData() {
    m_FieldID = 0;
    m_FieldName.Empty();
    m_FieldTypeCode = 0;
    m_IsVisible = 0;
    m_IsReadOnly = 0;
    m_MaxTextLength = 0;
    m_Alphabet.Empty();
    m_BoxCountX = 0;
    m_BoxCountY = 0;
    m_RouteTypeCode = 0;
    m_VisibleMask = 0;
    m_IsSingle = 0;
    m_FieldType = nullptr;
    m_RouteType = nullptr;
}

CEnum* CField::GetFieldTypes() {
    static CEnum types =
        CEnum::CItem(0, "Текстовое поле") | CEnum::CItem(1, "Дистракторное поле") |
        CEnum::CItem(2, "Статическое поле") | CEnum::CItem(3, "Структурированное поле (JSON)") |
        CEnum::CItem(4, "Структурированное поле (XML)") | CEnum::CItem(5, "Кнопка") |
        CEnum::CItem(6, "Список") | CEnum::CItem(7, "Изображение");
    return &types;
}

CEnum* CField::GetRouteTypes() {
    static CEnum routes = CEnum::CItem(0, "Сверху вниз, слева направо") |
                          CEnum::CItem(1, "Слева направо, сверху вниз") |
                          CEnum::CItem(2, "Снизу ввех, слева направо");
    return &routes;
}

CString CField::ToString() const {
    return m_FieldName;
}

CField& CField::operator=(const FIELD& record) {
    m_FieldID = record.FieldID;
    m_FieldName = record.FieldName;
    m_FieldTypeCode = record.FieldTypeCode;
    m_IsVisible = record.IsVisible;
    m_IsReadOnly = record.IsReadOnly;
    m_MaxTextLength = record.MaxTextLength;
    m_Alphabet = record.Alphabet;
    m_BoxCountX = record.BoxCountX;
    m_BoxCountY = record.BoxCountY;
    m_RouteTypeCode = record.RouteTypeCode;
    m_VisibleMask = record.VisibleMask;
    m_IsSingle = record.IsSingle;
    m_FieldType = nullptr;
    m_RouteType = nullptr;
    return *this;
}

CField::operator FIELD() const {
    FIELD record;
    record.FieldID = m_FieldID;
    record.FieldName = m_FieldName;
    record.FieldTypeCode = m_FieldTypeCode;
    record.IsVisible = m_IsVisible;
    record.IsReadOnly = m_IsReadOnly;
    record.MaxTextLength = m_MaxTextLength;
    record.Alphabet = m_Alphabet;
    record.BoxCountX = m_BoxCountX;
    record.BoxCountY = m_BoxCountY;
    record.RouteTypeCode = m_RouteTypeCode;
    record.VisibleMask = m_VisibleMask;
    record.IsSingle = m_IsSingle;
    return record;
}

_smart_ptr_t<CField> CField::Create(const FIELD& record) {
    _smart_ptr_t<CField> field(new CField);
    *field = record;
    if (field->m_FieldID == 0)
        field->m_FieldID = NextID();
    return field;
}

long CField::NextID() {
    return ++CFieldArray::LastFieldID;
}

int CField::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CField::LoadDB");
    const short first = short(column);
    column += 12;
    return QorDat::Internal::Guarded(comment, [&] {
        isNull = !Recordset::GetFieldValue(recordset, first, m_FieldID);
        if (!isNull) {
            short c = short(first + 1);
            Recordset::GetFieldValue(recordset, c++, m_FieldName);
            Recordset::GetFieldValue(recordset, c++, m_FieldTypeCode);
            Recordset::GetFieldValue(recordset, c++, m_IsVisible);
            Recordset::GetFieldValue(recordset, c++, m_IsReadOnly);
            Recordset::GetFieldValue(recordset, c++, m_MaxTextLength);
            Recordset::GetFieldValue(recordset, c++, m_Alphabet);
            Recordset::GetFieldValue(recordset, c++, m_BoxCountX);
            Recordset::GetFieldValue(recordset, c++, m_BoxCountY);
            Recordset::GetFieldValue(recordset, c++, m_RouteTypeCode);
            Recordset::GetFieldValue(recordset, c++, m_VisibleMask);
            Recordset::GetFieldValue(recordset, c++, m_IsSingle);
        }
        if (m_FieldID > CFieldArray::LastFieldID)
            CFieldArray::LastFieldID = m_FieldID;
    });
}

int CField::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CField::InsertDB");
    return QorDat::Internal::Execute(
        database,
        "INSERT INTO sc_Fields\n"
        "  (FieldID, FieldName, FieldTypeCode, IsVisible, IsReadOnly,\n"
        "   MaxTextLength, Alphabet,\n"
        "   BoxCountX, BoxCountY, RouteTypeCode, VisibleMask, IsSingle)\n"
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {m_FieldID, m_FieldName, m_FieldTypeCode, m_IsVisible, m_IsReadOnly, m_MaxTextLength,
         m_Alphabet, m_BoxCountX, m_BoxCountY, m_RouteTypeCode, m_VisibleMask, m_IsSingle},
        comment);
}

int CField::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CField::UpdateDB");
    return QorDat::Internal::Execute(
        database,
        "UPDATE sc_Fields\n"
        "   SET FieldID = ?, FieldName = ?, FieldTypeCode = ?,\n"
        "       IsVisible = ?, IsReadOnly = ?,\n"
        "       MaxTextLength = ?, Alphabet = ?,\n"
        "       BoxCountX = ?, BoxCountY = ?, RouteTypeCode = ?,\n"
        "       VisibleMask = ?, IsSingle = ?\n"
        " WHERE (FieldID = ?)",
        {m_FieldID, m_FieldName, m_FieldTypeCode, m_IsVisible, m_IsReadOnly, m_MaxTextLength,
         m_Alphabet, m_BoxCountX, m_BoxCountY, m_RouteTypeCode, m_VisibleMask, m_IsSingle,
         m_FieldID},
        comment);
}

int CField::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CField::DeleteDB");
    return QorDat::Internal::Execute(database, "DELETE FROM sc_Fields WHERE (FieldID = ?)",
                                     {m_FieldID}, comment);
}

int CField::InitPointers(const CScheme&, CString* error) {
    return InitPointers(error);
}

int CField::InitPointers(CString* error) {
    CCommentCreater comment(error, "CField::InitPointers");
    // The tables throw for a code they lack: ask first, so the message below is what the user
    // sees.
    const CEnum* types = GetFieldTypes();
    if (!types->Exists(m_FieldTypeCode)) {
        CString text;
        text.Format("Неверная ссылка на тип поля (%d) для поля (%d, '%s').", int(m_FieldTypeCode),
                    int(m_FieldID), m_FieldName.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    m_FieldType = types->ByCode(m_FieldTypeCode);
    const CEnum* routes = GetRouteTypes();
    if (!routes->Exists(m_RouteTypeCode)) {
        CString text;
        text.Format("Неверная ссылка на тип направления обхода меток (%d) для поля (%d, '%s').",
                    int(m_RouteTypeCode), int(m_FieldID), m_FieldName.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    m_RouteType = routes->ByCode(m_RouteTypeCode);
    return 1;
}

CArchive& operator>>(CArchive& archive, CField& field) {
    QorDat::Internal::ReadRecord(
        archive, field.m_IsValid, field.m_ErrorMessage,
        [&] {
            archive >> field.m_FieldID >> field.m_FieldName >> field.m_FieldTypeCode >>
                field.m_IsVisible >> field.m_IsReadOnly >> field.m_MaxTextLength >>
                field.m_Alphabet >> field.m_BoxCountX >> field.m_BoxCountY >>
                field.m_RouteTypeCode >> field.m_VisibleMask >> field.m_IsSingle;
            if (field.m_FieldID > CFieldArray::LastFieldID)
                CFieldArray::LastFieldID = field.m_FieldID;
        },
        [&](ULONGLONG position, const CString&) {
            CString context;
            context.Format("[%08X]: Ошибка при чтении справочного поля (бланка): %d (прд.: %d):",
                           unsigned(position), int(field.m_FieldID), int(CFieldArray::LastFieldID));
            return context;
        });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CField& field) {
    return archive << field.GetFieldID() << field.GetFieldName() << field.GetFieldTypeCode()
                   << field.GetIsVisible() << field.GetIsReadOnly() << field.GetMaxTextLength()
                   << field.GetAlphabet() << field.GetBoxCountX() << field.GetBoxCountY()
                   << field.GetRouteTypeCode() << field.GetVisibleMask() << field.GetIsSingle();
}

}  // namespace SCHEME
