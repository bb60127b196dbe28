#pragma once

// A school of the regional register, with non-owning pointers to its region and area. Its
// clearing, display text and loading are the participant data library's.
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "WinTypes.h"
#include "_non_copyable_t.h"

class CRecordset;

namespace RBD {

class CRegion;
class CArea;
class CRegionArray;

class QOR_USELOAD_API CSchool : public _non_copyable_t {
public:
    CSchool() : m_SchoolID(CString()), m_AreaFK(CString()), m_GovernmentFK(CString()) {
        ClearData();
    }
    ~CSchool() override {}

    /// The number of stored fields of a school (the columns of its table).
    static long GetFieldsCount() { return 45; }

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CGuid GetSchoolID() const { return m_SchoolID; }
    void SetSchoolID(const CGuid& value) { m_SchoolID = value; }
    long GetSchoolCode() const { return m_SchoolCode; }
    void SetSchoolCode(const long& value) { m_SchoolCode = value; }
    CString GetSchoolName() const { return m_SchoolName; }
    void SetSchoolName(const CString& value) { m_SchoolName = value; }
    CGuid GetAreaFK() const { return m_AreaFK; }
    void SetAreaFK(const CGuid& value) { m_AreaFK = value; }
    long GetSchoolKindFK() const { return m_SchoolKindFK; }
    void SetSchoolKindFK(const long& value) { m_SchoolKindFK = value; }
    long GetSchoolPropertyFK() const { return m_SchoolPropertyFK; }
    void SetSchoolPropertyFK(const long& value) { m_SchoolPropertyFK = value; }
    long GetTownTypeFK() const { return m_TownTypeFK; }
    void SetTownTypeFK(const long& value) { m_TownTypeFK = value; }
    long GetTownshipFK() const { return m_TownshipFK; }
    void SetTownshipFK(const long& value) { m_TownshipFK = value; }
    CGuid GetGovernmentFK() const { return m_GovernmentFK; }
    void SetGovernmentFK(const CGuid& value) { m_GovernmentFK = value; }
    const CRegion* GetRegion() const { return m_Region; }
    void SetRegion(const CRegion* region) { m_Region = region; }
    const CArea* GetArea() const { return m_Area; }
    void SetArea(const CArea* area) { m_Area = area; }

    /// Every stored value back to its empty state; the parent pointers stay.
    void ClearData();
    /// "%06d - %s": code and name.
    CString ToString() const;

private:
    friend class CRegionArray;
    /// Reads the school's columns from `column` on (QorUseLoad).
    int _LoadSchool(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    long m_RegionCode = 0;
    CGuid m_SchoolID;
    long m_SchoolCode = 0;
    CString m_SchoolName;
    CGuid m_AreaFK;
    long m_SchoolKindFK = 0;
    long m_SchoolPropertyFK = 0;
    long m_TownTypeFK = 0;
    long m_TownshipFK = 0;
    CGuid m_GovernmentFK;
    CString m_ShortName;
    CString m_LawAddress;
    CString m_Address;
    const CRegion* m_Region = nullptr;
    const CArea* m_Area = nullptr;
};

}  // namespace RBD
