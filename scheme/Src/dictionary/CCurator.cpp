/*
 * Maps one curator row of sca_Curators (a numeric code, a name and a user) to an object and back.
 * LoadDB reads it from a recordset at a column cursor, and InsertDB, UpdateDB and DeleteDB write
 * it through bound statements keyed by the code. The archive operators read and write the same
 * three fields in the scheme file. Each database call turns a framework exception into a 0 result
 * with the error text set.
 */
#include "CCurator.h"

#include "Recordset.h"
#include "element/ElementRecord.h"

namespace SCHEME {

CCurator::CCurator() {
    ClearData();
}

CCurator::~CCurator() = default;

// Copies only the code, name and user; m_IsValid and m_ErrorMessage of this object stay as they
// were, and that holds for the copy Create returns too.
CCurator& CCurator::operator=(const CCurator& other) {
    m_CuratorCode = other.m_CuratorCode;
    m_CuratorName = other.m_CuratorName;
    m_KorvaneUser = other.m_KorvaneUser;
    return *this;
}

void CCurator::ClearData() {
    m_CuratorName.Empty();
    m_KorvaneUser.Empty();
    m_CuratorCode = 0;
}

// The code is padded to two digits, so code 7 with name North gives "07 - North".
CString CCurator::ToString() const {
    CString text;
    text.Format("%02d - %s", int(m_CuratorCode), m_CuratorName.GetString());
    return text;
}

_smart_ptr_t<CCurator> CCurator::Create(const CCurator& source) {
    _smart_ptr_t<CCurator> curator(new CCurator);
    *curator = source;
    return curator;
}

// Reads three consecutive columns from `column` on, and moves the cursor by 3 before reading so
// the caller's next element starts in the right place even when this one is null or fails. When
// the code column gives no value, isNull is set and name and user are left untouched; the result
// is 0 only when a framework exception was thrown.
int CCurator::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CCurator::LoadDB");
    const short first = short(column);
    column += 3;
    return QorDat::Internal::Guarded(comment, [&] {
        isNull = !Recordset::GetFieldValue(recordset, first, m_CuratorCode);
        if (!isNull) {
            Recordset::GetFieldValue(recordset, short(first + 1), m_CuratorName);
            Recordset::GetFieldValue(recordset, short(first + 2), m_KorvaneUser);
        }
    });
}

int CCurator::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CCurator::InsertDB");
    return QorDat::Internal::Execute(database,
                                     "INSERT INTO sca_Curators\n"
                                     "       (CuratorCode, CuratorName, KorvaneUser)\n"
                                     "VALUES (?, ?, ?)",
                                     {m_CuratorCode, m_CuratorName, m_KorvaneUser}, comment);
}

// The code is bound both as the new value and in WHERE, so this changes the name and user of the
// row that already has this code and never moves a row to another code.
int CCurator::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CCurator::UpdateDB");
    return QorDat::Internal::Execute(database,
                                     "UPDATE sca_Curators\n"
                                     "SET CuratorCode = ?,\n"
                                     "    CuratorName = ?,\n"
                                     "    KorvaneUser = ?\n"
                                     "WHERE (CuratorCode = ?)",
                                     {m_CuratorCode, m_CuratorName, m_KorvaneUser, m_CuratorCode},
                                     comment);
}

int CCurator::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CCurator::DeleteDB");
    return QorDat::Internal::Execute(database, "DELETE FROM sca_Curators WHERE (CuratorCode = ?)",
                                     {m_CuratorCode}, comment);
}

int CCurator::InitPointers(const CScheme&, CString*) {
    return 1;
}

// Reads in the order operator<< writes. On a framework exception the curator is marked invalid
// with the exception's text, and a scheme exception is thrown whose context gives the low 32 bits
// of the stream position in hex and the code as far as it was read.
CArchive& operator>>(CArchive& archive, CCurator& curator) {
    QorDat::Internal::ReadRecord(
        archive, curator.m_IsValid, curator.m_ErrorMessage,
        [&] { archive >> curator.m_CuratorCode >> curator.m_CuratorName >> curator.m_KorvaneUser; },
        [&](ULONGLONG position, const CString&) {
            CString context;
            context.Format("[%08X]: Ошибка при чтении куратора региона: %d", unsigned(position),
                           int(curator.m_CuratorCode));
            return context;
        });
    return archive;
}

// This field order is the file format; operator>> depends on it.
CArchive& operator<<(CArchive& archive, const CCurator& curator) {
    return archive << curator.GetCuratorCode() << curator.GetCuratorName()
                   << curator.GetKorvaneUser();
}

}  // namespace SCHEME
