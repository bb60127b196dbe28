#pragma once

// The date on which a subject of a test type is examined in one wave, with the forms (exam
// variants) the exam is delivered in. Copies share the variant array.
//
// Scheme file record (little-endian int32; text as an archive string): ExamID, TestTypeFK,
// SubjectFK, WaveCode, text ExamDate, ExamType, then the variant array (int32 count and the
// variant records).
#include "CEnum.h"
#include "CExamVariantArray.h"
#include "CString.h"
#include "CTestTypeArray.h"
#include "QorDatExport.h"
#include "SchemeLinks.h"
#include "_smart_ptr_t.h"

class CArchive;
class CDatabase;
class CRecordset;

namespace SCHEME {

class CSubject;
class CTestType;

class QOR_DAT_API CExam {
public:
    /// The exam waves, built once.
    static const CEnum* GetWaves();

    /// Cleared: numbers 0, empty date, a new empty variant array, no links, valid.
    CExam();
    /// Copies every field, the links included; the variant array is shared.
    CExam(const CExam& other) = default;
    CExam& operator=(const CExam& other) = default;
    virtual ~CExam() = default;

    /// A new copy of `source` (sharing its variants); an ID of 0 takes NextID().
    static _smart_ptr_t<CExam> Create(const CExam& source);
    static long NextID();

    void ClearExam();

    long GetExamID() const { return m_examID; }
    void SetExamID(const long& id) { m_examID = id; }
    long GetTestTypeFK() const { return m_testTypeFK; }
    void SetTestTypeFK(const long& id) { m_testTypeFK = id; }
    long GetSubjectFK() const { return m_subjectFK; }
    void SetSubjectFK(const long& id) { m_subjectFK = id; }
    long GetWaveCode() const { return m_waveCode; }
    void SetWaveCode(const long& code) { m_waveCode = code; }
    /// The date as stored; exams sort by this text.
    CString GetExamDate() const { return m_examDate; }
    const CString& GetExamDateRef() const { return m_examDate; }
    void SetExamDate(const CString& date) { m_examDate = date; }
    long GetExamType() const { return m_examType; }
    void SetExamType(const long& type) { m_examType = type; }
    _smart_ptr_t<CExamVariantArray> GetVariants() const { return m_variants; }
    void SetVariants(const _smart_ptr_t<CExamVariantArray>& variants) { m_variants = variants; }
    const CTestType* GetTestType() const { return m_testType; }
    const CSubject* GetSubject() const { return m_subject; }
    const CEnum::CItem* GetWave() const { return m_wave; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    void SetIsValid(const int& valid) { m_isValid = valid; }
    CString& GetErrorMessage() { return m_errorMessage; }
    const CString& GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(CString text) { m_errorMessage = text; }

    /// The date.
    CString ToString() const;

    /// Links the test type and the subject of the scheme (anything with GetTestTypes()) and the
    /// wave; 0 with the reason (replacing the error text) at the first that is not there.
    template <class Scheme>
    int InitExam(const Scheme& scheme, CString* err) {
        using namespace QorDat::Internal;
        const auto testType = FindTestType(scheme, m_testTypeFK);
        m_testType = AsLink<CTestType>(testType.get());
        if (!m_testType)
            return WrongLink(true, err);
        const auto subject = FindSubject(*testType, m_subjectFK);
        m_subject = AsLink<CSubject>(subject.get());
        if (!m_subject)
            return WrongLink(false, err);
        return LinkWave(err);
    }

    /// Six columns from `column` of the current row: ExamID, SubjectFK, WaveCode, ExamDate,
    /// ExamType, TestTypeFK. A NULL ExamID sets `isNull` and reads nothing more; `column` moves
    /// on by six.
    int LoadExam(long& column, CRecordset& recordset, int& isNull, CString* err);
    /// Inserts the row under its own ID; an ID of 0 or less is refused.
    int InsertExam(CDatabase& database, CString* err) const;
    int UpdateExam(CDatabase& database, CString* err) const;
    int DeleteExam(CDatabase& database, CString* err) const;

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CExam& exam);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CExam& exam);

private:
    int WrongLink(bool testType, CString* err) const;
    int LinkWave(CString* err);

    long m_examID = 0;
    long m_testTypeFK = 0;
    long m_subjectFK = 0;
    long m_waveCode = 0;
    CString m_examDate;
    long m_examType = 0;
    _smart_ptr_t<CExamVariantArray> m_variants;
    const CTestType* m_testType = nullptr;
    const CSubject* m_subject = nullptr;
    const CEnum::CItem* m_wave = nullptr;
    int m_isValid = 1;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CExam& exam);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CExam& exam);

}  // namespace SCHEME
