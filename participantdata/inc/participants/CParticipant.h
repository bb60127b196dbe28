#pragma once

// An exam participant of the register with the document, school and class, the register's flag
// texts and the exam results (human tests, shared between copies). Clearing, loading,
// reloading, initialising, the appeal checks, shared copies and the display text are the
// participant data library's.
#include <map>
#include <vector>

#include "CEnum.h"
#include "CGuid.h"
#include "CHumanTestArray.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace RBD {
class CArea;
class CRegion;
class CRegionArray;
class CSchool;
}  // namespace RBD

namespace SCHEME {
class CRegion;
class CScheme;
}  // namespace SCHEME

/// The sex items of participants and of corrections' old and new values, one table for the
/// process. (QorUseLoad)
QOR_USELOAD_API const CEnum& ParticipantSexTexts();

class QOR_USELOAD_API CParticipant {
public:
    CParticipant()
        : m_ParticipantID(CString()), m_SchoolFK(CString()), m_ActiveCorrection(CString()) {
        ClearData();
        m_RegionCor = 0;
        m_ActiveCorrection = CGuid::GuidEmpty();
    }
    CParticipant(const CParticipant&) = default;
    virtual ~CParticipant() {}

    /// The number of stored fields of a participant.
    static long GetFieldsCount() { return 33; }

    CString GetOlkAccapted() const { return m_OlkAccapted; }
    void SetOlkAccapted(const CString& value) { m_OlkAccapted = value; }
    CString GetHasForeignEducation() const { return m_HasForeignEducation; }
    void SetHasForeignEducation(const CString& value) { m_HasForeignEducation = value; }
    CString GetAutonomicSchool() const { return m_AutonomicSchool; }
    void SetAutonomicSchool(const CString& value) { m_AutonomicSchool = value; }
    CString GetHasDisabilities() const { return m_HasDisabilities; }
    void SetHasDisabilities(const CString& value) { m_HasDisabilities = value; }
    CString GetIsRefugee() const { return m_IsRefugee; }
    void SetIsRefugee(const CString& value) { m_IsRefugee = value; }
    CString GetCompositionPassed() const { return m_CompositionPassed; }
    void SetCompositionPassed(const CString& value) { m_CompositionPassed = value; }
    CString GetCompositionFailed() const { return m_CompositionFailed; }
    void SetCompositionFailed(const CString& value) { m_CompositionFailed = value; }
    CString GetIsApproved() const { return m_IsApproved; }
    void SetIsApproved(const CString& value) { m_IsApproved = value; }
    CString GetOrderOfDismission() const { return m_OrderOfDismission; }
    void SetOrderOfDismission(const CString& value) { m_OrderOfDismission = value; }
    CString GetIsFromExUkraine() const { return m_IsFromExUkraine; }
    void SetIsFromExUkraine(const CString& value) { m_IsFromExUkraine = value; }
    CString GetMedalPretender() const { return m_MedalPretender; }
    void SetMedalPretender(const CString& value) { m_MedalPretender = value; }
    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CString GetParticipantCode() const { return m_ParticipantCode; }
    void SetParticipantCode(const CString& value) { m_ParticipantCode = value; }
    CGuid GetParticipantID() const { return m_ParticipantID; }
    void SetParticipantID(const CGuid& value) { m_ParticipantID = value; }
    CString GetSurname() const { return m_Surname; }
    void SetSurname(const CString& value) { m_Surname = value; }
    CString GetName() const { return m_Name; }
    void SetName(const CString& value) { m_Name = value; }
    CString GetSecondName() const { return m_SecondName; }
    void SetSecondName(const CString& value) { m_SecondName = value; }
    CString GetDocumentSeries() const { return m_DocumentSeries; }
    void SetDocumentSeries(const CString& value) { m_DocumentSeries = value; }
    CString GetDocumentNumber() const { return m_DocumentNumber; }
    void SetDocumentNumber(const CString& value) { m_DocumentNumber = value; }
    CString GetDocumentHash() const { return m_DocumentHash; }
    void SetDocumentHash(const CString& value) { m_DocumentHash = value; }
    long GetDocumentTypeCode() const { return m_DocumentTypeCode; }
    void SetDocumentTypeCode(const long& value) { m_DocumentTypeCode = value; }
    int GetParticipantSexCode() const { return m_ParticipantSexCode; }
    void SetParticipantSexCode(const int& value) { m_ParticipantSexCode = value; }
    CString GetClass() const { return m_Class; }
    void SetClass(const CString& value) { m_Class = value; }
    CString GetBirthDay() const { return m_BirthDay; }
    void SetBirthDay(const CString& value) { m_BirthDay = value; }
    long GetDeleteType() const { return m_DeleteType; }
    void SetDeleteType(const long& value) { m_DeleteType = value; }
    long GetGraduateCategoryCode() const { return m_GraduateCategoryCode; }
    void SetGraduateCategoryCode(const long& value) { m_GraduateCategoryCode = value; }
    CGuid GetSchoolFK() const { return m_SchoolFK; }
    void SetSchoolFK(const CGuid& value) { m_SchoolFK = value; }
    CString GetSnils() const { return m_Snils; }
    void SetSnils(const CString& value) { m_Snils = value; }
    CString GetSchoolNumber() const { return m_SchoolNumber; }
    void SetSchoolNumber(const CString& value) { m_SchoolNumber = value; }
    CString GetPhoneNumber() const { return m_PhoneNumber; }
    void SetPhoneNumber(const CString& value) { m_PhoneNumber = value; }
    CString GetSchoolOutCode() const { return m_SchoolOutCode; }
    void SetSchoolOutCode(const CString& value) { m_SchoolOutCode = value; }
    long GetREGIONCODEFinish() const { return m_REGIONCODEFinish; }
    void SetREGIONCODEFinish(const long& value) { m_REGIONCODEFinish = value; }
    _smart_ptr_t<CHumanTestArray> GetHumanTests() const { return m_HumanTests; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    void SetREGION(const RBD::CRegion* value) { m_REGION = value; }
    const RBD::CSchool* GetSchool() const { return m_School; }
    void SetSchool(const RBD::CSchool* value) { m_School = value; }
    const RBD::CArea* GetArea() const { return m_Area; }
    void SetArea(const RBD::CArea* value) { m_Area = value; }
    const RBD::CRegion* GetRegion() const { return m_Region; }
    /// InitParticipant takes the school's region, else the register's; this sets one directly.
    void SetRegion(const RBD::CRegion* value) { m_Region = value; }
    const SCHEME::CRegion* GetRegionFinish() const { return m_RegionFinish; }
    const CEnum::CItem* GetParticipantSex() const { return m_ParticipantSex; }
    const CEnum::CItem* GetGraduateCategory() const { return m_GraduateCategory; }
    void SetGraduateCategory(const CEnum::CItem* value) { m_GraduateCategory = value; }
    int GetSkipIsDeleted() const { return m_SkipIsDeleted; }
    void SetSkipIsDeleted(const int& value) { m_SkipIsDeleted = value; }
    int GetPropertyMedal() const { return m_PropertyMedal; }
    void SetPropertyMedal(const int& value) { m_PropertyMedal = value; }
    std::map<long, long>& GetProperties() { return m_Properties; }
    void InsertProperty(long code, long value) { m_Properties[code] = value; }
    long GetRegionCor() const { return m_RegionCor; }
    void SetRegionCor(const long& value) { m_RegionCor = value; }
    CGuid GetActiveCorrection() const { return m_ActiveCorrection; }
    void SetActiveCorrection(const CGuid& value) { m_ActiveCorrection = value; }
    CString& GetSurnameRef() { return m_Surname; }
    CString& GetNameRef() { return m_Name; }
    CString& GetSecondNameRef() { return m_SecondName; }
    CString& GetDocumentSeriesRef() { return m_DocumentSeries; }
    CString& GetDocumentNumberRef() { return m_DocumentNumber; }
    CString& GetClassRef() { return m_Class; }

    /// Every stored field back to its empty state, the pointers to null; the human tests, the
    /// properties and the correction stay. (QorUseLoad)
    void ClearData();
    /// Reads the participant's columns of the current row from `column` on; `flag` set when its
    /// key is NULL. `check` compares the column names first. (QorUseLoad)
    int LoadParticipant(long& column, CRecordset& rs, int& flag, CString* error, int check);
    /// Reads the participant again with its human tests, their answers and marks. (QorUseLoad)
    int ReloadParticipant(CDatabase& database, CString* error);
    /// ReloadParticipant for several participants with one statement per table; one person
    /// listed twice is read again for the second record, which gets its own human tests. On
    /// failure the records read before it keep their new values. (QorUseLoad)
    static int ReloadParticipants(const std::vector<CParticipant*>& participants,
                                  CDatabase& database, CString* error);
    /// Points the participant and its human tests at the register and the scheme. (QorUseLoad)
    int InitParticipant(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                        CString* error);
    /// `found` non-zero when one of the participant's human tests has an unfinished appeal
    /// (condition below 100). (QorUseLoad)
    int HasAppeals(CDatabase& database, int flag, int& found, CString* error) const;
    /// `found` non-zero when the participant has an unfinished personal-data correction.
    /// (QorUseLoad)
    int HasCorrections(CDatabase& database, int flag, int& found, CString* error) const;
    /// "surname name patronymic (series number)", empty parts left out. (QorUseLoad)
    CString ToString() const;
    /// A new shared copy of `source`. (QorUseLoad)
    static _smart_ptr_t<CParticipant> Create(const CParticipant& source);

private:
    friend class CParticipantArray;
    // A reload takes every value of a fresh record at once; callers copy with Create.
    CParticipant& operator=(const CParticipant&) = default;
    /// ReloadParticipants for participants that are all different people.
    static int ReloadDistinct(const std::vector<CParticipant*>& participants, CDatabase& database,
                              CString* error);

    CString m_OlkAccapted;
    CString m_HasForeignEducation;
    CString m_AutonomicSchool;
    CString m_HasDisabilities;
    CString m_IsRefugee;
    CString m_CompositionPassed;
    CString m_CompositionFailed;
    CString m_IsApproved;
    CString m_OrderOfDismission;
    CString m_IsFromExUkraine;
    CString m_MedalPretender;
    long m_REGIONCODE = 0;
    CString m_ParticipantCode;
    CGuid m_ParticipantID;
    CString m_Surname;
    CString m_Name;
    CString m_SecondName;
    CString m_DocumentSeries;
    CString m_DocumentNumber;
    CString m_DocumentHash;
    long m_DocumentTypeCode = 0;
    int m_ParticipantSexCode = 0;
    CString m_Class;
    CString m_BirthDay;
    long m_DeleteType = 0;
    long m_GraduateCategoryCode = 0;
    CGuid m_SchoolFK;
    CString m_Snils;
    CString m_SchoolNumber;
    CString m_PhoneNumber;
    CString m_SchoolOutCode;
    long m_REGIONCODEFinish = 0;
    _smart_ptr_t<CHumanTestArray> m_HumanTests;
    const RBD::CRegion* m_REGION = nullptr;
    const RBD::CSchool* m_School = nullptr;
    const RBD::CArea* m_Area = nullptr;
    const RBD::CRegion* m_Region = nullptr;
    const SCHEME::CRegion* m_RegionFinish = nullptr;
    const CEnum::CItem* m_ParticipantSex = nullptr;
    const CEnum::CItem* m_GraduateCategory = nullptr;
    int m_SkipIsDeleted = 0;
    int m_PropertyMedal = 0;
    std::map<long, long> m_Properties;
    long m_RegionCor = 0;
    CGuid m_ActiveCorrection;
};
