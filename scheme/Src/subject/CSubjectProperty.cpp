/*
 * Defines one subject property: a subject ID, a type item from a fixed enumeration, a code, a
 * value text and a comment. Every path that sets the type goes through TypeItem, which maps codes
 * missing from the enumeration to Unknown. Properties are filled from database rows through
 * CSubjectPropertyData. They are also read from and written to archives by the stream operators,
 * which carry type, code, value and comment but not the subject ID.
 */
#include "CSubjectProperty.h"

#include "CSubjectPropertyData.h"

namespace SCHEME {

// Built once on first call as a function-local static, so the returned pointer and its items stay
// valid for the rest of the program.
const CEnum* CSubjectProperty::GetPropertyTypes() {
    static const CEnum types =
        CEnum(CEnum::CItem(SubjectPropertyType::Unknown, "Неизвестное свойство"))
            .Add(CEnum::CItem(SubjectPropertyType::Oral, "Устный экзамен"))
            .Add(CEnum::CItem(SubjectPropertyType::Alternative, "Альтернатива"))
            .Add(CEnum::CItem(SubjectPropertyType::Experiment, "Предмет имеет эксперимент"))
            .Add(CEnum::CItem(SubjectPropertyType::ComputerForm, "Компьютерная форма"));
    return &types;
}

const CEnum::CItem* CSubjectProperty::TypeItem(long code) {
    const CEnum* types = GetPropertyTypes();
    return types->Exists(code) ? types->ByCode(code) : types->ByCode(SubjectPropertyType::Unknown);
}

CSubjectProperty::CSubjectProperty() : m_propertyType(TypeItem(SubjectPropertyType::Unknown)) {}

CSubjectProperty::CSubjectProperty(long subjectID, SubjectPropertyType::Codes type, long code,
                                   CString value, CString comment)
    : m_subjectID(subjectID),
      m_propertyType(TypeItem(type)),
      m_propertyCode(int(code)),
      m_propertyValue(value),
      m_comment(comment) {}

CSubjectProperty& CSubjectProperty::operator=(const CSubjectPropertyData& row) {
    m_subjectID = row.m_SubjectID;
    m_propertyType = TypeItem(row.m_PropertyType);
    m_propertyCode = row.m_PropertyCode;
    m_propertyValue = row.m_PropertyValue;
    m_comment = row.m_Comment;
    return *this;
}

// Reads one property into a throw-away object only to move the archive past it.
void CSubjectProperty::SkipLoad(CArchive& ar, configuration_t&) {
    CSubjectProperty scratch;
    ar >> scratch;
}

// Reads fields in the order operator<< writes them: type code as long, then code, value and
// comment. m_subjectID is not in the stream and keeps its value.
CArchive& operator>>(CArchive& ar, CSubjectProperty& property) {
    long type = 0;
    ar >> type;
    property.m_propertyType = CSubjectProperty::TypeItem(type);
    ar >> property.m_propertyCode >> property.m_propertyValue >> property.m_comment;
    return ar;
}

CArchive& operator<<(CArchive& ar, const CSubjectProperty& property) {
    ar << long(property.m_propertyType->code) << property.m_propertyCode << property.m_propertyValue
       << property.m_comment;
    return ar;
}

}  // namespace SCHEME
