/*
 * One result is held as plain fields, each with its own getter and setter. The class is
 * non-copyable and its destructor does nothing, so nothing a field points at is released here.
 * CResultAnnihilatorArray holds these records through _smart_array_t.
 */
#pragma once

// Results offered for annulment: the person, the subject, the exam date and the mark. Only the
// appeal data library fills them.
#include "CGuid.h"
#include "CString.h"
#include "QorControlACExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

namespace RBD {
class CRegion;
}  // namespace RBD

class QOR_CONTROLAC_API CResultAnnihilator : public _non_copyable_t {
public:
    // m_ID is built from an empty CString before ClearData resets the other fields.
    CResultAnnihilator() : m_ID(CString()) { ClearData(); }
    ~CResultAnnihilator() override {}

    /// Values back to empty, codes and mark to 0, region to null. (QorAC)
    void ClearData();

    long GetREGIONCODE() const { return m_REGIONCODE; }
    // Setters copy the value in, and getters return copies, so callers never hold references into
    // the record.
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CString GetSurname() const { return m_Surname; }
    void SetSurname(const CString& value) { m_Surname = value; }
    CString GetName() const { return m_Name; }
    void SetName(const CString& value) { m_Name = value; }
    CString GetSecondName() const { return m_SecondName; }
    void SetSecondName(const CString& value) { m_SecondName = value; }
    CString GetDocumentSeries() const { return m_DocumentSeries; }
    void SetDocumentSeries(const CString& value) { m_DocumentSeries = value; }
    CString GetDocumentNumber() const { return m_DocumentNumber; }
    void SetDocumentNumber(const CString& value) { m_DocumentNumber = value; }
    CString GetDescription() const { return m_Description; }
    void SetDescription(const CString& value) { m_Description = value; }
    CString GetSubjectName() const { return m_SubjectName; }
    void SetSubjectName(const CString& value) { m_SubjectName = value; }
    CString GetExamDate() const { return m_ExamDate; }
    void SetExamDate(const CString& value) { m_ExamDate = value; }
    long GetSubjectCode() const { return m_SubjectCode; }
    void SetSubjectCode(const long& value) { m_SubjectCode = value; }
    long GetMark100() const { return m_Mark100; }
    void SetMark100(const long& value) { m_Mark100 = value; }
    // No setter for m_REGION exists among these members. The pointer is const, and the record
    // never frees it.
    const RBD::CRegion* GetREGION() const { return m_REGION; }

private:
    // No member of this class reads or writes m_ID after construction.
    CGuid m_ID;
    long m_REGIONCODE = 0;
    CString m_Surname;
    CString m_Name;
    CString m_SecondName;
    CString m_DocumentSeries;
    CString m_DocumentNumber;
    CString m_Description;
    CString m_SubjectName;
    CString m_ExamDate;
    long m_SubjectCode = 0;
    long m_Mark100 = 0;
    const RBD::CRegion* m_REGION = nullptr;
};

class QOR_CONTROLAC_API CResultAnnihilatorArray : public _smart_array_t<CResultAnnihilator> {
public:
    // The array keeps its own m_ID, also built from an empty CString and with no accessor.
    CResultAnnihilatorArray() : m_ID(CString()) {}

private:
    CGuid m_ID;
};
