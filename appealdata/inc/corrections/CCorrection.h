#pragma once

// Personal-data corrections: the old and the new values side by side, the condition, the comment
// dialogue and the attached files. Loading and every database action are the appeal data
// library's.
#include "CBaseSelector.h"
#include "CEnum.h"
#include "CGuid.h"
#include "CObjectAppendix.h"
#include "CObjectIdentity.h"
#include "CParticipant.h"
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;
class CCorrectionAppendixData;
namespace RBD {
class CArea;
class CRegion;
class CRegionArray;
class CSchool;
}  // namespace RBD
namespace SCHEME {
class CScheme;
}  // namespace SCHEME

/// The correction conditions and their texts, one table for the process. (QorAC)
QOR_AC_API const CEnum& CorrectionConditionTexts();

/// One action on a correction: the condition to reach and the comment.
struct QOR_AC_API CORRECTIONRESULT {
    long ConditionCode = 0;
    CString Comment;
};

class QOR_AC_API CCorrection : public _non_copyable_t {
public:
    CCorrection() { ClearData(); }
    ~CCorrection() override {}

    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CGuid GetCorrectionID() const { return m_CorrectionID; }
    void SetCorrectionID(const CGuid& value) { m_CorrectionID = value; }
    CGuid GetParticipantFK() const { return m_ParticipantFK; }
    void SetParticipantFK(const CGuid& value) { m_ParticipantFK = value; }
    CString GetOldSurname() const { return m_OldSurname; }
    void SetOldSurname(const CString& value) { m_OldSurname = value; }
    CString GetOldName() const { return m_OldName; }
    void SetOldName(const CString& value) { m_OldName = value; }
    CString GetOldSecondName() const { return m_OldSecondName; }
    void SetOldSecondName(const CString& value) { m_OldSecondName = value; }
    CString GetOldDocumentSeries() const { return m_OldDocumentSeries; }
    void SetOldDocumentSeries(const CString& value) { m_OldDocumentSeries = value; }
    CString GetOldDocumentNumber() const { return m_OldDocumentNumber; }
    void SetOldDocumentNumber(const CString& value) { m_OldDocumentNumber = value; }
    long GetOldDocumentTypeCode() const { return m_OldDocumentTypeCode; }
    void SetOldDocumentTypeCode(const long& value) { m_OldDocumentTypeCode = value; }
    long GetOldSexCode() const { return m_OldSexCode; }
    void SetOldSexCode(const long& value) { m_OldSexCode = value; }
    CString GetOldClass() const { return m_OldClass; }
    void SetOldClass(const CString& value) { m_OldClass = value; }
    CString GetOldBirthDay() const { return m_OldBirthDay; }
    void SetOldBirthDay(const CString& value) { m_OldBirthDay = value; }
    CGuid GetOldSchoolFK() const { return m_OldSchoolFK; }
    void SetOldSchoolFK(const CGuid& value) { m_OldSchoolFK = value; }
    CString GetNewSurname() const { return m_NewSurname; }
    CString& GetNewSurnameRef() { return m_NewSurname; }
    void SetNewSurname(const CString& value) { m_NewSurname = value; }
    CString GetNewName() const { return m_NewName; }
    CString& GetNewNameRef() { return m_NewName; }
    void SetNewName(const CString& value) { m_NewName = value; }
    CString GetNewSecondName() const { return m_NewSecondName; }
    CString& GetNewSecondNameRef() { return m_NewSecondName; }
    void SetNewSecondName(const CString& value) { m_NewSecondName = value; }
    CString GetNewDocumentSeries() const { return m_NewDocumentSeries; }
    CString& GetNewDocumentSeriesRef() { return m_NewDocumentSeries; }
    void SetNewDocumentSeries(const CString& value) { m_NewDocumentSeries = value; }
    CString GetNewDocumentNumber() const { return m_NewDocumentNumber; }
    CString& GetNewDocumentNumberRef() { return m_NewDocumentNumber; }
    void SetNewDocumentNumber(const CString& value) { m_NewDocumentNumber = value; }
    long GetNewDocumentTypeCode() const { return m_NewDocumentTypeCode; }
    void SetNewDocumentTypeCode(const long& value) { m_NewDocumentTypeCode = value; }
    long GetNewSexCode() const { return m_NewSexCode; }
    void SetNewSexCode(const long& value) { m_NewSexCode = value; }
    CString GetNewClass() const { return m_NewClass; }
    CString& GetNewClassRef() { return m_NewClass; }
    void SetNewClass(const CString& value) { m_NewClass = value; }
    CString GetNewBirthDay() const { return m_NewBirthDay; }
    CString& GetNewBirthDayRef() { return m_NewBirthDay; }
    void SetNewBirthDay(const CString& value) { m_NewBirthDay = value; }
    CGuid GetNewSchoolFK() const { return m_NewSchoolFK; }
    void SetNewSchoolFK(const CGuid& value) { m_NewSchoolFK = value; }
    long GetConditionCode() const { return m_ConditionCode; }
    void SetConditionCode(const long& value) { m_ConditionCode = value; }
    CString GetCorrectionComment() const { return m_CorrectionComment; }
    void SetCorrectionComment(const CString& value) { m_CorrectionComment = value; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    void SetREGION(const RBD::CRegion* value) { m_REGION = value; }
    const CEnum::CItem* GetOldSex() const { return m_OldSex; }
    void SetOldSex(const CEnum::CItem* value) { m_OldSex = value; }
    const RBD::CSchool* GetOldSchool() const { return m_OldSchool; }
    void SetOldSchool(const RBD::CSchool* value) { m_OldSchool = value; }
    const RBD::CArea* GetOldArea() const { return m_OldArea; }
    void SetOldArea(const RBD::CArea* value) { m_OldArea = value; }
    const RBD::CRegion* GetOldRegion() const { return m_OldRegion; }
    void SetOldRegion(const RBD::CRegion* value) { m_OldRegion = value; }
    const CEnum::CItem* GetNewSex() const { return m_NewSex; }
    void SetNewSex(const CEnum::CItem* value) { m_NewSex = value; }
    const RBD::CSchool* GetNewSchool() const { return m_NewSchool; }
    void SetNewSchool(const RBD::CSchool* value) { m_NewSchool = value; }
    const RBD::CArea* GetNewArea() const { return m_NewArea; }
    void SetNewArea(const RBD::CArea* value) { m_NewArea = value; }
    const RBD::CRegion* GetNewRegion() const { return m_NewRegion; }
    void SetNewRegion(const RBD::CRegion* value) { m_NewRegion = value; }
    const CEnum::CItem* GetCondition() const { return m_Condition; }
    void SetCondition(const CEnum::CItem* value) { m_Condition = value; }
    CObjectIdentity GetIdentity() const { return m_Identity; }
    void SetIdentity(const CObjectIdentity& value) { m_Identity = value; }
    _smart_ptr_t<CCorrectionAppendixData> GetAppendixes() const { return m_Appendixes; }
    void SetAppendixes(const _smart_ptr_t<CCorrectionAppendixData>& value) { m_Appendixes = value; }
    _smart_ptr_t<CParticipant> GetParticipant() const { return m_Participant; }
    void SetParticipant(const _smart_ptr_t<CParticipant>& value) { m_Participant = value; }

    int CanInput() const { return m_ConditionCode == 10 ? 1 : 0; }
    int CanCompleteInput() const { return m_ConditionCode == 10 ? 1 : 0; }
    int CanDelete() const { return m_ConditionCode == 10 || m_ConditionCode == 12 ? 1 : 0; }
    int CanProcess() const { return m_ConditionCode == 10 || m_ConditionCode == 12 ? 1 : 0; }

    /// Values back to empty, condition 0, pointers to null, a new empty appendix list. (QorAC)
    void ClearData();
    /// Stores the requested condition and comment in the caller's transaction. (QorAC)
    int DoAction(const CORRECTIONRESULT& result, CDatabase& database, CString* error);

    /// Reads the correction's columns of ac_Corrections from `column` on (REGION, CorrectionID,
    /// ParticipantFK, the old and the new values, CorrectionCondition, CorrectionComment,
    /// ObjectType) and advances `column` past them; `flag` is set when the row holds none.
    /// (QorAC)
    int LoadCorrection(long& column, CRecordset& rs, int& flag, CString* error);
    /// Reads the stored correction with the identifier it holds, and its appendices without
    /// their content; a correction that is not stored fails. (QorAC)
    int ReloadCorrection(CDatabase& database, CString* error);
    /// Points the correction at its region, old and new schools, areas, regions and sex items,
    /// its condition item and its participant, and its appendices at it. (QorAC)
    int InitCorrection(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                       CString* error);

private:
    long m_REGIONCODE = 0;
    CGuid m_CorrectionID = CString();
    CGuid m_ParticipantFK = CString();
    CString m_OldSurname;
    CString m_OldName;
    CString m_OldSecondName;
    CString m_OldDocumentSeries;
    CString m_OldDocumentNumber;
    long m_OldDocumentTypeCode = 0;
    long m_OldSexCode = 0;
    CString m_OldClass;
    CString m_OldBirthDay;
    CGuid m_OldSchoolFK = CString();
    CString m_NewSurname;
    CString m_NewName;
    CString m_NewSecondName;
    CString m_NewDocumentSeries;
    CString m_NewDocumentNumber;
    long m_NewDocumentTypeCode = 0;
    long m_NewSexCode = 0;
    CString m_NewClass;
    CString m_NewBirthDay;
    CGuid m_NewSchoolFK = CString();
    long m_ConditionCode = 0;
    CString m_CorrectionComment;
    const RBD::CRegion* m_REGION = nullptr;
    const CEnum::CItem* m_OldSex = nullptr;
    const RBD::CSchool* m_OldSchool = nullptr;
    const RBD::CArea* m_OldArea = nullptr;
    const RBD::CRegion* m_OldRegion = nullptr;
    const CEnum::CItem* m_NewSex = nullptr;
    const RBD::CSchool* m_NewSchool = nullptr;
    const RBD::CArea* m_NewArea = nullptr;
    const RBD::CRegion* m_NewRegion = nullptr;
    const CEnum::CItem* m_Condition = nullptr;
    CObjectIdentity m_Identity;
    _smart_ptr_t<CCorrectionAppendixData> m_Appendixes;
    _smart_ptr_t<CParticipant> m_Participant;
};

class QOR_AC_API CCorrectionSelector : public CBaseSelector {
public:
    CCorrectionSelector() {
        SetRowLimit(50);
        ClearData();
    }
    CCorrectionSelector(const CCorrectionSelector& other) = default;
    CCorrectionSelector& operator=(const CCorrectionSelector& other) = default;

    /// Every filter value back to none. (QorAC)
    void ClearData() override;

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    long& GetRefRegionCode() { return m_RegionCode; }
    long GetAreaCode() const { return m_AreaCode; }
    void SetAreaCode(const long& value) { m_AreaCode = value; }
    long& GetRefAreaCode() { return m_AreaCode; }
    long GetSchoolCode() const { return m_SchoolCode; }
    void SetSchoolCode(const long& value) { m_SchoolCode = value; }
    long& GetRefSchoolCode() { return m_SchoolCode; }
    long GetConditionCode() const { return m_ConditionCode; }
    void SetConditionCode(const long& value) { m_ConditionCode = value; }
    long& GetRefConditionCode() { return m_ConditionCode; }
    CString GetSurname() const { return m_Surname; }
    void SetSurname(const CString& value) { m_Surname = value; }
    CString& GetRefSurname() { return m_Surname; }
    CString GetName() const { return m_Name; }
    void SetName(const CString& value) { m_Name = value; }
    CString& GetRefName() { return m_Name; }
    CString GetSecondName() const { return m_SecondName; }
    void SetSecondName(const CString& value) { m_SecondName = value; }
    CString& GetRefSecondName() { return m_SecondName; }
    CString GetDocumentSeries() const { return m_DocumentSeries; }
    void SetDocumentSeries(const CString& value) { m_DocumentSeries = value; }
    CString& GetRefDocumentSeries() { return m_DocumentSeries; }
    CString GetDocumentNumber() const { return m_DocumentNumber; }
    void SetDocumentNumber(const CString& value) { m_DocumentNumber = value; }
    CString& GetRefDocumentNumber() { return m_DocumentNumber; }
    CString GetCorrectionID() const { return m_CorrectionID; }
    void SetCorrectionID(const CString& value) { m_CorrectionID = value; }
    CString& GetRefCorrectionID() { return m_CorrectionID; }

private:
    long m_RegionCode = 0;
    long m_AreaCode = 0;
    long m_SchoolCode = 0;
    long m_ConditionCode = 0;
    CString m_Surname;
    CString m_Name;
    CString m_SecondName;
    CString m_DocumentSeries;
    CString m_DocumentNumber;
    CString m_CorrectionID;
};

/// The plain form of a correction appendix that the attachment dialog fills.
struct QOR_AC_API CORRECTIONAPPENDIX {
    long REGIONCODE = 0;
    CGuid CorrectionAppendixID = CString();
    CGuid CorrectionFK = CString();
    CString FileName;
    CString AppendixComment;
};

/// A file attached to a personal-data correction (table ac_PersonCorrectionAppendixes).
class QOR_AC_API CCorrectionAppendix : public CObjectAppendix {
public:
    CCorrectionAppendix() : m_CorrectionAppendixID(CString()), m_CorrectionFK(CString()) {
        ClearData();
    }
    CCorrectionAppendix(const CCorrectionAppendix& other) = default;
    CCorrectionAppendix& operator=(const CCorrectionAppendix& other) = default;
    ~CCorrectionAppendix() override {}
    /// Takes the plain values; the content and the pointers stay. (QorAC)
    CCorrectionAppendix& operator=(const CORRECTIONAPPENDIX& other);

    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CGuid GetCorrectionAppendixID() const { return m_CorrectionAppendixID; }
    void SetCorrectionAppendixID(const CGuid& value) { m_CorrectionAppendixID = value; }
    CGuid GetCorrectionFK() const { return m_CorrectionFK; }
    void SetCorrectionFK(const CGuid& value) { m_CorrectionFK = value; }
    CString GetFileName() const { return m_FileName; }
    void SetFileName(const CString& value) { m_FileName = value; }
    CString GetAppendixComment() const { return m_AppendixComment; }
    void SetAppendixComment(const CString& value) { m_AppendixComment = value; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CCorrection* GetCorrection() const { return m_Correction; }

    /// Values back to empty, pointers to null, no content. (QorAC)
    void ClearData() override;
    /// Points the appendix at its correction and region. (QorAC)
    int InitPointers(const CCorrection& correction, const SCHEME::CScheme& scheme,
                     const RBD::CRegionArray& regions, CString* error);
    /// Stores the appendix with its content in the caller's transaction, under a new identifier
    /// when it has none; a file name that is not a plain base name is refused. (QorAC)
    int InsertDB(CDatabase& database, CString* error);
    /// Removes the stored appendix; one that is not stored fails. (QorAC)
    int DeleteDB(CDatabase& database, CString* error) const;
    /// Reads the stored content. (QorAC)
    int LoadData(CDatabase& database, CString* error);
    /// Stores the content in the appendix's row, in the caller's transaction; an appendix that is
    /// not stored fails. (QorAC)
    int SaveData(CDatabase& database, CString* error) const;
    /// Writes the content as its file name into `folder`, whole or not at all and readable by
    /// the user only; the path written goes to `path`. (QorAC)
    int SaveData(const CString& folder, CString& path, CString* error) const;

private:
    long m_REGIONCODE = 0;
    CGuid m_CorrectionAppendixID;
    CGuid m_CorrectionFK;
    CString m_FileName;
    CString m_AppendixComment;
    const RBD::CRegion* m_REGION = nullptr;
    const CCorrection* m_Correction = nullptr;
};

class QOR_AC_API CCorrectionAppendixArray : public _smart_array_t<CCorrectionAppendix> {
public:
    /// The appendix with this region and identifier; empty when none. (QorAC)
    _smart_ptr_t<CCorrectionAppendix> GetByID(const long& region, const CGuid& id) const;
};

class QOR_AC_API CCorrectionAppendixData : public CCorrectionAppendixArray {
public:
    explicit CCorrectionAppendixData(const CCorrection& correction) : m_Correction(correction) {
        ClearData();
    }
    /// Shares the appendices of `other`.
    CCorrectionAppendixData(const CCorrectionAppendixData& other)
        : CCorrectionAppendixArray(other), m_Correction(other.m_Correction) {}
    virtual ~CCorrectionAppendixData() {}

    const CCorrection& GetCorrection() const { return m_Correction; }
    /// Lets go of every appendix. (QorAC)
    void ClearData();
    /// Reads the correction's appendices without their content. (QorAC)
    int LoadCorrectionAppendixData(CDatabase& database, CString* error);

private:
    const CCorrection& m_Correction;
};

class QOR_AC_API CCorrectionArray : public _smart_array_t<CCorrection> {};
