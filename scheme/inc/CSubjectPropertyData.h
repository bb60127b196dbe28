#pragma once

// A record set over sc_SubjectProperties (alias "sprp"): SubjectID, PropertyType, PropertyCode,
// PropertyValue, Comment.
#include "CRecordsetEx.h"
#include "CString.h"
#include "QorDatExport.h"

class CDatabase;

namespace SCHEME {

class CSubjectProperty;

class QOR_DAT_API CSubjectPropertyData : public Database::CRecordsetEx {
public:
    explicit CSubjectPropertyData(CDatabase* database = nullptr);
    ~CSubjectPropertyData() override;

    /// Takes the property's values, its subject ID included.
    CSubjectPropertyData& operator=(const CSubjectProperty& property);

    long m_SubjectID = 0;
    int m_PropertyType = 0;
    int m_PropertyCode = 0;
    CString m_PropertyValue;
    CString m_Comment;

protected:
    CString GetDefaultSQL() override;
};

}  // namespace SCHEME
