/*
 * Holds all exams of the scheme with an ID index, plus searches over their links. LoadExamArray
 * rebuilds the exams and their variants from one joined query whose ordering keeps the rows of
 * each exam, and of each variant source, next to each other. The archive operators read and write
 * the array through ReadElements and WriteElements. LastExamID is the counter that CExam::NextID
 * draws new IDs from.
 */
#include "CExamArray.h"

#include <exception>

#include "CArchive.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CSubject.h"
#include "CTestType.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "exam/ExamCodeBudget.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

// Because of the inner join, an exam whose subject is missing is never loaded. Because of the left
// join, an exam without variants still gives one row, with null variant columns. Rows of one exam
// are adjacent because, within a subject, they sort by ExamFK, which equals ExamID.
const char kSelect[] =
    "SELECT sc_Exams.*, sc_Subjects.TestTypeFK, sc_ExamVariants.*\n"
    "  FROM sc_Subjects\n"
    " INNER JOIN sc_Exams\n"
    "    ON (sc_Exams.SubjectFK = sc_Subjects.SubjectID)\n"
    "  LEFT OUTER JOIN sc_ExamVariants\n"
    "    ON (sc_ExamVariants.ExamFK = sc_Exams.ExamID)\n"
    " ORDER BY sc_Subjects.TestTypeFK, sc_Exams.SubjectFK, sc_ExamVariants.ExamFK,\n"
    "          sc_ExamVariants.TechnologyCode, sc_ExamVariants.ZoneCode, "
    "sc_ExamVariants.VariantCode";

// Four numbers, an empty date and an empty variant count.
constexpr ULONGLONG kSmallestExam = 25;

// The variant code is not compared, so rows that differ only in it feed the same variant's code
// list.
bool SameSource(const CExamVariant& a, const CExamVariant& b) {
    return a.GetExamFK() == b.GetExamFK() && a.GetTechnologyCode() == b.GetTechnologyCode() &&
           a.GetZoneCode() == b.GetZoneCode();
}

}  // namespace

long CExamArray::LastExamID = 0;

_smart_ptr_t<CExam> CExamArray::GetByID(const long& id) const {
    return LookUp(m_idMap, id, &CExam::GetExamID);
}

// A linear scan that returns the first match. Exams whose subject or test type is not linked are
// skipped, so before linking nothing is found and an empty pointer comes back.
_smart_ptr_t<CExam> CExamArray::GetByNameAndDate(const long& testTypeCode,
                                                 const CString& subjectName,
                                                 const CString& examDate) const {
    for (const _smart_ptr_t<CExam>& exam : *this) {
        if (!exam || !exam->GetSubject() || !exam->GetTestType())
            continue;
        if (exam->GetSubject()->GetSubjectName() == subjectName &&
            exam->GetExamDateRef() == examDate &&
            exam->GetTestType()->GetTestTypeCode() == testTypeCode)
            return exam;
    }
    return _smart_ptr_t<CExam>();
}

_smart_ptr_t<CExam> CExamArray::GetBySubjectCodeAndDate(const long& testTypeCode,
                                                        const long& subjectCode,
                                                        const CString& examDate) const {
    for (const _smart_ptr_t<CExam>& exam : *this) {
        if (!exam || !exam->GetSubject() || !exam->GetTestType())
            continue;
        if (exam->GetSubject()->GetSubjectCode() == subjectCode &&
            exam->GetExamDateRef() == examDate &&
            exam->GetTestType()->GetTestTypeCode() == testTypeCode)
            return exam;
    }
    return _smart_ptr_t<CExam>();
}

// pos stays put after a deletion, so the element that now sits in that slot is checked too.
void CExamArray::DeleteBySubject(const long& subjectID) {
    unsigned long pos = 0;
    while (pos < Size()) {
        const _smart_ptr_t<CExam>& exam = Get(pos);
        if (exam && exam->GetSubjectFK() == subjectID)
            Del(pos);
        else
            ++pos;
    }
}

// Dates are compared as text, so the order follows the calendar only where the date text sorts
// that way.
void CExamArray::DoSort() {
    SortElements([](const CExam& a, const CExam& b) {
        return a.GetExamDateRef().Compare(b.GetExamDateRef()) < 0;
    });
}

int CExamArray::RebuildIdIndex(CString* err) {
    try {
        RebuildIndex(m_idMap, &CExam::GetExamID);
        return 1;
    } catch (const std::exception& e) {
        CCommentCreater(err, "CExamArray::InitPointers").AddError(e.what());
        return 0;
    }
}

// Below scheme type 2 the array ends empty and the result is 1. For example, rows (exam 5, tech 1,
// zone 1, code 3), (5, 1, 1, 7) and (5, 2, 1, 1) give one exam with two variants holding codes 3,
// 7 and 1.
int CExamArray::LoadExamArray(const long& schemeType, CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CExamArray::LoadDB");
    Clear();
    if (schemeType < 2)
        return 1;
    CRecordset recordset(&database);
    if (!UTIL::OpenTable(&recordset, "[sc_Exams x sc_ExamVariants]", CRecordset::forwardOnly,
                         kSelect, CRecordset::readOnly, err))
        return 0;
    try {
        _smart_ptr_t<CExam> working(new CExam);
        _smart_ptr_t<CExam> current;
        _smart_ptr_t<CExamVariant> workingVariant(new CExamVariant);
        _smart_ptr_t<CExamVariant> currentVariant;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            long column = 0;
            int isNull = 0;
            if (!working->LoadExam(column, recordset, isNull, err)) {
                comment.AddError("Ошибка загрузки данных экзамена.");
                return 0;
            }
            if (isNull)
                continue;
            // A row of the exam already added only serves as scratch: `working` is kept and
            // overwritten by the next row.
            if (!current || current->GetExamID() != working->GetExamID()) {
                Add(working);
                current = working;
                working.reset(new CExam);
            }
            if (!workingVariant->LoadExamVariant(column, recordset, isNull, err)) {
                comment.AddError("Ошибка загрузки данных варианта экзамена.");
                return 0;
            }
            // Null variant columns come from the left join for an exam without variants.
            if (isNull)
                continue;
            // currentVariant is not reset between exams; the ExamFK check in SameSource keeps a
            // new exam's first variant separate.
            if (!currentVariant || !SameSource(*currentVariant, *workingVariant)) {
                current->GetVariants()->Add(workingVariant);
                currentVariant = workingVariant;
                workingVariant.reset(new CExamVariant);
            }
            // The column right after those LoadExamVariant read is taken as the variant code and
            // appended to the current variant's list.
            long code = 0;
            Recordset::GetFieldValue(recordset, short(column), code);
            currentVariant->GetVariantCodes()->push_back(code);
        }
        recordset.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

CArchive& operator>>(CArchive& archive, CExamArray& array) {
    SchemeCodeCount codes;
    ReadElements<CExam>(archive, array, kSmallestExam, [&](const CExam& exam) { codes.Add(exam); });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CExamArray& array) {
    WriteElements(archive, array);
    return archive;
}

}  // namespace SCHEME
