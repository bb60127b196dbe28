#pragma once

// One school row as a bound recordset over the school table. Its clearing is the participant data
// library's.
#include "CDatabase.h"
#include "CGuid.h"
#include "CRecordsetEx.h"
#include "CString.h"
#include "QorUseLoadExport.h"

namespace RBD {

class QOR_USELOAD_API SCHOOL : public Database::CRecordsetEx {
public:
    /// Without a database; region 0, no identifier, code 0, kind of school 1, form of property 2,
    /// type of settlement 1, settlement 1.
    SCHOOL();
    // Virtual members stay inline, so the class's type information is wherever it is used: the
    // participant data library clears rows of it without linking the dialog library, which
    // constructs them.
    ~SCHOOL() override {}

    /// The values in the order of the school's stored fields. (QorUseLoad)
    void ClearData(const long& regionCode, const CGuid& schoolID, const long& schoolCode,
                   const CString& schoolName, const CGuid& areaFK, const long& schoolKindFK,
                   const long& schoolPropertyFK, const long& townTypeFK, const long& townshipFK,
                   const CGuid& governmentFK, const CString& shortName);

    /// The select that the field collection builds over the bound columns.
    CString GetDefaultSQL() override { return m_Collection.SelectQuery(); }

    long m_REGION = 0;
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
};

}  // namespace RBD
