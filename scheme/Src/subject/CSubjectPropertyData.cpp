/*
 * Binds the five columns of sc_SubjectProperties, under the alias sprp, to member fields through
 * m_Collection, whose select query also serves as the default SQL. operator= copies a
 * CSubjectProperty into those fields, the reverse of CSubjectProperty's assignment from a row.
 */
#include "CSubjectPropertyData.h"

#include "CSubjectProperty.h"

namespace SCHEME {

CSubjectPropertyData::CSubjectPropertyData(CDatabase* database) : CRecordsetEx(database) {
    m_Collection.SetTableData("sc_SubjectProperties", "sprp");
    m_Collection.AddField("SubjectID", &m_SubjectID);
    m_Collection.AddField("PropertyType", &m_PropertyType);
    m_Collection.AddField("PropertyCode", &m_PropertyCode);
    m_Collection.AddField("PropertyValue", &m_PropertyValue);
    m_Collection.AddField("Comment", &m_Comment);
    // m_nFields is taken from the collection so it always equals the number of bound fields.
    m_nFields = m_Collection.Size();
}

CSubjectPropertyData::~CSubjectPropertyData() = default;

CSubjectPropertyData& CSubjectPropertyData::operator=(const CSubjectProperty& property) {
    m_SubjectID = property.GetSubjectID();
    m_PropertyType = int(property.GetPropertyType()->code);
    m_PropertyCode = property.GetPropertyCode();
    m_PropertyValue = property.GetPropertyValue();
    m_Comment = property.GetComment();
    return *this;
}

CString CSubjectPropertyData::GetDefaultSQL() {
    return m_Collection.SelectQuery();
}

}  // namespace SCHEME
