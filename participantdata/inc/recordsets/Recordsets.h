#pragma once

// Recordsets over the participant data that host programs open on a connection of their own:
// each binds the columns of one table or view of the participant data library's schema, in the
// order its default statement selects them, and reads the whole row. The constructors, the
// default statements and the bindings are the participant data library's (QorUseLoad); the
// destructors stay here with the classes.
#include "CData.h"
#include "CDatabaseParam.h"
#include "CRecordset.h"
#include "Collections.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "WinTypes.h"

class CDatabase;

namespace Recordsets {

/// An expert of a region's commissions (rbd_Experts).
class QOR_USELOAD_API CRSExpert : public CRecordset {
public:
    explicit CRSExpert(CDatabase* database);
    CRSExpert() : CRSExpert(nullptr) {}
    ~CRSExpert() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    CString m_ExpertID;
    long m_REGION = 0;
    CString m_Surname;
    CString m_Name;
    CString m_SecondName;
    CString m_DocumentSeries;
    CString m_DocumentNumber;
    long m_InConflictCommission = 0;
    long m_ExpertCode = 0;
    long m_IsDeleted = 0;
};

/// The control sum of one scanned image, with its parent image and its place in the document
/// (sheets.CRC).
class QOR_USELOAD_API CRSCRC : public CRecordset {
public:
    explicit CRSCRC(CDatabase* database);
    CRSCRC() : CRSCRC(nullptr) {}
    ~CRSCRC() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    CString m_ImageID;
    CString m_ParentID;
    long m_ImageType = 0;
    CString m_Code;
    CString m_ProjectName;
    CString m_BatchName;
    long m_DocPosition = 0;
    CString m_CRC;
    DBTimeStamp m_Calculated;
    long m_NotActual = 0;
};

/// The control sums of a sheet's images as the scanning batch recorded them: the image, its
/// parent, the batch and the places in both (sheets.CRC).
class QOR_USELOAD_API CRSImagesControlSum : public CRecordset {
public:
    explicit CRSImagesControlSum(CDatabase* database);
    CRSImagesControlSum() : CRSImagesControlSum(nullptr) {}
    ~CRSImagesControlSum() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    CString m_ImageID;
    CString m_ParentID;
    CString m_Code;
    CString m_ProjectName;
    CString m_BatchID;
    CString m_BatchName;
    long m_DocPosition = 0;
    long m_BatchPosition = 0;
    CString m_CRC;
    long m_NotActual = 0;
};

/// A package of forms as its file and header name it (sht_Packages).
class QOR_USELOAD_API CRSPackage : public CRecordset {
public:
    explicit CRSPackage(CDatabase* database);
    CRSPackage() : CRSPackage(nullptr) {}
    ~CRSPackage() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    CString m_PackageID;
    long m_REGION = 0;
    CString m_FileName;
    CString m_ProjectName;
    CString m_PackageName;
    CString m_DepartmentCode;
    long m_PackageType = 0;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    long m_PackageCondition = 0;
    CString m_CRC;
    CString m_ProgramVersion;
    DBTimeStamp m_CreateDate;
    DBTimeStamp m_UpdateDate;
    long m_DeleteType = 0;
};

/// One scanned page of a package: the sheet it holds, its image file and control sum
/// (sht_Sheets_C).
class QOR_USELOAD_API CRSPage : public CRecordset {
public:
    explicit CRSPage(CDatabase* database);
    CRSPage() : CRSPage(nullptr) {}
    ~CRSPage() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    CString m_SheetID;
    long m_REGION = 0;
    CString m_PackageFK;
    CString m_HumanTestFK;
    long m_SheetType = 0;
    CString m_Barcode;
    long m_ImageNumber = 0;
    CString m_FileName;
    CString m_CRC;
    long m_DeleteType = 0;
};

/// A registration sheet as stored (sht_Sheets_C): the exam it belongs to, the station's codes,
/// the person written on it and ten reserves.
class QOR_USELOAD_API CRSSheet_R : public CRecordset {
public:
    explicit CRSSheet_R(CDatabase* database);
    CRSSheet_R() : CRSSheet_R(nullptr) {}
    ~CRSSheet_R() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    CString m_SheetID;
    long m_REGION = 0;
    CString m_PackageFK;
    CString m_HumanTestFK;
    CString m_ParticipantFK;
    long m_SheetType = 0;
    CString m_Barcode;
    CString m_DepartmentCode;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    long m_VariantCode = 0;
    long m_ConditionCode = 0;
    CString m_Info;
    CString m_Reserve[10];
    long m_SchoolCode = 0;
    // Surname, name, second name, document series, number and hash.
    CString m_Identity[6];
    long m_ParticipantSexCode = 0;
    long m_DeleteType = 0;
};

/// A detailed-answer sheet as stored (sht_Sheets_C): the exam it belongs to, its images, the
/// protocols that checked it and ten reserves.
class QOR_USELOAD_API CRSCSheet_C : public CRecordset {
public:
    explicit CRSCSheet_C(CDatabase* database);
    CRSCSheet_C() : CRSCSheet_C(nullptr) {}
    ~CRSCSheet_C() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    CString m_SheetID;
    long m_REGION = 0;
    CString m_PackageFK;
    CString m_HumanTestFK;
    CString m_ParticipantFK;
    long m_SheetType = 0;
    CString m_Barcode;
    CString m_FileName;
    CString m_DepartmentCode;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    long m_VariantCode = 0;
    CString m_Reserve[10];
    long m_SheetCode = 0;
    long m_IsEmpty = 0;
    CString m_ImagePaths;
    CString m_ProtocolCodes;
    long m_DeleteType = 0;
};

/// One row of marks of one expert check of a detailed-answer sheet (sht_ExpertMarks); the twenty
/// marks come as one text, separated by ";".
class QOR_USELOAD_API CRSMark_C : public CRecordset {
public:
    explicit CRSMark_C(CDatabase* database);
    CRSMark_C() : CRSMark_C(nullptr) {}
    ~CRSMark_C() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    CString m_MarksRowID;
    CString m_SheetFK;
    long m_SheetCode = 0;
    CString m_ProtocolFile;
    CString m_ProtocolCode;
    CString m_ProtocolCrc;
    long m_ThirdCheck = 0;
    long m_RowNumber = 0;
    CString m_Marks;
};

/// The final marks of a detailed-answer sheet with its barcode (sht_FinalMarks joined with
/// sht_Sheets_C); the twenty marks come as one text, separated by ";".
class QOR_USELOAD_API CRSFinalMark_C : public CRecordset {
public:
    explicit CRSFinalMark_C(CDatabase* database);
    CRSFinalMark_C() : CRSFinalMark_C(nullptr) {}
    ~CRSFinalMark_C() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    CString m_SheetFK;
    CString m_Barcode;
    CString m_Marks;
};

/// An expert's check protocol: its package, codes, image and times (sht_Protocols).
class QOR_USELOAD_API CRSProtocol : public CRecordset {
public:
    explicit CRSProtocol(CDatabase* database);
    CRSProtocol() : CRSProtocol(nullptr) {}
    ~CRSProtocol() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    CString m_ProtocolID;
    CString m_PackageFK;
    CString m_ProtocolCode;
    long m_ProjectProtocolID = 0;
    long m_ExpertCode = 0;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    long m_ProtocolTypeCode = 0;
    CString m_ImagePath;
    CString m_ImageCrc;
    long m_ExamID = 0;
    CString m_ExamDate;
    long m_DeleteType = 0;
    long m_ProjectBatchID = 0;
    DBTimeStamp m_BeginTime;
    DBTimeStamp m_EndTime;
};

/// A sheet a protocol covers, by barcode, with its alternative assignment and the protocol's
/// codes (sht_ProtocolSheets joined with sht_Protocols).
class QOR_USELOAD_API CRSAlternative : public CRecordset {
public:
    explicit CRSAlternative(CDatabase* database);
    CRSAlternative() : CRSAlternative(nullptr) {}
    ~CRSAlternative() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    CString m_ProtocolFK;
    CString m_Barcode;
    long m_Alt = 0;
    long m_AltValue = 0;
    CString m_PackageFK;
    CString m_ProtocolCode;
    long m_ExpertCode = 0;
    CString m_ImagePath;
    CString m_ImageCrc;
    CString m_ExamDate;
};

/// A check record of two texts and two binary objects. No table of the schema holds checks, so
/// the recordset has no statement of its own: the caller opens it with one that selects the two
/// texts and then the two binaries, in that order.
class QOR_USELOAD_API CRSCheck : public CRecordset {
public:
    explicit CRSCheck(CDatabase* database);
    CRSCheck() : CRSCheck(nullptr) {}
    ~CRSCheck() override {}

    void DoFieldExchange(CFieldExchange* fx) override;

    CString m_Texts[2];
    CLongBinary m_Data[2];
};

}  // namespace Recordsets

/// A human test with its marks on every scale and its test result texts (res_HumanTests joined
/// with res_Marks; a test without marks reads empty marks).
class QOR_USELOAD_API CHumanTestRS : public CRecordset {
public:
    explicit CHumanTestRS(CDatabase* database);
    CHumanTestRS() : CHumanTestRS(nullptr) {}
    ~CHumanTestRS() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    CString m_HumanTestID;
    long m_REGION = 0;
    CString m_ParticipantFK;
    CString m_PackageFK;
    CString m_FileName;
    CString m_DepartmentCode;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    long m_WaveCode = 0;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_AuditoriumCode;
    long m_VariantCode = 0;
    long m_ProcessCondition = 0;
    long m_ReplicationCondition = 0;
    CString m_HumanTestOld;
    long m_ExamID = 0;
    CString m_Reserve[10];
    long m_PrimaryMark = 0;
    long m_Mark100 = 0;
    long m_Mark5 = 0;
    CString m_TestResultA;
    CString m_TestResultB;
    CString m_TestResultC;
    CString m_TestResultD;
};

/// A subtest of an oral or computer part with the answers of its tasks (res_SubTests).
class QOR_USELOAD_API CSubtestRS : public CRecordset {
public:
    explicit CSubtestRS(CDatabase* database);
    CSubtestRS() : CSubtestRS(nullptr) {}
    ~CSubtestRS() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    CString m_SubtestID;
    CString m_HumanTestID;
    CString m_ParticipantFK;
    CString m_PackageFK;
    long m_SubtestType = 0;
    BYTE m_ModuleCode = 0;
    long m_TestTypeCode = 0;
    long m_WaveCode = 0;
    long m_SubjectCode = 0;
    CString m_SubtestName;
    CString m_ExamDate;
    long m_StationCode = 0;
    long m_VariantCode = 0;
    long m_ProcessCondition = 0;
    long m_ReplicationCondition = 0;
    DBTimeStamp m_UpdateDate;
    CByteArray m_Tasks;
    long m_PrimaryMark = 0;
    long m_Mark = 0;
    long m_Minimum = 0;
};

/// A participant as the lists show one (rbd_ParticipantsView): the identity, the school and its
/// area and region, the class, the document type, the answers to the registration questions and
/// the exams the participant is registered for (their global codes, comma-separated, as bytes).
class QOR_USELOAD_API CParticipantViewRS : public CRecordset {
public:
    explicit CParticipantViewRS(CDatabase* database);
    CParticipantViewRS() : CParticipantViewRS(nullptr) {}
    ~CParticipantViewRS() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    CString m_RegionName;
    CString m_ParticipantID;
    CString m_ParticipantCode;
    // Surname, name, second name, document series, number and hash.
    CString m_Identity[6];
    long m_DocumentTypeCode = 0;
    CString m_DocumentTypeName;
    long m_Sex = 0;
    CString m_SchoolClass;
    CString m_BirthDay;
    long m_DeleteType = 0;
    long m_GraduateCategoryCode = 0;
    CString m_Snils;
    CString m_SchoolNumber;
    CString m_PhoneNumber;
    CString m_SchoolOutCode;
    long m_FinishRegion = 0;
    // OlkAccapted, HasForeignEducation, AutonomicSchool, HasDisabilities, IsRefugee,
    // CompositionPassed, CompositionFailed, IsApproved, OrderOfDismission, IsFromExUkraine,
    // MedalPretender.
    CString m_Answers[11];
    long m_PropertyMedal = 0;
    CString m_SchoolID;
    long m_SchoolCode = 0;
    CString m_SchoolName;
    CString m_SchoolShortName;
    CString m_SchoolAddress;
    CString m_SchoolDirector;
    CString m_SchoolPhones;
    CString m_SchoolMails;
    CString m_SchoolINN;
    CString m_SchoolKPP;
    CString m_SchoolOGRN;
    CString m_SchoolOKATO;
    CString m_SchoolOKTMO;
    CString m_SchoolPostIndex;
    CString m_AreaID;
    long m_AreaCode = 0;
    CString m_AreaName;
    CString m_ClassCode;
    CString m_ClassLetter;
    CString m_ClassDescription;
    CByteArray m_Exams;
};

/// The figures of a region for the status bar (rbd_StatusBarView): participants, human tests,
/// packages, sheets and experts not deleted.
class QOR_USELOAD_API CStatusBarRS : public CRecordset {
public:
    explicit CStatusBarRS(CDatabase* database);
    CStatusBarRS() : CStatusBarRS(nullptr) {}
    ~CStatusBarRS() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    long m_Participants = 0;
    long m_HumanTests = 0;
    long m_Packages = 0;
    long m_Sheets = 0;
    long m_Experts = 0;
};

/// The state of an appeal (ac_Appeals): its kind, whether the committee declined it, its
/// condition, the station that works on it and its times.
class QOR_USELOAD_API CAppealRS : public CRecordset {
public:
    explicit CAppealRS(CDatabase* database);
    CAppealRS() : CAppealRS(nullptr) {}
    ~CAppealRS() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    long m_AppealType = 0;
    long m_DeclinedByCommittee = 0;
    long m_AppealCondition = 0;
    long m_WorkStationCode = 0;
    DBTimeStamp m_CreateDate;
    DBTimeStamp m_InProcess;
    DBTimeStamp m_UpdateDate;
};
