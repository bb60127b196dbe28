#pragma once

// A subject's list of typed properties, saved to sc_SubjectProperties (one row per subject,
// type and code). The list remembers which rows it loaded or saved, so a save removes only those
// of its rows that were taken out of the list and never rows it has not seen.
#include <set>
#include <tuple>
#include <type_traits>

#include "CSubjectProperty.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class CSubject;
struct configuration_t;

class QOR_DAT_API CSubjectProperties : public _smart_array_t<CSubjectProperty> {
public:
    /// An empty list of `owner`, whose subject ID the rows are saved under.
    template <class Subject>
    requires(!std::is_base_of_v<CSubjectProperties, Subject>) explicit CSubjectProperties(
        Subject& owner)
        : m_owner(&owner), m_view(&ViewOf<Subject>()) {
        LogCreated();
    }
    /// Shares the source's property objects; takes its changed flag and owner.
    CSubjectProperties(const CSubjectProperties& other) = default;
    CSubjectProperties(CSubjectProperties&& other) noexcept = default;
    ~CSubjectProperties();

    CSubject* GetOwner() const { return static_cast<CSubject*>(m_owner); }
    /// The owner's subject ID.
    long GetOwnerID() const { return m_view->subjectID(m_owner); }

    /// Appends a property unless the list has one of that type (and, for alternatives, code).
    void AddByValue(SubjectPropertyType::Codes type, long code, CString value, CString comment);
    /// Sets the value of the property of that type (and code); 1 when there is one.
    int ChangeValue(SubjectPropertyType::Codes type, long code, CString value, CString comment);
    /// The last property of that known type (alternatives: and code), with its position in
    /// `index`; null, `index` untouched, when none.
    const CSubjectProperty* GetByTypeCode(SubjectPropertyType::Codes type, long& index,
                                          long code) const;
    /// The value of the property of that type, or "<NULL>".
    CString operator[](SubjectPropertyType::Codes type) const;
    /// Adds the other list's properties this one lacks, without their comments. Always 0.
    int Clone(CSubjectProperties* other);
    void DeleteAll();
    int HasChanges() const { return m_hasChanges; }

    /// `exists` 1 when dbo.sc_SubjectProperties exists. 0 when the question could not be asked.
    int HasTable(CDatabase& database, int& exists, CString* error);
    /// Replaces the list by the owner's rows. 0 with the error text when they cannot be read.
    int LoadDB(CDatabase& database, CString* error);
    /// Saves the list as the owner's rows in one transaction: rows are updated or added by
    /// (type, code), and rows this list loaded or saved before but no longer holds are deleted.
    /// 0 when the table is missing or the save failed (then nothing changed).
    int MergeDB(CDatabase& database, CString* error);

    /// Reads an int32 count and that many property records.
    static void SkipLoad(CArchive& ar, configuration_t& configuration);

private:
    struct SubjectView {
        long (*subjectID)(const void*);
        long (*subjectCode)(const void*);
        CString (*subjectName)(const void*);
    };
    template <class Subject>
    static const SubjectView& ViewOf() {
        static const SubjectView view{
            [](const void* s) { return long(static_cast<const Subject*>(s)->GetSubjectID()); },
            [](const void* s) { return long(static_cast<const Subject*>(s)->GetSubjectCode()); },
            [](const void* s) {
                return CString(static_cast<const Subject*>(s)->GetSubjectName());
            }};
        return view;
    }
    using RowKey = std::tuple<long, long, long>;  // subject, type, code

    void LogCreated() const;

    void* m_owner;
    const SubjectView* m_view;
    int m_hasChanges = 0;
    /// Rows known to be in the table: loaded or saved by this list.
    std::set<RowKey> m_storedRows;
};

}  // namespace SCHEME
