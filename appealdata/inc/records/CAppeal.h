#pragma once

// An appeal against one exam result with everything the appeal dialogs show about it: the
// participant and human test, changed tasks and marks, variant change, printed sheets, the
// commission's decision and attached files; the action request a decision dialog hands over,
// the condition and type tables, and the appeal list. Loading, initialising, actions and checks
// are the appeal data library's.
#include <vector>

#include "CAppealAppendix.h"
#include "CAppealBarcodeData.h"
#include "CAppealChanges.h"
#include "CAppealDecisionData.h"
#include "CAppealTask.h"
#include "CAppealVariantData.h"
#include "CEnum.h"
#include "CGuid.h"
#include "CHumanTest.h"
#include "CObjectIdentity.h"
#include "COleDateTime.h"
#include "CParticipant.h"
#include "CString.h"
#include "QorACExport.h"
#include "_smart_array_t.h"
#include "_smart_ptr_t.h"

class CAppealSelector;
class CDatabase;
class CRecordset;

/// The appeal condition texts, one table for the process.
QOR_AC_API const CEnum& AppealConditionTexts();
/// The recheck condition texts, one table for the process. (QorAC)
QOR_AC_API const CEnum& RecheckingConditionTexts();
/// The appeal type texts, one table for the process. (QorAC)
QOR_AC_API const CEnum& AppealTypeTexts();

/// Whether a comment is a chat text broken off: "<chat>" without "</chat>".
inline bool IsDamagedAppealComment(const CString& comment) {
    return !comment.IsEmpty() && comment.Find("<chat>") >= 0 && comment.Find("</chat>") < 0;
}

/// The request of one action on an appeal.
struct QOR_AC_API APPEALRESULT {
    APPEALRESULT() = default;
    APPEALRESULT(const APPEALRESULT&) = default;
    APPEALRESULT(APPEALRESULT&&) = default;
    APPEALRESULT& operator=(const APPEALRESULT&) = default;
    APPEALRESULT& operator=(APPEALRESULT&&) = default;

    /// Stores the comment; a broken chat text throws CNotSupportedException. (QorAC)
    void SetAppealCommentStruct(const CString& comment);

    /// 11 (sheets printed), 12 (data entered), 100 (satisfy), 101 (decline), or the current
    /// condition when only the comment changes.
    int ResultCode = 0;
    CString Comment;
    long WindowType = 1;
};

class QOR_AC_API CAppeal {
public:
    CAppeal()
        : m_AppealID(CString()),
          m_HumanTestFK(CString()),
          m_HumanTestOld(CString()),
          m_SessionID(CString()) {
        ClearData();
    }
    /// Shares the participant, human test and sub-records with `other`.
    CAppeal(const CAppeal& other)
        : m_PreviousAppeals(other.m_PreviousAppeals),
          m_PreviousRechecks(other.m_PreviousRechecks),
          m_REGIONCODE(other.m_REGIONCODE),
          m_AppealID(other.m_AppealID),
          m_HumanTestFK(other.m_HumanTestFK),
          m_AppealTypeCode(other.m_AppealTypeCode),
          m_DeclinedByCommittee(other.m_DeclinedByCommittee),
          m_ConditionCode(other.m_ConditionCode),
          m_WorkStaionCode(other.m_WorkStaionCode),
          m_AppealComment(other.m_AppealComment),
          m_Blocked(other.m_Blocked),
          m_BlockedText(other.m_BlockedText),
          m_Identity(other.m_Identity),
          m_Barcodes(other.m_Barcodes),
          m_Decision(other.m_Decision),
          m_Variant(other.m_Variant),
          m_Tasks(other.m_Tasks),
          m_Appendixes(other.m_Appendixes),
          m_Participant(other.m_Participant),
          m_HumanTest(other.m_HumanTest),
          m_REGION(other.m_REGION),
          m_AppealType(other.m_AppealType),
          m_Condition(other.m_Condition),
          m_Changes(other.m_Changes),
          m_HumanTestOld(other.m_HumanTestOld),
          m_SessionID(other.m_SessionID),
          m_CreateDate(other.m_CreateDate),
          m_InProcess(other.m_InProcess),
          m_UpdateDate(other.m_UpdateDate) {}
    virtual ~CAppeal() {}
    CAppeal& operator=(const CAppeal&) = delete;

    long GetPreviousAppeals() const { return m_PreviousAppeals; }
    long GetPreviousRechecks() const { return m_PreviousRechecks; }
    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CGuid GetAppealID() const { return m_AppealID; }
    void SetAppealID(const CGuid& value) { m_AppealID = value; }
    CGuid GetHumanTestFK() const { return m_HumanTestFK; }
    void SetHumanTestFK(const CGuid& value) { m_HumanTestFK = value; }
    long GetAppealTypeCode() const { return m_AppealTypeCode; }
    void SetAppealTypeCode(const long& value) { m_AppealTypeCode = value; }
    int GetDeclinedByCommittee() const { return m_DeclinedByCommittee; }
    void SetDeclinedByCommittee(const int& value) { m_DeclinedByCommittee = value; }
    long GetConditionCode() const { return m_ConditionCode; }
    void SetConditionCode(const long& value) { m_ConditionCode = value; }
    long GetWorkStaionCode() const { return m_WorkStaionCode; }
    void SetWorkStaionCode(const long& value) { m_WorkStaionCode = value; }
    const int& Blocked() const { return m_Blocked; }
    const CString& GetBlocked() const { return m_BlockedText; }
    CObjectIdentity GetIdentity() const { return m_Identity; }
    void SetIdentity(const CObjectIdentity& value) { m_Identity = value; }
    _smart_ptr_t<CAppealBarcodeData> GetBarcodes() const { return m_Barcodes; }
    _smart_ptr_t<CAppealDecisionData> GetDecision() const { return m_Decision; }
    _smart_ptr_t<CAppealVariantData> GetVariant() const { return m_Variant; }
    _smart_ptr_t<CAppealTaskData> GetTasks() const { return m_Tasks; }
    _smart_ptr_t<CAppealAppendixData> GetAppendixes() const { return m_Appendixes; }
    _smart_ptr_t<CParticipant> GetParticipant() const { return m_Participant; }
    void SetParticipant(const _smart_ptr_t<CParticipant>& value) { m_Participant = value; }
    _smart_ptr_t<CHumanTest> GetHumanTest() const { return m_HumanTest; }
    /// InitAppeal picks the human test from the participant's; this sets one held elsewhere.
    void SetHumanTest(const _smart_ptr_t<CHumanTest>& value) { m_HumanTest = value; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CEnum::CItem* GetAppealType() const { return m_AppealType; }
    const CEnum::CItem* GetCondition() const { return m_Condition; }
    _smart_ptr_t<CAppealChanges> GetChanges() const { return m_Changes; }
    CGuid GetHumanTestOld() const { return m_HumanTestOld; }
    void SetHumanTestOld(const CGuid& value) { m_HumanTestOld = value; }
    const CGuid& GetSessionID() const { return m_SessionID; }
    void SetSessionID(const CGuid& value) { m_SessionID = value; }
    const COleDateTime& GetCreateDate() const { return m_CreateDate; }
    void SetCreateDate(const COleDateTime& value) { m_CreateDate = value; }
    const COleDateTime& GetInProcess() const { return m_InProcess; }
    void SetInProcess(const COleDateTime& value) { m_InProcess = value; }

    int CanInput() const {
        return m_ConditionCode == 0 || m_ConditionCode == 10 || m_ConditionCode == 11 ? 1 : 0;
    }
    int CanCompleteInput() const { return m_ConditionCode == 11 ? 1 : 0; }
    int CanDelete() const {
        return m_ConditionCode == 0 || m_ConditionCode == 10 || m_ConditionCode == 11 ||
                       m_ConditionCode == 12
                   ? 1
                   : 0;
    }
    int CanProcess() const { return m_ConditionCode == 12 || m_ConditionCode == 20 ? 1 : 0; }

    /// The comment; a broken chat text throws std::runtime_error.
    CString GetAppealComment() const;
    /// Replaces the comment; a broken chat text throws std::runtime_error and keeps the old one.
    void SetAppealComment(const CString& comment);

    /// Every value back to empty, codes 0, register pointers null, fresh empty sub-records,
    /// no participant or human test. (QorAC)
    void ClearData();
    /// Reads the appeal's columns of the current row from `column` on: the appeal (a.*), its
    /// block text ("Blocked", NULL when free), the library's counts of earlier appeals when the
    /// row has them, and the identity (i.*). The decision and the participant follow with their
    /// own loaders. (QorAC)
    int LoadAppeal(long& column, CRecordset& rs, int& flag, CString* error);
    /// Points the appeal and everything it holds at the register, the scheme and the text
    /// tables; `sub` also the sub-records. (QorAC)
    int InitAppeal(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions, CString* error,
                   bool sub = true);
    /// Reads the appeal again with its sub-records when its type lies in `typeMask`. (QorAC)
    int ReloadAppeal(CDatabase& database, long typeMask, CString* error);
    /// Stores the requested condition and comment in the caller's transaction; a change the
    /// conditions do not allow is refused, changing nothing. (QorAC)
    int DoAction(const APPEALRESULT& result, CDatabase& database, CString* error);
    /// Sets or clears the commission's decline flag. (QorAC)
    int DoDecline(const int& flag, CDatabase& database, CString* error);
    /// Whether each changed task exists in the subject and variant and allows its new value.
    /// (QorAC)
    int CheckTasks(CString* error) const;
    /// The statement of the appeal list of a window type, filtered by `filter` (a condition of
    /// code's own, never outside text; a leading "AND" is allowed). Its row chains LoadAppeal,
    /// LoadAppealDecisionData and LoadParticipant. (QorAC)
    static CString GetQuery(const CString& filter, int windowType);

private:
    friend class CAppealArray;
    int LoadDetails(CDatabase& database, CString* error);

    long m_PreviousAppeals = 0;
    long m_PreviousRechecks = 0;
    long m_REGIONCODE = 0;
    CGuid m_AppealID;
    CGuid m_HumanTestFK;
    long m_AppealTypeCode = 0;
    int m_DeclinedByCommittee = 0;
    long m_ConditionCode = 0;
    long m_WorkStaionCode = 0;
    CString m_AppealComment;
    int m_Blocked = 0;
    CString m_BlockedText;
    CObjectIdentity m_Identity;
    _smart_ptr_t<CAppealBarcodeData> m_Barcodes;
    _smart_ptr_t<CAppealDecisionData> m_Decision;
    _smart_ptr_t<CAppealVariantData> m_Variant;
    _smart_ptr_t<CAppealTaskData> m_Tasks;
    _smart_ptr_t<CAppealAppendixData> m_Appendixes;
    _smart_ptr_t<CParticipant> m_Participant;
    _smart_ptr_t<CHumanTest> m_HumanTest;
    const RBD::CRegion* m_REGION = nullptr;
    const CEnum::CItem* m_AppealType = nullptr;
    const CEnum::CItem* m_Condition = nullptr;
    _smart_ptr_t<CAppealChanges> m_Changes;
    CGuid m_HumanTestOld;
    CGuid m_SessionID;
    COleDateTime m_CreateDate;
    COleDateTime m_InProcess;
    /// The row's last change, read with it; not copied.
    COleDateTime m_UpdateDate;
    long m_Reserved = 0;
    CString m_ReservedText;
};

class QOR_AC_API CAppealArray : public _smart_array_t<CAppeal> {
public:
    /// The appeal with this region and identifier; empty when none. (QorAC)
    _smart_ptr_t<CAppeal> GetByID(const long& region, const CGuid& id) const;
    /// The appeals `selector` lets through, by region, then identifier, at most its row limit.
    /// (QorAC)
    int LoadAppealArray(const CAppealSelector& selector, CDatabase& database, CString* error);
    /// The appeals of one human test whose type lies in `typeMask`. (QorAC)
    int LoadAppealArray(const CGuid& humanTestId, long typeMask, CDatabase& database,
                        CString* error);
    /// Initialises every appeal. (QorAC)
    int InitAppealArray(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                        CString* error);
};
