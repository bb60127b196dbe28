/*
 * Holds the filter values of a participant search: region, identity, document, school, exam and
 * paging fields, all held by value. A caller builds the filter by chaining setters, for example
 * SetRegionCode(77).SetSubjectCode(2).AddExamDate(d), and the search code then reads it back
 * through the getters. ClearData sets every field back to "any", and the default constructor calls
 * it, so a new selector starts with no filter. Copies are member-wise, so each copy keeps its own
 * list of exam dates.
 */
#pragma once

// The filter of a participant search. Setters return the selector, so they chain.
#include <vector>

#include "CBaseSelector.h"
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"

class QOR_USELOAD_API CParticipantSelector : public CBaseSelector {
public:
    // ClearData is called with its class name, so this class's version runs here even if a
    // subclass overrides it, and the fields start from that reset state.
    CParticipantSelector() : m_ParticipantID(CString()) { CParticipantSelector::ClearData(); }
    CParticipantSelector(const CParticipantSelector&) = default;
    // The defaulted copy assignment also replaces the whole exam date list, not only the scalar
    // codes.
    CParticipantSelector& operator=(const CParticipantSelector&) = default;
    ~CParticipantSelector() override {}

    /// Every filter value back to "any": codes 0, texts and dates empty. (QorUseLoad)
    void ClearData() override;

    long GetRegionCode() const { return m_RegionCode; }
    // Each setter writes one field and returns *this, so a chain of calls edits one selector and
    // not a series of copies.
    CParticipantSelector& SetRegionCode(const long& value) {
        m_RegionCode = value;
        return *this;
    }
    CGuid GetParticipantID() const { return m_ParticipantID; }
    CParticipantSelector& SetParticipantID(const CGuid& value) {
        m_ParticipantID = value;
        return *this;
    }
    CString GetBarcodeR() const { return m_BarcodeR; }
    CParticipantSelector& SetBarcodeR(const CString& value) {
        m_BarcodeR = value;
        return *this;
    }
    CString GetParticipantCode() const { return m_ParticipantCode; }
    CParticipantSelector& SetParticipantCode(const CString& value) {
        m_ParticipantCode = value;
        return *this;
    }
    long GetAreaCode() const { return m_AreaCode; }
    CParticipantSelector& SetAreaCode(const long& value) {
        m_AreaCode = value;
        return *this;
    }
    long GetSchoolCode() const { return m_SchoolCode; }
    CParticipantSelector& SetSchoolCode(const long& value) {
        m_SchoolCode = value;
        return *this;
    }
    long GetGraduateCode() const { return m_GraduateCode; }
    CParticipantSelector& SetGraduateCode(const long& value) {
        m_GraduateCode = value;
        return *this;
    }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    CParticipantSelector& SetTestTypeCode(const long& value) {
        m_TestTypeCode = value;
        return *this;
    }
    long GetWaveCode() const { return m_WaveCode; }
    CParticipantSelector& SetWaveCode(const long& value) {
        m_WaveCode = value;
        return *this;
    }
    long GetSubjectCode() const { return m_SubjectCode; }
    CParticipantSelector& SetSubjectCode(const long& value) {
        m_SubjectCode = value;
        return *this;
    }
    // The list is returned by value, so changing the returned vector leaves the selector as it
    // was. To change the dates, use ClearExamDates and AddExamDate instead.
    std::vector<CString> GetExamDates() const { return m_ExamDates; }
    CParticipantSelector& ClearExamDates() {
        m_ExamDates.clear();
        return *this;
    }
    // Dates are appended in the order given and are not checked, so adding the same text twice
    // keeps both copies in the list.
    CParticipantSelector& AddExamDate(const CString& date) {
        m_ExamDates.push_back(date);
        return *this;
    }
    long GetCriterionCode() const { return m_CriterionCode; }
    CParticipantSelector& SetCriterionCode(const long& value) {
        m_CriterionCode = value;
        return *this;
    }
    CString GetSurname() const { return m_Surname; }
    CParticipantSelector& SetSurname(const CString& value) {
        m_Surname = value;
        return *this;
    }
    CString GetName() const { return m_Name; }
    CParticipantSelector& SetName(const CString& value) {
        m_Name = value;
        return *this;
    }
    CString GetSecondName() const { return m_SecondName; }
    CParticipantSelector& SetSecondName(const CString& value) {
        m_SecondName = value;
        return *this;
    }
    long GetDocumentTypeCode() const { return m_DocumentTypeCode; }
    CParticipantSelector& SetDocumentTypeCode(const long& value) {
        m_DocumentTypeCode = value;
        return *this;
    }
    CString GetDocumentSeries() const { return m_DocumentSeries; }
    CParticipantSelector& SetDocumentSeries(const CString& value) {
        m_DocumentSeries = value;
        return *this;
    }
    CString GetDocumentNumber() const { return m_DocumentNumber; }
    CParticipantSelector& SetDocumentNumber(const CString& value) {
        m_DocumentNumber = value;
        return *this;
    }
    CString GetPhoneNumber() const { return m_PhoneNumber; }
    CParticipantSelector& SetPhoneNumber(const CString& value) {
        m_PhoneNumber = value;
        return *this;
    }
    // Start and Stop are stored exactly as given; nothing in this class checks that Start is not
    // greater than Stop.
    long GetStart() const { return m_Start; }
    CParticipantSelector& SetStart(const long& value) {
        m_Start = value;
        return *this;
    }
    long GetStop() const { return m_Stop; }
    CParticipantSelector& SetStop(const long& value) {
        m_Stop = value;
        return *this;
    }
    // This flag and PropertyMedal are int fields, not long, so their setters take const int&.
    int GetSkipIsDeleted() const { return m_SkipIsDeleted; }
    CParticipantSelector& SetSkipIsDeleted(const int& value) {
        m_SkipIsDeleted = value;
        return *this;
    }
    int GetPropertyMedal() const { return m_PropertyMedal; }
    CParticipantSelector& SetPropertyMedal(const int& value) {
        m_PropertyMedal = value;
        return *this;
    }

private:
    long m_RegionCode = 0;
    CGuid m_ParticipantID;
    CString m_BarcodeR;
    CString m_ParticipantCode;
    long m_AreaCode = 0;
    long m_SchoolCode = 0;
    long m_GraduateCode = 0;
    long m_TestTypeCode = 0;
    long m_WaveCode = 0;
    long m_SubjectCode = 0;
    // Empty after ClearData; this is the only filter that can hold several values.
    std::vector<CString> m_ExamDates;
    long m_CriterionCode = 0;
    CString m_Surname;
    CString m_Name;
    CString m_SecondName;
    long m_DocumentTypeCode = 0;
    CString m_DocumentSeries;
    CString m_DocumentNumber;
    CString m_PhoneNumber;
    long m_Start = 0;
    long m_Stop = 0;
    int m_SkipIsDeleted = 0;
    int m_PropertyMedal = 0;
};
