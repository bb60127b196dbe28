/*
 * Holds one subject sheet row: its ID, its keys to subject, sheet and test type, a sheet code, two
 * names and six integer flags, plus three link pointers. Rows come from a recordset through
 * LoadSubjectSheet or from an archive through operator>>. Both pass the read ID to RaiseLastID
 * together with CSubjectSheetArray::LastSubjectSheetID, which is the counter NextID increments for
 * Create. Insert, update and delete bind members to the fixed SQL texts below, keyed by
 * SubjectSheetID. The archive layout written by operator<< must match operator>> and SkipLoad
 * field for field.
 */
#include "CSubjectSheet.h"

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CSubjectSheetArray.h"
#include "Recordset.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

// Twelve placeholders are bound in the order of the list InsertSubjectSheet passes. TestTypeFK is
// not among the written columns.
const char kInsertSubjectSheet[] =
    "INSERT INTO sc_SubjectSheets\n"
    "   (SubjectSheetID, SubjectFK, SheetFK, SheetCode, SheetName,\n"
    "    BatchTypeName,\tIsAuditorium, IsStation, IsDescription,\n"
    "    IsPackageID, IsDatabaseCheck, IsFillupVariant)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The thirteenth placeholder is the WHERE key. UpdateSubjectSheet passes m_subjectSheetID both
// first and last, so the key column is rewritten with its own value.
const char kUpdateSubjectSheet[] =
    "UPDATE sc_SubjectSheets\n"
    "   SET SubjectSheetID = ?, SubjectFK = ?, SheetFK = ?,\n"
    "       SheetCode = ?, SheetName = ?, BatchTypeName = ?,\n"
    "       IsAuditorium = ?, IsStation = ?, IsDescription = ?,\n"
    "       IsPackageID = ?, IsDatabaseCheck = ?, IsFillupVariant = ?\n"
    " WHERE (SubjectSheetID = ?)";
const char kDeleteSubjectSheet[] = "DELETE FROM sc_SubjectSheets WHERE (SubjectSheetID = ?)";

}  // namespace

CSubjectSheet::CSubjectSheet() {
    ClearSubjectSheet();
}

// Copies every stored field and the three link pointers. The target's m_isValid and m_errorMessage
// stay as they were.
CSubjectSheet& CSubjectSheet::operator=(const CSubjectSheet& other) {
    m_subjectSheetID = other.m_subjectSheetID;
    m_testTypeFK = other.m_testTypeFK;
    m_subjectFK = other.m_subjectFK;
    m_sheetFK = other.m_sheetFK;
    m_sheetCode = other.m_sheetCode;
    m_sheetName = other.m_sheetName;
    m_batchTypeName = other.m_batchTypeName;
    m_isAuditorium = other.m_isAuditorium;
    m_isStation = other.m_isStation;
    m_isDescription = other.m_isDescription;
    m_isPackageID = other.m_isPackageID;
    m_isDatabaseCheck = other.m_isDatabaseCheck;
    m_isFillupVariant = other.m_isFillupVariant;
    m_testType = other.m_testType;
    m_subject = other.m_subject;
    m_sheet = other.m_sheet;
    return *this;
}

// Copies source into a new object and draws a fresh ID only when the copied one is 0. For example,
// with LastSubjectSheetID at 41 the copy gets 42 and the counter becomes 42.
_smart_ptr_t<CSubjectSheet> CSubjectSheet::Create(const CSubjectSheet& source) {
    _smart_ptr_t<CSubjectSheet> created(new CSubjectSheet);
    *created = source;
    if (created->m_subjectSheetID == 0)
        created->m_subjectSheetID = NextID();
    return created;
}

// Pre-increments the shared counter, so the returned value is also the counter's new value.
long CSubjectSheet::NextID() {
    return ++CSubjectSheetArray::LastSubjectSheetID;
}

void CSubjectSheet::ClearSubjectSheet() {
    m_subjectSheetID = 0;
    m_testTypeFK = 0;
    m_subjectFK = 0;
    m_sheetFK = 0;
    m_sheetCode = 0;
    m_sheetName.Empty();
    m_batchTypeName.Empty();
    m_isAuditorium = 0;
    m_isStation = 0;
    m_isDescription = 0;
    m_isPackageID = 0;
    m_isDatabaseCheck = 0;
    m_isFillupVariant = 0;
    m_testType = nullptr;
    m_subject = nullptr;
    m_sheet = nullptr;
}

CString CSubjectSheet::ToString() const {
    CString text;
    // The code is zero-padded to two digits, so code 7 with name Biology gives "07 - Biology".
    text.Format("%02d - %s", static_cast<int>(m_sheetCode), m_sheetName.GetString());
    return text;
}

// Writes one message into err that names the broken key value with this sheet's ID and code, then
// returns 0 so callers can pass it on as their failure. A link value outside the three cases
// leaves the text empty.
int CSubjectSheet::WrongLink(Link link, CString* err) const {
    CCommentCreater comment(err, "CSubjectSheet::InitPointers");
    CString text;
    const int id = static_cast<int>(m_subjectSheetID);
    const int code = static_cast<int>(m_sheetCode);
    switch (link) {
        case LinkTestType:
            text.Format("Неверная ссылка на вид тестирования (%d) для бланка (%d %02d).",
                        static_cast<int>(m_testTypeFK), id, code);
            break;
        case LinkSubject:
            text.Format("Неверная ссылка на предмет (%d) для бланка (%d %02d).",
                        static_cast<int>(m_subjectFK), id, code);
            break;
        case LinkSheet:
            text.Format("Неверная ссылка на бланк (%d) для бланка (%d %02d).",
                        static_cast<int>(m_sheetFK), id, code);
            break;
    }
    comment.CreateComment(text, 0);
    return 0;
}

int CSubjectSheet::LoadSubjectSheet(long& column, CRecordset& recordset, int& isNull,
                                    CString* err) {
    CCommentCreater comment(err, "CSubjectSheet::LoadDB");
    // Reads 13 consecutive columns from column onward: ID, subject, sheet, code, two names, six
    // flags, and then test type at offset 12. A failed ID read returns false before any other
    // field is touched.
    const int result = ReadRowColumns(column, 13, isNull, comment, [&](short c) {
        if (!Recordset::GetFieldValue(recordset, c, m_subjectSheetID))
            return false;
        Recordset::GetFieldValue(recordset, short(c + 1), m_subjectFK);
        Recordset::GetFieldValue(recordset, short(c + 2), m_sheetFK);
        Recordset::GetFieldValue(recordset, short(c + 3), m_sheetCode);
        Recordset::GetFieldValue(recordset, short(c + 4), m_sheetName);
        Recordset::GetFieldValue(recordset, short(c + 5), m_batchTypeName);
        // Pointers let one loop fill the six flags from offsets 6 to 11, in the same order as the
        // SQL column lists.
        int* flags[] = {&m_isAuditorium, &m_isStation,       &m_isDescription,
                        &m_isPackageID,  &m_isDatabaseCheck, &m_isFillupVariant};
        for (short i = 0; i < 6; ++i)
            Recordset::GetFieldValue(recordset, short(c + 6 + i), *flags[i]);
        Recordset::GetFieldValue(recordset, short(c + 12), m_testTypeFK);
        return true;
    });
    RaiseLastID(CSubjectSheetArray::LastSubjectSheetID, m_subjectSheetID);
    return result;
}

int CSubjectSheet::InsertSubjectSheet(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CSubjectSheet::InsertDB");
    return Execute(database, kInsertSubjectSheet,
                   {m_subjectSheetID, m_subjectFK, m_sheetFK, m_sheetCode, m_sheetName,
                    m_batchTypeName, m_isAuditorium, m_isStation, m_isDescription, m_isPackageID,
                    m_isDatabaseCheck, m_isFillupVariant},
                   comment);
}

int CSubjectSheet::UpdateSubjectSheet(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CSubjectSheet::UpdateDB");
    return Execute(database, kUpdateSubjectSheet,
                   {m_subjectSheetID, m_subjectFK, m_sheetFK, m_sheetCode, m_sheetName,
                    m_batchTypeName, m_isAuditorium, m_isStation, m_isDescription, m_isPackageID,
                    m_isDatabaseCheck, m_isFillupVariant, m_subjectSheetID},
                   comment);
}

int CSubjectSheet::DeleteSubjectSheet(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CSubjectSheet::DeleteDB");
    return Execute(database, kDeleteSubjectSheet, {m_subjectSheetID}, comment);
}

// Consumes one archived sheet without keeping it: five longs (ID, three keys, code), the two
// strings and six flags. This matches operator<<, so the stream stays aligned for the next record.
void CSubjectSheet::SkipLoad(CArchive& archive, configuration_t&) {
    LONG numbers[5];
    CString texts[2];
    LONG flags[6];
    for (LONG& number : numbers)
        archive >> number;
    archive >> texts[0] >> texts[1];
    for (LONG& flag : flags)
        archive >> flag;
}

CArchive& operator>>(CArchive& archive, CSubjectSheet& sheet) {
    // The enclosing subject's reader puts the context line in front.
    ReadRecord(
        archive, sheet.m_isValid, sheet.m_errorMessage,
        [&] {
            // Field order must stay identical to operator<< and SkipLoad, or every later record in
            // the stream is misread.
            archive >> sheet.m_subjectSheetID >> sheet.m_testTypeFK >> sheet.m_subjectFK >>
                sheet.m_sheetFK >> sheet.m_sheetCode >> sheet.m_sheetName >>
                sheet.m_batchTypeName >> sheet.m_isAuditorium >> sheet.m_isStation >>
                sheet.m_isDescription >> sheet.m_isPackageID >> sheet.m_isDatabaseCheck >>
                sheet.m_isFillupVariant;
        },
        [](ULONGLONG, const CString&) { return CString(); });
    RaiseLastID(CSubjectSheetArray::LastSubjectSheetID, sheet.m_subjectSheetID);
    return archive;
}

// Writes 13 values. The test type key goes second here, although LoadSubjectSheet reads it from
// the last recordset column.
CArchive& operator<<(CArchive& archive, const CSubjectSheet& sheet) {
    return archive << sheet.m_subjectSheetID << sheet.m_testTypeFK << sheet.m_subjectFK
                   << sheet.m_sheetFK << sheet.m_sheetCode << sheet.m_sheetName
                   << sheet.m_batchTypeName << sheet.m_isAuditorium << sheet.m_isStation
                   << sheet.m_isDescription << sheet.m_isPackageID << sheet.m_isDatabaseCheck
                   << sheet.m_isFillupVariant;
}

}  // namespace SCHEME
