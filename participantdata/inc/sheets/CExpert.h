/*
 * Holds one expert row of the register: the expert's name, education, post, employment, seniority,
 * region, ids and the codes of the exam they check. It also keeps a map from protocol number to
 * shared protocol. CExpertProtocol, the only friend, fills the fields through _LoadExpert, and
 * outside code can also set each field one by one.
 */
#pragma once

// An expert of the register with the exam they check and their check protocols by number.
// Its clearing and loading are the participant data library's.
#include <map>

#include "CGuid.h"
#include "CProtocol.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CRecordset;

class QOR_USELOAD_API CExpert : public _non_copyable_t {
public:
    using ProtocolMap = std::map<long, _smart_ptr_t<CProtocol>>;

    // The two ids are built from an empty CString and the body calls ClearData, so a new expert
    // matches a cleared one and starts with an empty protocol map.
    CExpert() : m_PositionID(CString()), m_ExpertID(CString()) { ClearData(); }
    ~CExpert() override {}

    long GetExpertCode() const { return m_ExpertCode; }
    void SetExpertCode(const long& value) { m_ExpertCode = value; }
    CString GetSurname() const { return m_Surname; }
    void SetSurname(const CString& value) { m_Surname = value; }
    CString GetName() const { return m_Name; }
    void SetName(const CString& value) { m_Name = value; }
    CString GetSecondName() const { return m_SecondName; }
    void SetSecondName(const CString& value) { m_SecondName = value; }
    long GetEducationCode() const { return m_EducationCode; }
    void SetEducationCode(const long& value) { m_EducationCode = value; }
    CString GetPost() const { return m_Post; }
    void SetPost(const CString& value) { m_Post = value; }
    CString GetEmployment() const { return m_Employment; }
    void SetEmployment(const CString& value) { m_Employment = value; }
    long GetSeniority() const { return m_Seniority; }
    void SetSeniority(const long& value) { m_Seniority = value; }
    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CGuid GetPositionID() const { return m_PositionID; }
    void SetPositionID(const CGuid& value) { m_PositionID = value; }
    CGuid GetExpertID() const { return m_ExpertID; }
    void SetExpertID(const CGuid& value) { m_ExpertID = value; }
    long GetExamID() const { return m_ExamID; }
    void SetExamID(const long& value) { m_ExamID = value; }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    void SetTestTypeCode(const long& value) { m_TestTypeCode = value; }
    long GetSubjectCode() const { return m_SubjectCode; }
    void SetSubjectCode(const long& value) { m_SubjectCode = value; }
    CString GetExamDate() const { return m_ExamDate; }
    void SetExamDate(const CString& value) { m_ExamDate = value; }
    CString GetExpertIdentity() const { return m_ExpertIdentity; }
    void SetExpertIdentity(const CString& value) { m_ExpertIdentity = value; }
    // Unlike the other getters this one is not const and returns a reference, so callers add or
    // remove protocols straight in the expert's map. A long key holds at most one protocol, so a
    // second protocol under the same number must replace the first.
    ProtocolMap& GetProtocols() { return m_Protocols; }

    /// Every stored value back to its empty state; the protocols stay. (QorUseLoad)
    void ClearData();

private:
    friend class CExpertProtocol;
    // _LoadExpert is for CExpertProtocol only and takes the column index by reference, like the
    // other row loaders.
    int _LoadExpert(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    long m_ExpertCode = 0;
    CString m_Surname;
    CString m_Name;
    CString m_SecondName;
    long m_EducationCode = 0;
    CString m_Post;
    CString m_Employment;
    long m_Seniority = 0;
    long m_RegionCode = 0;
    CGuid m_PositionID;
    CGuid m_ExpertID;
    long m_ExamID = 0;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    CString m_ExpertIdentity;
    ProtocolMap m_Protocols;
};
