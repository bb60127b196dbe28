/*
 * Keeps one mark border row, with its Mark5 and LowBorder values, for a subject and a test type,
 * and moves it between a recordset, SQL statements and an archive. New IDs come from the shared
 * counter CMarkBorderArray::LastMarkBorderID, and each database or archive load passes the loaded
 * ID to RaiseLastID along with that counter. The test type key is read from the database but never
 * written to it, and the database column order differs from the archive order.
 */
#include "CMarkBorder.h"

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CMarkBorderArray.h"
#include "CRecordset.h"
#include "Recordset.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

const char kInsertMarkBorder[] =
    "INSERT INTO sc_MarkBorders\n"
    "  (MarkBorderID, SubjectFK, Mark5, LowBorder)\n"
    "VALUES(?, ?, ?, ?)";
// MarkBorderID is bound twice, as the new value and in WHERE. Both come from m_markBorderID, so
// the key never changes.
const char kUpdateMarkBorder[] =
    "UPDATE sc_MarkBorders\n"
    "SET MarkBorderID = ?,\n"
    "    SubjectFK = ?,\n"
    "    Mark5 = ?,\n"
    "    LowBorder = ?\n"
    "WHERE (MarkBorderID = ?)";
const char kDeleteMarkBorder[] = "DELETE FROM sc_MarkBorders WHERE (MarkBorderID = ?)";

}  // namespace

CMarkBorder::CMarkBorder() {
    ClearMarkBorder();
}

// The test type and subject pointers are copied as they are, and m_isValid and m_errorMessage are
// left untouched.
CMarkBorder& CMarkBorder::operator=(const CMarkBorder& other) {
    m_markBorderID = other.m_markBorderID;
    m_testTypeFK = other.m_testTypeFK;
    m_subjectFK = other.m_subjectFK;
    m_mark5 = other.m_mark5;
    m_lowBorder = other.m_lowBorder;
    m_testType = other.m_testType;
    m_subject = other.m_subject;
    return *this;
}

_smart_ptr_t<CMarkBorder> CMarkBorder::Create(const CMarkBorder& source) {
    _smart_ptr_t<CMarkBorder> created(new CMarkBorder);
    *created = source;
    // A nonzero ID in the source is kept as is; only 0 draws a new one.
    if (created->m_markBorderID == 0)
        created->m_markBorderID = NextID();
    return created;
}

long CMarkBorder::NextID() {
    // Pre-increment: with the counter at 7, this stores and returns 8.
    return ++CMarkBorderArray::LastMarkBorderID;
}

void CMarkBorder::ClearMarkBorder() {
    m_markBorderID = 0;
    m_testTypeFK = 0;
    m_subjectFK = 0;
    m_mark5 = 0;
    m_lowBorder = 0;
    m_testType = nullptr;
    m_subject = nullptr;
}

CString CMarkBorder::ToString() const {
    CString text;
    // Low border comes first, so low border 40 with mark 5 gives "40 - 5".
    text.Format("%d - %d", static_cast<int>(m_lowBorder), static_cast<int>(m_mark5));
    return text;
}

int CMarkBorder::WrongLink(bool testType, CString* err) const {
    CCommentCreater comment(err, "CMarkBorder::InitPointers");
    CString text;
    if (testType)
        text.Format("Неверная ссылка на вид тестирования (%d) для данных оценок (%d).",
                    static_cast<int>(m_testTypeFK), static_cast<int>(m_markBorderID));
    else
        text.Format("Неверная ссылка на предмет (%d) для данных оценок (%d).",
                    static_cast<int>(m_subjectFK), static_cast<int>(m_markBorderID));
    comment.CreateComment(text, 0);
    // Always returns 0, so a caller can return the result directly. The flag picks which key the
    // text reports.
    return 0;
}

int CMarkBorder::LoadMarkBorder(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CMarkBorder::LoadDB");
    const int result = ReadRowColumns(column, 5, isNull, comment, [&](short c) {
        // If the ID cannot be read, the other four fields keep their previous values.
        if (!Recordset::GetFieldValue(recordset, c, m_markBorderID))
            return false;
        Recordset::GetFieldValue(recordset, short(c + 1), m_subjectFK);
        Recordset::GetFieldValue(recordset, short(c + 2), m_mark5);
        Recordset::GetFieldValue(recordset, short(c + 3), m_lowBorder);
        Recordset::GetFieldValue(recordset, short(c + 4), m_testTypeFK);
        return true;
    });
    // This runs whatever result the read had.
    RaiseLastID(CMarkBorderArray::LastMarkBorderID, m_markBorderID);
    return result;
}

int CMarkBorder::InsertMarkBorder(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CMarkBorder::InsertDB");
    return Execute(database, kInsertMarkBorder, {m_markBorderID, m_subjectFK, m_mark5, m_lowBorder},
                   comment);
}

int CMarkBorder::UpdateMarkBorder(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CMarkBorder::UpdateDB");
    return Execute(database, kUpdateMarkBorder,
                   {m_markBorderID, m_subjectFK, m_mark5, m_lowBorder, m_markBorderID}, comment);
}

int CMarkBorder::DeleteMarkBorder(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CMarkBorder::DeleteDB");
    return Execute(database, kDeleteMarkBorder, {m_markBorderID}, comment);
}

void CMarkBorder::SkipLoad(CArchive& archive, configuration_t&) {
    // Reads the five fields into a throwaway object only to move past them, so the order must
    // match operator<<.
    CMarkBorder skipped;
    archive >> skipped.m_markBorderID >> skipped.m_testTypeFK >> skipped.m_subjectFK >>
        skipped.m_mark5 >> skipped.m_lowBorder;
}

CArchive& operator>>(CArchive& archive, CMarkBorder& border) {
    ReadRecord(
        archive, border.m_isValid, border.m_errorMessage,
        [&] {
            archive >> border.m_markBorderID >> border.m_testTypeFK >> border.m_subjectFK >>
                border.m_mark5 >> border.m_lowBorder;
        },
        [&](ULONGLONG position, const CString&) {
            CString context;
            // Only the low 32 bits of the position are shown, so position 0x100000010 prints as
            // [00000010].
            context.Format("[%08X]: Ошибка при чтении варианта: %d (прд.: %d):",
                           static_cast<unsigned>(position & 0xFFFFFFFFu),
                           static_cast<int>(border.m_markBorderID),
                           static_cast<int>(CMarkBorderArray::LastMarkBorderID));
            return context;
        });
    RaiseLastID(CMarkBorderArray::LastMarkBorderID, border.m_markBorderID);
    return archive;
}

CArchive& operator<<(CArchive& archive, const CMarkBorder& border) {
    // This order (ID, test type, subject, Mark5, low border) is the one operator>> and SkipLoad
    // read.
    return archive << border.m_markBorderID << border.m_testTypeFK << border.m_subjectFK
                   << border.m_mark5 << border.m_lowBorder;
}

}  // namespace SCHEME
