#pragma once

// Results offered for annulment: the person, the subject, the exam date and the mark. Only the
// appeal data library fills them.
#include "CGuid.h"
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

class CDatabase;
class CRecordset;
class CResultAnnihilatorArray;
namespace RBD {
class CRegion;
class CRegionArray;
}  // namespace RBD

class QOR_AC_API CResultAnnihilator : public _non_copyable_t {
public:
    CResultAnnihilator() : m_ID(CString()) { ClearData(); }
    ~CResultAnnihilator() override {}

    /// Values back to empty, codes and mark to 0, region to null. (QorAC)
    void ClearData();
    /// Reads the row's columns of ac_ResultAnnihilators from `column` on (AnnihilatorID, REGION,
    /// Surname, Name, SecondName, DocumentSeries, DocumentNumber, Description, SubjectName,
    /// ExamDate, SubjectCode, Mark100) and advances `column` past them; `flag` is set when the
    /// row holds none. (QorAC)
    int LoadResultAnnihilator(long& column, CRecordset& rs, int& flag, CString* error);
    /// Points the row at its region. (QorAC)
    int InitResultAnnihilator(const RBD::CRegionArray& regions, CString* error);

    long GetREGIONCODE() const { return m_REGIONCODE; }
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
    const RBD::CRegion* GetREGION() const { return m_REGION; }

private:
    friend class CResultAnnihilatorArray;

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

/// The rows of one group of results offered for annulment, the group named by its identifier.
class QOR_AC_API CResultAnnihilatorArray : public _smart_array_t<CResultAnnihilator> {
public:
    CResultAnnihilatorArray() : m_ID(CString()) {}

    CGuid GetID() const { return m_ID; }
    void SetID(const CGuid& value) { m_ID = value; }

    /// Reads the stored rows of the group, in their order. (QorAC)
    int LoadResultAnnihilatorArray(CDatabase& database, CString* error);
    /// Replaces the group's stored rows by these, in the caller's transaction; the group and
    /// rows without an identifier get new ones. (QorAC)
    int StoreResultAnnihilatorArray(CDatabase& database, CString* error);
    /// Points every row at its region. (QorAC)
    int InitResultAnnihilatorArray(const RBD::CRegionArray& regions, CString* error);

private:
    CGuid m_ID;
};
