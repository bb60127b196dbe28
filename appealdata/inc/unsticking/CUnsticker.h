#pragma once

// Unstickings: a human test moved from one participant record to another. Only the appeal data
// library fills them.
#include "CGuid.h"
#include "CHumanTest.h"
#include "CParticipant.h"
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;
struct UNSTICKER;
namespace RBD {
class CRegion;
class CRegionArray;
}  // namespace RBD

class QOR_AC_API CUnsticker : public _non_copyable_t {
public:
    CUnsticker()
        : m_UnstickerID(CString()),
          m_HumanTestFK(CString()),
          m_OldParticipantFK(CString()),
          m_NewParticipantFK(CString()) {
        ClearData();
    }
    ~CUnsticker() override {}

    /// Values back to empty, pointers to null. (QorAC)
    void ClearData();
    /// Takes the plain values; the pointers stay. (QorAC)
    CUnsticker& operator=(const UNSTICKER& values);

    /// Reads the unsticking's columns of ac_Unsticks from `column` on (REGION, UnstickID,
    /// HumanTestFK, OldParticipantFK, NewParticipantFK) and advances `column` past them; `flag`
    /// is set when the row holds none. (QorAC)
    int LoadUnsticker(long& column, CRecordset& rs, int& flag, CString* error);
    /// Reads the stored unsticking with the identifier it holds; one that is not stored fails.
    /// (QorAC)
    int ReloadUnsticker(CDatabase& database, CString* error);
    /// Stores the unsticking in the caller's transaction, under a new identifier when it has
    /// none. (QorAC)
    int InsertUnsticker(CDatabase& database, CString* error);
    /// Removes the stored unsticking; one that is not stored fails. (QorAC)
    int DeleteUnsticker(CDatabase& database, CString* error) const;
    /// Points the unsticking at its region. (QorAC)
    int InitUnsticker(const RBD::CRegionArray& regions, CString* error);

    long GetREGIONCODE() const { return m_REGIONCODE; }
    CGuid GetUnstickerID() const { return m_UnstickerID; }
    CGuid GetHumanTestFK() const { return m_HumanTestFK; }
    CGuid GetOldParticipantFK() const { return m_OldParticipantFK; }
    CGuid GetNewParticipantFK() const { return m_NewParticipantFK; }
    _smart_ptr_t<CParticipant> GetParticipant() const { return m_Participant; }
    _smart_ptr_t<CHumanTest> GetHumanTest() const { return m_HumanTest; }
    _smart_ptr_t<CParticipant> GetOldParticipant() const { return m_OldParticipant; }
    _smart_ptr_t<CParticipant> GetNewParticipant() const { return m_NewParticipant; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }

private:
    long m_REGIONCODE = 0;
    CGuid m_UnstickerID;
    CGuid m_HumanTestFK;
    CGuid m_OldParticipantFK;
    CGuid m_NewParticipantFK;
    _smart_ptr_t<CParticipant> m_Participant;
    _smart_ptr_t<CHumanTest> m_HumanTest;
    _smart_ptr_t<CParticipant> m_OldParticipant;
    _smart_ptr_t<CParticipant> m_NewParticipant;
    const RBD::CRegion* m_REGION = nullptr;
};

/// An unsticking as plain values.
struct QOR_AC_API UNSTICKER {
    long REGIONCODE = 0;
    CGuid UnstickerID{CString()};
    CGuid HumanTestFK{CString()};
    CGuid OldParticipantFK{CString()};
    CGuid NewParticipantFK{CString()};
};
