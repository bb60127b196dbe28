/*
 * Holds one participant's class membership as a value. It keeps identifiers of the participant,
 * the school class, the class profile, the year class and the school, along with a class code, a
 * description, a region number, a delete type and four date texts. The identifiers have getters
 * only, while the dates, code, description, region and delete type each have a setter.
 */
#pragma once

// The school class a participant belongs to. A plain value: copied whole, no virtual members.
// Its clearing is the participant data library's.
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "WinTypes.h"

namespace RBD {

class QOR_USELOAD_API CParticipantClass {
public:
    // Each of the six identifiers is built from an empty CString before ClearData, defined in the
    // library, resets the stored values.
    CParticipantClass()
        : m_ParticipantClassID(CString()),
          m_ParticipantID(CString()),
          m_SchoolClassID(CString()),
          m_ClassProfileID(CString()),
          m_YearClassID(CString()),
          m_SchoolID(CString()) {
        ClearData();
    }
    // Copy and assignment are memberwise over every field, the class letter included.
    CParticipantClass(const CParticipantClass& other) = default;
    CParticipantClass& operator=(const CParticipantClass& other) = default;
    ~CParticipantClass() = default;

    CGuid GetParticipantClassID() const { return m_ParticipantClassID; }
    CGuid GetParticipantID() const { return m_ParticipantID; }
    CGuid GetSchoolClassID() const { return m_SchoolClassID; }
    // Dates are kept as text; no format is checked here.
    CString GetCreateDate() const { return m_CreateDate; }
    void SetCreateDate(const CString& value) { m_CreateDate = value; }
    CString GetUpdateDate() const { return m_UpdateDate; }
    void SetUpdateDate(const CString& value) { m_UpdateDate = value; }
    CString GetImportCreateDate() const { return m_ImportCreateDate; }
    void SetImportCreateDate(const CString& value) { m_ImportCreateDate = value; }
    CString GetImportUpdateDate() const { return m_ImportUpdateDate; }
    void SetImportUpdateDate(const CString& value) { m_ImportUpdateDate = value; }
    CString GetClassCode() const { return m_ClassCode; }
    void SetClassCode(const CString& value) { m_ClassCode = value; }
    CString GetDescriptionClass() const { return m_DescriptionClass; }
    void SetDescriptionClass(const CString& value) { m_DescriptionClass = value; }
    CGuid GetClassProfileID() const { return m_ClassProfileID; }
    CGuid GetYearClassID() const { return m_YearClassID; }
    // The region is a plain number, not a pointer into the register as in the register's own
    // classes, so a participant class does not depend on a loaded register.
    int GetRegion() const { return m_Region; }
    void SetRegion(const int& value) { m_Region = value; }
    CGuid GetSchoolID() const { return m_SchoolID; }
    long GetDeleteType() const { return m_DeleteType; }
    void SetDeleteType(const long& value) { m_DeleteType = value; }

    void ClearData();

private:
    CGuid m_ParticipantClassID;
    CGuid m_ParticipantID;
    CGuid m_SchoolClassID;
    CString m_CreateDate;
    CString m_UpdateDate;
    CString m_ImportCreateDate;
    CString m_ImportUpdateDate;
    CString m_ClassCode;
    CString m_DescriptionClass;
    CGuid m_ClassProfileID;
    CGuid m_YearClassID;
    int m_Region = 0;
    CGuid m_SchoolID;
    long m_DeleteType = 0;
    CString m_ClassLetter;
};

}  // namespace RBD
