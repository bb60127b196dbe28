/*
 * Binds each field of this record to a column of the "rbd_Schools" table under the alias "s".
 * ClearData gives the members their starting values first, and then each AddField call ties a
 * column name to the address of its member.
 */
#include "SCHOOL.h"

namespace RBD {

SCHOOL::SCHOOL()
    : Database::CRecordsetEx(nullptr),
      m_SchoolID(CString()),
      m_AreaFK(CString()),
      m_GovernmentFK(CString()) {
    const CGuid null{CString()};
    ClearData(0, null, 0, CString(), null, 1, 2, 1, 1, null, CString());
    m_Collection.SetTableData("rbd_Schools", "s");
    m_Collection.AddField("REGION", &m_REGION);
    m_Collection.AddField("SchoolID", &m_SchoolID);
    m_Collection.AddField("SchoolCode", &m_SchoolCode);
    m_Collection.AddField("SchoolName", &m_SchoolName);
    m_Collection.AddField("AreaFK", &m_AreaFK);
    m_Collection.AddField("SchoolKindFK", &m_SchoolKindFK);
    m_Collection.AddField("SchoolPropertyFK", &m_SchoolPropertyFK);
    m_Collection.AddField("TownTypeFK", &m_TownTypeFK);
    m_Collection.AddField("TownshipFK", &m_TownshipFK);
    m_Collection.AddField("GovernmentFK", &m_GovernmentFK);
    m_Collection.AddField("ShortName", &m_ShortName);
    // The field count is taken from the collection, so this line has to stay after the last
    // AddField.
    m_nFields = m_Collection.Size();
}

}  // namespace RBD
