#pragma once

// One typed property of a subject: oral exam, experiment, computer form, or an alternative
// (code -> text).
//
// Scheme file record (little-endian int32; texts as archive strings): int32 type code,
// int32 PropertyCode, text PropertyValue, text Comment. The subject's ID is not stored.
#include "CArchive.h"
#include "CEnum.h"
#include "CString.h"
#include "QorDatExport.h"

namespace SCHEME {

struct configuration_t;
class CSubjectPropertyData;

/// Property types.
namespace SubjectPropertyType {
enum Codes : long {
    /// Any code the table does not know is stored as this one.
    Unknown = -1,
    Oral = 1,
    Alternative = 2,
    Experiment = 3,
    ComputerForm = 4,
};
}  // namespace SubjectPropertyType

class QOR_DAT_API CSubjectProperty {
public:
    /// The type table, built once.
    static const CEnum* GetPropertyTypes();

    /// A property of unknown type with no subject (-1), code 0 and empty texts.
    CSubjectProperty();
    /// A type the table does not know becomes the unknown type.
    CSubjectProperty(long subjectID, SubjectPropertyType::Codes type, long code, CString value,
                     CString comment);
    CSubjectProperty(const CSubjectProperty&) = default;
    CSubjectProperty& operator=(const CSubjectProperty&) = default;
    /// Takes the record set's row.
    CSubjectProperty& operator=(const CSubjectPropertyData& row);
    ~CSubjectProperty() = default;

    const long& GetSubjectID() const { return m_subjectID; }
    void SetSubjectID(long id) { m_subjectID = id; }
    const CEnum::CItem* GetPropertyType() const { return m_propertyType; }
    const int& GetPropertyCode() const { return m_propertyCode; }
    const CString& GetPropertyValue() const { return m_propertyValue; }
    const CString& GetComment() const { return m_comment; }
    void SetPropertyValue(CString value) { m_propertyValue = value; }

    /// Reads one record into a scratch property.
    static void SkipLoad(CArchive& ar, configuration_t& configuration);

    friend QOR_DAT_API CArchive& operator>>(CArchive& ar, CSubjectProperty& property);
    friend QOR_DAT_API CArchive& operator<<(CArchive& ar, const CSubjectProperty& property);

private:
    static const CEnum::CItem* TypeItem(long code);

    long m_subjectID = -1;
    const CEnum::CItem* m_propertyType;
    int m_propertyCode = 0;
    CString m_propertyValue;
    CString m_comment;
};

QOR_DAT_API CArchive& operator>>(CArchive& ar, CSubjectProperty& property);
QOR_DAT_API CArchive& operator<<(CArchive& ar, const CSubjectProperty& property);

}  // namespace SCHEME
