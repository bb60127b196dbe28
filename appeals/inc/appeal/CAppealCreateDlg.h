#pragma once

// The start of an appeal, recheck or review: the operator narrows region, area and school down
// to a participant, picks one of the participant's results (or, for an appeal on procedure, an
// exam without a result) and the appeal type. Nothing is stored here: OK completes the host's
// appeal and human test records, and the host stores them. The last choices are kept in the
// profile section "AppealsSettings".
#include <vector>

#include "AppealFrame.h"
#include "CAppeal.h"
#include "CAppealBarcodeData.h"
#include "CDatabaseParam.h"
#include "CDialog.h"
#include "CGuid.h"
#include "CHumanTestArray.h"
#include "CParticipant.h"
#include "CParticipantArray.h"
#include "CString.h"
#include "QorControlACExport.h"
#include "RbdRegionArray.h"

class CConnectionDB;
class CDbDialect;
class QComboBox;
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CAppealCreateDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5008,
        IdRegion = 2015,
        IdArea = 2016,
        IdSchool = 2017,
        IdParticipant = 1004,
        IdTestType = 1007,
        IdTestTypeLabel = 1077,
        IdSource = 1079,
        IdResult = 1006,
        IdResultsOnly = 1076,
        IdSummary = 5078,
        IdAppealType = 1012,
        IdAppealTypeLabel = 15002,
        IdExamPart = 1013,
        IdExamPartLabel = 15003,
        IdSearch = 5016,
    };

    /// The profile section and its keys.
    static const CString AppSection;
    static const CString RegionCode;
    static const CString TestTypeCode;
    static const CString AreaIdentifier;
    static const CString AppealTypeCode;
    static const CString SchoolIdentifier;
    static const CString ParticipantIdentifier;

    /// A statement with its values, bound in marker order.
    struct Statement {
        CString sql;
        std::vector<CDatabaseParam> params;
    };
    /// The participants of a school; with `withResults`, only those with a checked result (of
    /// test type `testType` when it is not negative).
    static Statement MakeSchoolQuery(const CDbDialect& dialect, long region, const CGuid& school,
                                     bool withResults, long testType);
    /// Regions with the areas and schools whose participants have checked results.
    static Statement MakeCachedRegionsQuery(const CDbDialect& dialect, long testType);
    /// Exams of the last `daysAgo` days the participant (when given) took part in, or has no
    /// result of (`registered` 0); of test type `testType` when it is not negative.
    static Statement MakeExamQuery(const CDbDialect& dialect, long daysAgo,
                                   const CParticipant* participant, long region, bool registered,
                                   long testType);
    /// A participant by identifier (any case, with or without braces).
    static Statement MakeSearchByIdQuery(const CDbDialect& dialect, const CString& id);
    /// Participants by region (0: any) and name and document prefixes; empty when nothing was
    /// given to search by.
    static Statement MakeSearchQuery(const CDbDialect& dialect, long region, const CString& surname,
                                     const CString& name, const CString& secondName,
                                     const CString& series, const CString& number);
    /// The region of a participant.
    static Statement MakeRegionQuery(const CDbDialect& dialect, const CGuid& participant);
    /// The open appeals on procedure of an exam.
    static Statement MakeOpenAppealQuery(const CDbDialect& dialect, long region, long examId,
                                         const CGuid& participant);

    explicit CAppealCreateDlg(QWidget* parent = nullptr);
    ~CAppealCreateDlg() override;

    void SetWindowType(long value) { windowType = value; }
    long GetWindowType() const { return windowType; }
    void SetRegionCount(const long& value) { regionCount = value; }

    /// The record the dialog completes (required).
    CAppeal* appeal = nullptr;
    APPEALSHEET sheetAB;
    APPEALSHEET sheetC;
    APPEALSHEET sheetR;
    /// Receives the chosen result's values (required).
    CHumanTest* humanTest = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CConnectionDB* connection = nullptr;

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnSelchangeRegion();
    void OnSelchangeArea();
    void OnSelchangeSchool();
    void OnSelchangeParticipant();
    void OnSelchangeResult();
    void OnSelchangeAppealType();
    void OnSelchangeExamPart();
    void OnSelchangeTestType();
    void OnSelchangeSource();
    void OnResultsOnly();
    void OnSearch();

    void FillHumanTestCombo(CHumanTestArray* array, QComboBox* combo);
    int LoadPreliminaryExams(const CParticipant* participant, CString* error);

    long windowType = 1;
    CHumanTestArray preliminaryExams;
    _smart_ptr_t<CParticipant> ownParticipant;
    int initialised = 0;
    RBD::CRegionArray cachedRegions;
    long regionCode = 0;
    long testTypeCode = -1;
    CGuid areaId = CGuid::GuidEmpty();
    CGuid schoolId = CGuid::GuidEmpty();
    CGuid participantId = CGuid::GuidEmpty();
    long appealTypeCode = 0;
    long daysAgo = 20;
    CParticipantArray participants;
    long regionCount = 1;
    int searchedById = 0;

private:
    QComboBox* Combo(UINT id) const;
    CDbDialect Dialect() const;
    void FillRegions(const RBD::CRegionArray& regions);
    void ClearResults();
    void ClearSummary();
    CHumanTest* SelectedTest() const;
    CParticipant* SelectedParticipant() const;
    long SelectedTestType() const;
    /// The human tests the result list shows now; null for none.
    CHumanTestArray* ResultSource(bool reportFailure);
    void TakeParticipant(const CParticipant& found);
    void CopyTestInto(const CHumanTest& test);
    void WriteChoices();
    bool m_examPartShown = false;
};
