/*
 * Holds the commission's decision on an appeal in two forms, plus the experts of the commission.
 * APPEALDECISION is a plain copyable record of the stored values. CAppealDecisionData holds the
 * same values, a reference to the CAppeal it belongs to, pointers to its region and exam, and an
 * expected test identifier. Its calls move a decision through loading from a recordset row,
 * resolving those pointers, and inserting, updating or deleting the row. CAppealExpert records one
 * expert with the decision number and date as text, and CAppealExpertArray loads them for an
 * appeal.
 */
#pragma once

// The commission's decision on an appeal and its plain form, and the experts of the commission.
// Loading, initialising and storing are the appeal data library's.
#include <utility>

#include "CGuid.h"
#include "COleDateTime.h"
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

class CAppeal;
class CDatabase;
class CRecordset;
namespace RBD {
class CRegion;
class CRegionArray;
}  // namespace RBD
namespace SCHEME {
class CExam;
class CScheme;
}  // namespace SCHEME

// The four GUID fields start from an empty CString, and the numeric fields start at 0.
struct QOR_AC_API APPEALDECISION {
    APPEALDECISION()
        : DecisionID(CString()),
          AppealDecisionID(CString()),
          SheetFK_R(CString()),
          ParticipantFK(CString()) {}
    APPEALDECISION(const APPEALDECISION&) = default;
    // Assigns all ten fields one by one, the same set the defaulted copy constructor copies, and
    // skips self-assignment.
    APPEALDECISION& operator=(const APPEALDECISION& other) {
        if (this != &other) {
            DecisionID = other.DecisionID;
            REGIONCODE = other.REGIONCODE;
            AppealDecisionID = other.AppealDecisionID;
            SheetFK_R = other.SheetFK_R;
            ExamID = other.ExamID;
            ParticipantFK = other.ParticipantFK;
            IsDeleted = other.IsDeleted;
            DecisionNumber = other.DecisionNumber;
            DecisionDate = other.DecisionDate;
            Responsible = other.Responsible;
        }
        return *this;
    }

    CGuid DecisionID;
    long REGIONCODE = 0;
    CGuid AppealDecisionID;
    CGuid SheetFK_R;
    long ExamID = 0;
    CGuid ParticipantFK;
    int IsDeleted = 0;
    CString DecisionNumber;
    COleDateTime DecisionDate;
    CString Responsible;
};

// Non-copyable and holding the appeal by reference, an object is bound to one appeal for its whole
// life and must not outlive it.
class QOR_AC_API CAppealDecisionData : public _non_copyable_t {
public:
    // The GUIDs are built from empty text first, then ClearAppealDecisionData brings every other
    // value to its empty state.
    explicit CAppealDecisionData(const CAppeal& appeal)
        : m_DecisionID(CString()),
          m_AppealDecisionID(CString()),
          m_SheetFK_R(CString()),
          m_ParticipantFK(CString()),
          m_Appeal(appeal),
          m_ExpectedTestID(CString()) {
        ClearAppealDecisionData();
    }
    ~CAppealDecisionData() override {}

    CGuid GetDecisionID() const { return m_DecisionID; }
    long GetREGIONCODE() const { return m_REGIONCODE; }
    CGuid GetAppealDecisionID() const { return m_AppealDecisionID; }
    CGuid GetSheetFK_R() const { return m_SheetFK_R; }
    long GetExamID() const { return m_ExamID; }
    CGuid GetParticipantFK() const { return m_ParticipantFK; }
    int GetIsDeleted() const { return m_IsDeleted; }
    void SetIsDeleted(const int& value) { m_IsDeleted = value; }
    CString GetDecisionNumber() const { return m_DecisionNumber; }
    void SetDecisionNumber(const CString& value) { m_DecisionNumber = value; }
    COleDateTime GetDecisionDate() const { return m_DecisionDate; }
    void SetDecisionDate(const COleDateTime& value) { m_DecisionDate = value; }
    CString GetResponsible() const { return m_Responsible; }
    void SetResponsible(const CString& value) { m_Responsible = value; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CAppeal& GetAppeal() const { return m_Appeal; }
    const SCHEME::CExam* GetExam() const { return m_Exam; }
    // APPEALDECISION has no such field, so assigning from the plain form leaves this value as it
    // was.
    CGuid GetExpectedTestID() const { return m_ExpectedTestID; }
    void SetExpectedTestID(const CGuid& value) { m_ExpectedTestID = value; }

    // Sets the four editable values in one call, and `flag` is stored as the deleted marker.
    void SetDecision(CString number, COleDateTime date, CString responsible, int flag) {
        m_DecisionNumber = number;
        m_DecisionDate = date;
        m_Responsible = responsible;
        m_IsDeleted = flag;
    }

    /// Values back to empty, codes and flag 0, pointers null. (QorAC)
    void ClearAppealDecisionData();
    /// Reads the decision's columns of the current row from `column` on. (QorAC)
    int LoadAppealDecisionData(long& column, CRecordset& rs, int& flag, CString* error);
    /// Points the decision at its region and exam. (QorAC)
    int InitAppealDecisionData(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                               CString* error);
    /// Stores, changes or removes the decision row in the caller's transaction. (QorAC)
    int InsertAppealDecisionData(CDatabase& database, CString* error);
    // Insert is non-const while Update and Delete are const, so only Insert may change this
    // object's own values.
    int UpdateAppealDecisionData(CDatabase& database, CString* error) const;
    int DeleteAppealDecisionData(CDatabase& database, CString* error) const;
    /// The identifier of the appeal the decision belongs to. (QorAC)
    CGuid GetAppealID() const;
    /// Takes the stored values of the plain form. (QorAC)
    CAppealDecisionData& operator=(const APPEALDECISION& decision);

private:
    CGuid m_DecisionID;
    long m_REGIONCODE = 0;
    CGuid m_AppealDecisionID;
    CGuid m_SheetFK_R;
    long m_ExamID = 0;
    CGuid m_ParticipantFK;
    int m_IsDeleted = 0;
    CString m_DecisionNumber;
    COleDateTime m_DecisionDate;
    CString m_Responsible;
    // The region and exam pointers are not freed by the empty destructor, and they stay null until
    // something sets them.
    const RBD::CRegion* m_REGION = nullptr;
    // A reference member cannot be reseated, so no assignment, including the one from
    // APPEALDECISION, can move a decision to another appeal.
    const CAppeal& m_Appeal;
    const SCHEME::CExam* m_Exam = nullptr;
    CGuid m_ExpectedTestID;
};

// A copyable and movable value type; it has no setters, so only its friend array fills it.
class QOR_AC_API CAppealExpert {
public:
    CAppealExpert() : m_AppealID(CString()), m_ExpertID(CString()) {}
    CAppealExpert(const CAppealExpert&) = default;
    // Moves only the three CString members, while the region and the two GUIDs are copied.
    CAppealExpert(CAppealExpert&& other) noexcept
        : m_Region(other.m_Region),
          m_AppealID(other.m_AppealID),
          m_ExpertName(std::move(other.m_ExpertName)),
          m_ExpertID(other.m_ExpertID),
          m_DecisionNumber(std::move(other.m_DecisionNumber)),
          m_DecisionDate(std::move(other.m_DecisionDate)) {}
    CAppealExpert& operator=(const CAppealExpert&) = default;
    CAppealExpert& operator=(CAppealExpert&& other) noexcept {
        if (this != &other) {
            m_Region = other.m_Region;
            m_AppealID = other.m_AppealID;
            m_ExpertName = std::move(other.m_ExpertName);
            m_ExpertID = other.m_ExpertID;
            m_DecisionNumber = std::move(other.m_DecisionNumber);
            m_DecisionDate = std::move(other.m_DecisionDate);
        }
        return *this;
    }

    long GetRegion() const { return m_Region; }
    CGuid GetAppealID() const { return m_AppealID; }
    CString GetExpertName() const { return m_ExpertName; }
    CGuid GetExpertID() const { return m_ExpertID; }
    CString GetDecisionNumber() const { return m_DecisionNumber; }
    // The decision date is kept here as text, unlike the COleDateTime in the decision classes.
    CString GetDecisionDate() const { return m_DecisionDate; }

private:
    friend class CAppealExpertArray;

    long m_Region = 0;
    CGuid m_AppealID;
    CString m_ExpertName;
    CGuid m_ExpertID;
    CString m_DecisionNumber;
    CString m_DecisionDate;
};

// Because a copy constructor is declared and no move constructor, building from a temporary
// copies, while assigning from one moves.
class QOR_AC_API CAppealExpertArray : public _smart_array_t<CAppealExpert> {
public:
    CAppealExpertArray() = default;
    CAppealExpertArray(const CAppealExpertArray&) = default;
    CAppealExpertArray& operator=(const CAppealExpertArray&) = default;
    CAppealExpertArray& operator=(CAppealExpertArray&&) = default;

    /// The experts of one appeal (or its decision), by name. The statement is the library's,
    /// the identifier bound. (QorAC)
    int LoadAppealExpertArray(const CGuid& appealId, CDatabase& database, CString* error);
};
