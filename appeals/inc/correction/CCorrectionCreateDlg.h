#pragma once

// Prepares a new personal-data correction of one participant of the register: the participant
// is chosen in the school's list or found by the participant search, their register data become
// the old data and the first version of the new data, and "Создать" checks the new data. The
// dialog stores nothing: after IDOK the host stores `correction` (condition 10) and learns from
// the active-correction members whether the participant already had an unfinished correction.
#include <vector>

#include "AppealFrame.h"
#include "CCorrection.h"
#include "CDatabaseParam.h"
#include "CDialog.h"
#include "CDocTypeArray.h"
#include "CGuid.h"
#include "CParticipantArray.h"
#include "QorControlACExport.h"
#include "RbdRegionArray.h"

class CConnectionDB;
class CDbDialect;
class CParticipantFindDlg;
class QComboBox;
namespace SCHEME {
class CScheme;
}  // namespace SCHEME

class QOR_CONTROLAC_API CCorrectionCreateDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5006,
        IdParticipant = 1004,
        IdParticipantLine = 1005,
        IdNewSurname = 1015,
        IdNewName = 1016,
        IdNewSecondName = 1017,
        IdNewDocumentSeries = 1018,
        IdNewDocumentNumber = 1021,
        IdNewSex = 1022,
        IdNewClass = 1023,
        IdNewDocumentType = 1024,
        IdNewBirthDay = 1025,
        IdOldRegion = 2016,
        IdOldArea = 2017,
        IdOldSchool = 2050,
        IdNewSchool = 2051,
        IdNewArea = 2052,
        IdSearch = 5016,
    };

    explicit CCorrectionCreateDlg(QWidget* parent = nullptr);
    ~CCorrectionCreateDlg() override;

    CCorrection correction;
    /// Required.
    SCHEME::CScheme* scheme = nullptr;
    /// Required.
    RBD::CRegionArray* regionArray = nullptr;
    RBD::CDocTypeArray docTypes;
    /// Required; its database serves every load.
    CConnectionDB* connection = nullptr;
    bool hasActiveCorrection = false;
    long activeCorrectionRegion = 0;
    CGuid activeCorrectionId = CString();
    CGuid activeParticipantId = CString();
    CParticipantArray participants;

    /// A statement with the values bound to its `?` markers in order.
    struct Query {
        CString sql;
        std::vector<CDatabaseParam> params;
    };
    /// The participants of one school of the region.
    static Query SchoolParticipantsQuery(long regionCode, const CGuid& schoolId);
    /// The participant of that identifier, in any region, when their school is registered.
    static Query SearchByIdQuery(const CDbDialect& dialect, const CString& participantId);
    /// The participants of the region whose names and document begin with the form's texts; an
    /// empty text adds no condition.
    static Query SearchByNamesQuery(const CDbDialect& dialect, long regionCode,
                                    const CParticipantFindDlg& form);

protected:
    /// Without the scheme, the register or the connection DoModal shows nothing and returns -1.
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSelchangeOldRegion();
    void OnSelchangeOldArea();
    void OnSelchangeOldSchool();
    void OnSelchangeParticipant();
    void OnSelchangeNewArea();
    void OnSelchangeNewSchool();
    void OnSelchangeNewSex();
    void OnSelchangeNewDocumentTypeCode();
    void OnSearch();

    void _CheckParticipant(CDataExchange* pDX, UINT id);
    void _CheckInputData(CDataExchange* pDX, UINT id);

private:
    QComboBox* Combo(UINT id) const;
    /// Shows `participant` in the lists, its region, area and school first; false when one of
    /// them, or the participant in its school's list, is not listed (no other entry is taken).
    bool TakeFound(const CParticipant& participant);
};
