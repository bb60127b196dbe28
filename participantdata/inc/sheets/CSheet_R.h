#pragma once

// A stored registration sheet: who wrote the exam, with the document they showed. Its clearing
// and loading are the participant data library's.
#include "CBaseSheet.h"
#include "CEnum.h"
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"

// The sheet's region, image number, variant, reserves and pointers are its CBaseSheet part's:
// one value each, read through the same getters.
class QOR_USELOAD_API CSheet_R : public _non_copyable_t, public CBaseSheet {
public:
    CSheet_R() : m_ParticipantID(CString()) { ClearData(); }
    ~CSheet_R() override {}

    long GetREGIONCODE() const { return m_REGIONCODE; }
    CGuid GetParticipantID() const { return m_ParticipantID; }
    long GetSchoolCode() const { return m_SchoolCode; }
    CString GetSurname() const { return m_Surname; }
    CString GetName() const { return m_Name; }
    CString GetSecondName() const { return m_SecondName; }
    CString GetDocumentSeries() const { return m_DocumentSeries; }
    CString GetDocumentNumber() const { return m_DocumentNumber; }
    CString GetDocumentHash() const { return m_DocumentHash; }
    long GetParticipantSexCode() const { return m_ParticipantSexCode; }
    int GetHasSignature() const { return m_HasSignature; }
    const CEnum::CItem* GetParticipantSex() const { return m_ParticipantSex; }

    /// Every stored value back to its empty state; the pointers to null. (QorUseLoad)
    void ClearData();

private:
    friend class CComplectArray;
    /// Reads the sheet row's columns from `column` on. (QorUseLoad)
    int _LoadSheet(long& column, CRecordset& rs, int& flag, CString* error, bool check);
    int _InitSheet(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions, CString* error);

    long m_REGIONCODE = 0;
    CGuid m_ParticipantID;
    long m_SchoolCode = 0;
    CString m_Surname;
    CString m_Name;
    CString m_SecondName;
    CString m_DocumentSeries;
    CString m_DocumentNumber;
    CString m_DocumentHash;
    long m_ParticipantSexCode = 0;
    int m_HasSignature = 0;
    const CEnum::CItem* m_ParticipantSex = nullptr;
};
