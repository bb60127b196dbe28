/*
 * Holds one row of a list from which appeals are created, and the list of such rows. A row carries
 * plain codes and texts (region, person, document, appeal type, test type, subject, exam date,
 * station, auditorium, description) next to four const pointers to the matching region,
 * appeal-type item, test type and subject. Only the description has a setter, so every other value
 * and all four pointers are written by code outside the public interface. The class is
 * non-copyable, and the list adds nothing to _smart_array_t.
 */
#pragma once

// One row of a list from which appeals are created, and the list. Clearing is the appeal data
// library's.
#include "CEnum.h"
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

namespace RBD {
class CRegion;
}  // namespace RBD
namespace SCHEME {
class CSubject;
class CTestType;
}  // namespace SCHEME

// Deriving from _non_copyable_t keeps rows from being copied by value.
class QOR_AC_API CAppealCreator : public _non_copyable_t {
public:
    // ClearData is called even though every field already has an initializer, so a new row starts
    // in the state ClearData defines.
    CAppealCreator() { ClearData(); }
    ~CAppealCreator() override {}

    long GetROWNUMBER() const { return m_ROWNUMBER; }
    long GetREGIONCODE() const { return m_REGIONCODE; }
    CString GetSurname() const { return m_Surname; }
    CString GetName() const { return m_Name; }
    CString GetSecondName() const { return m_SecondName; }
    CString GetDocumentSeries() const { return m_DocumentSeries; }
    CString GetDocumentNumber() const { return m_DocumentNumber; }
    long GetAppealTypeCode() const { return m_AppealTypeCode; }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    long GetSubjectCode() const { return m_SubjectCode; }
    CString GetExamDate() const { return m_ExamDate; }
    long GetStationCode() const { return m_StationCode; }
    CString GetAuditoriumCode() const { return m_AuditoriumCode; }
    CString GetDescription() const { return m_Description; }
    void SetDescription(const CString& value) { m_Description = value; }
    // None of these four pointers is freed by the empty destructor, and each may be null until it
    // is set.
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CEnum::CItem* GetAppealType() const { return m_AppealType; }
    const SCHEME::CTestType* GetTestType() const { return m_TestType; }
    const SCHEME::CSubject* GetSubject() const { return m_Subject; }

    /// Codes 0, texts empty, pointers null. (QorAC)
    void ClearData();

private:
    long m_ROWNUMBER = 0;
    long m_REGIONCODE = 0;
    CString m_Surname;
    CString m_Name;
    CString m_SecondName;
    CString m_DocumentSeries;
    CString m_DocumentNumber;
    long m_AppealTypeCode = 0;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    CString m_Description;
    const RBD::CRegion* m_REGION = nullptr;
    const CEnum::CItem* m_AppealType = nullptr;
    const SCHEME::CTestType* m_TestType = nullptr;
    const SCHEME::CSubject* m_Subject = nullptr;
};

// Adds no members to _smart_array_t, so it behaves exactly as its base.
class QOR_AC_API CAppealCreatorArray : public _smart_array_t<CAppealCreator> {};
