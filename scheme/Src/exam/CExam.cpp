/*
 * Holds one exam of the scheme: its ID, subject, wave, date, type and test type, with a variant
 * array. LoadExam reads six columns of the joined query that CExamArray runs, while the statements
 * write only five of them to sc_Exams, because the test type comes from the subject through the
 * join. The archive operators carry all six fields plus the variants. New IDs come from the
 * counter CExamArray::LastExamID, and both loading paths pass each ID read to RaiseLastID with
 * that counter.
 */
#include "CExam.h"

#include <stdexcept>

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CExamArray.h"
#include "CRecordset.h"
#include "ModelTables.h"
#include "Recordset.h"
#include "file/ArchivePosition.h"
#include "marks/MarkRecords.h"
#include "testtype/TreeRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

const char kInsertExam[] =
    "INSERT INTO sc_Exams\n"
    "      (ExamID, SubjectFK, WaveCode, ExamDate, ExamType)\n"
    "VALUES(?, ?, ?, ?, ?)";
const char kUpdateExam[] =
    "UPDATE sc_Exams\n"
    "SET ExamID = ?,\n"
    "    SubjectFK = ?,\n"
    "    WaveCode = ?,\n"
    "    ExamDate = ?,\n"
    "    ExamType = ?\n"
    "WHERE (ExamID = ?)";
const char kDeleteExam[] = "DELETE FROM sc_Exams WHERE (ExamID = ?)";

}  // namespace

const CEnum* CExam::GetWaves() {
    return Tables::ExamWaves();
}

CExam::CExam() {
    ClearExam();
}

// Copies the source, then gives a copy with ID 0 the next value of the shared counter. A nonzero
// ID is kept as it is.
_smart_ptr_t<CExam> CExam::Create(const CExam& source) {
    _smart_ptr_t<CExam> created(new CExam(source));
    if (created->m_examID == 0)
        created->m_examID = NextID();
    return created;
}

// Increments first and returns the new value, so with LastExamID at 41 the next exam gets 42.
long CExam::NextID() {
    return ++CExamArray::LastExamID;
}

void CExam::ClearExam() {
    m_examID = 0;
    m_testTypeFK = 0;
    m_subjectFK = 0;
    m_waveCode = 0;
    m_examDate.Empty();
    m_examType = 0;
    m_variants.reset(new CExamVariantArray);
    m_testType = nullptr;
    m_subject = nullptr;
    m_wave = nullptr;
    m_isValid = 1;
    m_errorMessage.Empty();
}

CString CExam::ToString() const {
    CString text;
    text.Format("%s", m_examDate.GetString());
    return text;
}

// Reports a bad test-type link when `testType` is true, or a bad subject link otherwise, under the
// InitPointers name. It always returns 0, so a caller can return its result directly.
int CExam::WrongLink(bool testType, CString* err) const {
    CCommentCreater comment(err, "CExam::InitPointers");
    CString text;
    if (testType)
        text.Format("Неверная ссылка на вид тестирования (%d) для экзамена (%d '%s').",
                    static_cast<int>(m_testTypeFK), static_cast<int>(m_examID),
                    m_examDate.GetString());
    else
        text.Format("Неверная ссылка на предмет (%d) для экзамена (%d '%s').",
                    static_cast<int>(m_subjectFK), static_cast<int>(m_examID),
                    m_examDate.GetString());
    comment.CreateComment(text, 0);
    return 0;
}

// A std::exception from ByCode becomes a 0 result with the wave code and the exception's text, or
// a fixed text when that text is empty.
int CExam::LinkWave(CString* err) {
    try {
        m_wave = GetWaves()->ByCode(m_waveCode);
        return 1;
    } catch (const std::exception& e) {
        const char* what = e.what();
        CString text;
        text.Format("Произошёл выход из диапазона, WaveCode = %d\nСообщение исключения: %s",
                    static_cast<int>(m_waveCode), what && *what ? what : "Unknown exception");
        CCommentCreater(err, "CExam::InitPointers").CreateComment(text, 0);
        return 0;
    }
}

// The six columns are ExamID, SubjectFK, WaveCode, ExamDate, ExamType and the joined TestTypeFK.
// The lambda stops at a missing ExamID without reading the rest. The counter is passed to
// RaiseLastID with the ID whatever the result.
int CExam::LoadExam(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CExam::LoadDB");
    const int result = ReadRowColumns(column, 6, isNull, comment, [&](short c) {
        if (!Recordset::GetFieldValue(recordset, c, m_examID))
            return false;
        Recordset::GetFieldValue(recordset, short(c + 1), m_subjectFK);
        Recordset::GetFieldValue(recordset, short(c + 2), m_waveCode);
        Recordset::GetFieldValue(recordset, short(c + 3), m_examDate);
        Recordset::GetFieldValue(recordset, short(c + 4), m_examType);
        Recordset::GetFieldValue(recordset, short(c + 5), m_testTypeFK);
        return true;
    });
    RaiseLastID(CExamArray::LastExamID, m_examID);
    return result;
}

int CExam::InsertExam(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CExam::InsertDB");
    // An ID of 0 or below is refused before the database is touched.
    if (m_examID <= 0) {
        CString text;
        text.Format("Неверный идентификатор экзамена (%d).", static_cast<int>(m_examID));
        comment.CreateComment(text, 0);
        return 0;
    }
    return Execute(database, kInsertExam,
                   {m_examID, m_subjectFK, m_waveCode, m_examDate, m_examType}, comment);
}

int CExam::UpdateExam(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CExam::UpdateDB");
    return Execute(database, kUpdateExam,
                   {m_examID, m_subjectFK, m_waveCode, m_examDate, m_examType, m_examID}, comment);
}

int CExam::DeleteExam(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CExam::DeleteDB");
    return Execute(database, kDeleteExam, {m_examID}, comment);
}

// `before` is the counter value ahead of this read. It goes into the error text beside the exam ID
// read so far, after the low 32 bits of the position.
CArchive& operator>>(CArchive& archive, CExam& exam) {
    const ULONGLONG position = ArchivePosition(archive);
    const long before = CExamArray::LastExamID;
    try {
        archive >> exam.m_examID >> exam.m_testTypeFK >> exam.m_subjectFK >> exam.m_waveCode >>
            exam.m_examDate >> exam.m_examType;
        archive >> *exam.m_variants;
    } catch (CException* e) {
        exam.m_isValid = 0;
        const auto low = static_cast<unsigned>(position & 0xFFFFFFFFu);
        CString head;
        head.Format("[%08X]: Ошибка при чтении экзамена: %d (прд.: %d)", low,
                    static_cast<int>(exam.m_examID), static_cast<int>(before));
        PassOnWithCause(e, position, head + ".", head, exam.m_errorMessage);
    }
    RaiseLastID(CExamArray::LastExamID, exam.m_examID);
    exam.m_isValid = 1;
    return archive;
}

// The test type is written second, which differs from the table's column order; operator>> reads
// in this same order.
CArchive& operator<<(CArchive& archive, const CExam& exam) {
    archive << exam.m_examID << exam.m_testTypeFK << exam.m_subjectFK << exam.m_waveCode
            << exam.m_examDate << exam.m_examType;
    return archive << *exam.m_variants;
}

}  // namespace SCHEME
