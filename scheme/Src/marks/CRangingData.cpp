/*
 * Keeps one ranging row, a Mark100 value with its rating, for a subject and a test type, and moves
 * it between a recordset, SQL statements and an archive. New IDs come from the shared counter
 * CRangingDataArray::LastRangingDataID, and each database or archive load passes the loaded ID to
 * RaiseLastID along with that counter. The test type key is read from the database but not written
 * to it. The rating is bound through ThreeDecimals, while the archive stores m_rating as it is.
 */
#include "CRangingData.h"

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRangingDataArray.h"
#include "CRecordset.h"
#include "Recordset.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

const char kInsertRangingData[] =
    "INSERT INTO sc_RangingData\n"
    "  (RangingDataID, SubjectFK, Mark100, Rating)\n"
    "VALUES(?, ?, ?, ?)";
// RangingDataID is bound twice, as the new value and in WHERE. Both come from m_rangingDataID, so
// the key stays the same.
const char kUpdateRangingData[] =
    "UPDATE sc_RangingData\n"
    "SET RangingDataID = ?,\n"
    "    SubjectFK = ?,\n"
    "    Mark100 = ?,\n"
    "    Rating = ?\n"
    "WHERE (RangingDataID = ?)";
const char kDeleteRangingData[] = "DELETE FROM sc_RangingData WHERE (RangingDataID = ?)";

}  // namespace

CRangingData::CRangingData() {
    ClearRangingData();
}

// Pointers are copied as they are, and m_isValid and m_errorMessage are not copied.
CRangingData& CRangingData::operator=(const CRangingData& other) {
    m_rangingDataID = other.m_rangingDataID;
    m_testTypeFK = other.m_testTypeFK;
    m_subjectFK = other.m_subjectFK;
    m_mark100 = other.m_mark100;
    m_rating = other.m_rating;
    m_testType = other.m_testType;
    m_subject = other.m_subject;
    return *this;
}

_smart_ptr_t<CRangingData> CRangingData::Create(const CRangingData& source) {
    _smart_ptr_t<CRangingData> created(new CRangingData);
    *created = source;
    // Only an ID of 0 draws a new one from the counter; a nonzero ID is kept unchanged.
    if (created->m_rangingDataID == 0)
        created->m_rangingDataID = NextID();
    return created;
}

long CRangingData::NextID() {
    // Pre-increment: with the counter at 12, this stores and returns 13.
    return ++CRangingDataArray::LastRangingDataID;
}

void CRangingData::ClearRangingData() {
    m_rangingDataID = 0;
    m_testTypeFK = 0;
    m_subjectFK = 0;
    m_mark100 = 0;
    m_rating = 0;
    m_testType = nullptr;
    m_subject = nullptr;
}

CString CRangingData::ToString() const {
    CString text;
    // Mark first, then the rating to three places, so mark 85 with rating 0.12345 gives "85 -
    // 0.123".
    text.Format("%d - %0.3lf", static_cast<int>(m_mark100), m_rating);
    return text;
}

int CRangingData::WrongLink(bool testType, CString* err) const {
    CCommentCreater comment(err, "CRangingData::InitPointers");
    CString text;
    if (testType)
        text.Format("Неверная ссылка на вид тестирования (%d) для данных ранжирования (%d).",
                    static_cast<int>(m_testTypeFK), static_cast<int>(m_rangingDataID));
    else
        text.Format("Неверная ссылка на предмет (%d) для данных ранжирования (%d).",
                    static_cast<int>(m_subjectFK), static_cast<int>(m_rangingDataID));
    comment.CreateComment(text, 0);
    // Always returns 0, so callers can return it directly. The flag chooses whether the text names
    // the test type key or the subject key.
    return 0;
}

int CRangingData::LoadRangingData(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CRangingData::LoadDB");
    const int result = ReadRowColumns(column, 5, isNull, comment, [&](short c) {
        // Column order is ID, subject, Mark100, rating, test type. An ID that cannot be read skips
        // the rest.
        if (!Recordset::GetFieldValue(recordset, c, m_rangingDataID))
            return false;
        Recordset::GetFieldValue(recordset, short(c + 1), m_subjectFK);
        Recordset::GetFieldValue(recordset, short(c + 2), m_mark100);
        Recordset::GetFieldValue(recordset, short(c + 3), m_rating);
        Recordset::GetFieldValue(recordset, short(c + 4), m_testTypeFK);
        return true;
    });
    // This is called whether or not the read succeeded.
    RaiseLastID(CRangingDataArray::LastRangingDataID, m_rangingDataID);
    return result;
}

int CRangingData::InsertRangingData(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CRangingData::InsertDB");
    return Execute(database, kInsertRangingData,
                   {m_rangingDataID, m_subjectFK, m_mark100, ThreeDecimals(m_rating)}, comment);
}

int CRangingData::UpdateRangingData(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CRangingData::UpdateDB");
    return Execute(
        database, kUpdateRangingData,
        {m_rangingDataID, m_subjectFK, m_mark100, ThreeDecimals(m_rating), m_rangingDataID},
        comment);
}

int CRangingData::DeleteRangingData(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CRangingData::DeleteDB");
    return Execute(database, kDeleteRangingData, {m_rangingDataID}, comment);
}

void CRangingData::SkipLoad(CArchive& archive, configuration_t&) {
    CRangingData skipped;
    // Advances the archive past one record, so the field order must stay that of operator<<.
    archive >> skipped.m_rangingDataID >> skipped.m_testTypeFK >> skipped.m_subjectFK >>
        skipped.m_mark100 >> skipped.m_rating;
}

CArchive& operator>>(CArchive& archive, CRangingData& entry) {
    ReadRecord(
        archive, entry.m_isValid, entry.m_errorMessage,
        [&] {
            archive >> entry.m_rangingDataID >> entry.m_testTypeFK >> entry.m_subjectFK >>
                entry.m_mark100 >> entry.m_rating;
        },
        [&](ULONGLONG position, const CString&) {
            CString context;
            // Shows the low 32 bits of the position as eight hex digits, then the record ID and
            // the counter value.
            context.Format("[%08X]: Ошибка при чтении данных ранжирования: %d (прд.: %d)",
                           static_cast<unsigned>(position & 0xFFFFFFFFu),
                           static_cast<int>(entry.m_rangingDataID),
                           static_cast<int>(CRangingDataArray::LastRangingDataID));
            return context;
        });
    RaiseLastID(CRangingDataArray::LastRangingDataID, entry.m_rangingDataID);
    return archive;
}

CArchive& operator<<(CArchive& archive, const CRangingData& entry) {
    // The archive order (ID, test type, subject, Mark100, rating) differs from the database column
    // order and must match operator>> and SkipLoad.
    return archive << entry.m_rangingDataID << entry.m_testTypeFK << entry.m_subjectFK
                   << entry.m_mark100 << entry.m_rating;
}

}  // namespace SCHEME
