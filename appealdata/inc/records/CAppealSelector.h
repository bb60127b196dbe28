/*
 * Holds the filter of an appeal list: region, area, school, subject, exam date, condition,
 * criterion, person and document texts, appeal-type mask, window type and appeal identifiers. Each
 * field gets a getter and setter from one local macro. Eight fields also return a mutable
 * reference, so a caller can edit them in place.
 */
#pragma once

// The filter of an appeal list. Its construction, clearing and assignment are the appeal data
// library's.
#include "CBaseSelector.h"
#include "CString.h"
#include "QorACExport.h"

// ClearData overrides the base version, so clearing through a CBaseSelector reaches these fields.
class QOR_AC_API CAppealSelector : public CBaseSelector {
public:
    /// Every filter open. (QorAC)
    CAppealSelector();
    // Copy construction is defaulted, while copy assignment is defined by the library, so the two
    // paths need not give the same result.
    CAppealSelector(const CAppealSelector& other) = default;
    /// (QorAC)
    CAppealSelector& operator=(const CAppealSelector& other);
    ~CAppealSelector() override {}

    /// Codes 0 and texts empty: every appeal. (QorAC)
    void ClearData() override;

// The getter returns a copy and the setter takes a const reference, and the macro is undefined
// right after use so its name stays inside the class.
#define QOR_SELECTOR_FIELD(type, name)  \
    type Get##name() const {            \
        return m_##name;                \
    }                                   \
    void Set##name(const type& value) { \
        m_##name = value;               \
    }
    QOR_SELECTOR_FIELD(long, RegionCode)
    QOR_SELECTOR_FIELD(long, AreaCode)
    QOR_SELECTOR_FIELD(long, SchoolCode)
    QOR_SELECTOR_FIELD(long, SubjectCode)
    QOR_SELECTOR_FIELD(CString, ExamDate)
    QOR_SELECTOR_FIELD(long, ConditionCode)
    QOR_SELECTOR_FIELD(long, CriterionCode)
    QOR_SELECTOR_FIELD(CString, Surname)
    QOR_SELECTOR_FIELD(CString, Name)
    QOR_SELECTOR_FIELD(CString, SecondName)
    QOR_SELECTOR_FIELD(CString, DocumentSeries)
    QOR_SELECTOR_FIELD(CString, DocumentNumber)
    QOR_SELECTOR_FIELD(long, AppealTypeMask)
    QOR_SELECTOR_FIELD(long, WindowType)
    QOR_SELECTOR_FIELD(CString, AppealID)
    QOR_SELECTOR_FIELD(CString, AppealIDList)
#undef QOR_SELECTOR_FIELD

    long& GetRefRegionCode() {
        // The reference getters skip the setter and stay valid only while the selector lives, and
        // the list includes only some of the fields.
        return m_RegionCode;
    }
    CString& GetRefSurname() {
        return m_Surname;
    }
    CString& GetRefName() {
        return m_Name;
    }
    CString& GetRefSecondName() {
        return m_SecondName;
    }
    CString& GetRefDocumentSeries() {
        return m_DocumentSeries;
    }
    CString& GetRefDocumentNumber() {
        return m_DocumentNumber;
    }
    CString& GetRefAppealID() {
        return m_AppealID;
    }
    CString& GetRefAppealIDList() {
        return m_AppealIDList;
    }

private:
    long m_RegionCode = 0;
    long m_AreaCode = 0;
    long m_SchoolCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_ConditionCode = 0;
    long m_CriterionCode = 0;
    CString m_Surname;
    CString m_Name;
    CString m_SecondName;
    CString m_DocumentSeries;
    CString m_DocumentNumber;
    long m_AppealTypeMask = 0;
    long m_WindowType = 0;
    // Both appeal identifier filters are plain text, not CGuid.
    CString m_AppealID;
    CString m_AppealIDList;
};
