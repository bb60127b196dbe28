#pragma once

// Writes the one row of the conflict commission for an appeal: the expert chosen from the
// register (or a technical error) for an appeal on a result or a recheck, the decision's number
// and date for an appeal on procedure (window type 2) or for a procedure decision (window
// type 1).
#include <memory>
#include <vector>

#include "AppealFrame.h"
#include "CAppealDecision.h"
#include "CDialog.h"
#include "CGuid.h"
#include "CString.h"
#include "QorControlACExport.h"

class CAppeal;
class CConnectionDB;
class QComboBox;
class QLineEdit;

struct QOR_CONTROLAC_API ExpertInfo {
    CGuid ExpertID{CString()};
    long REGION = 0;
    CString Surname;
    CString Name;
    CString SecondName;
    CString DocumentSeries;
    CString DocumentNumber;
    int InConflictCommission = 0;
    CString ExpertCode;
};

class QOR_CONTROLAC_API CExpertSelectDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 15003,
        IdSurname = 1025,
        IdName = 1026,
        IdSecondName = 1027,
        IdExpertCode = 1028,
        IdSearch = 1029,
        IdSurnameLabel = 1071,
        IdNameLabel = 1072,
        IdSecondNameLabel = 1073,
        IdExpertCodeLabel = 1032,
        IdDecisionNumber = 1033,
        IdDecisionDate = 1034,
        IdExperts = 1035,
        IdHeader = 1036,
        IdKindLabel = 1051,
        IdNumberLabel = 1052,
        IdDateLabel = 1053,
        IdRecordId = 1054,
        IdExpertLabel = 1074,
        IdTechnicalError = 1076,
    };

    CExpertSelectDlg(QWidget* parent, CConnectionDB* connection, long windowType, int readOnly);
    ~CExpertSelectDlg() override;

    void SetAppealDecision(CAppealDecision* value) { decision = value; }
    void SetAppeal(const CAppeal* value) { appeal = value; }

    void EnableExpertWindows(int enable);
    void DisplayWindow();
    void DisplayGEKWindows(int showCommand);
    void DisplayExpertWindows(int showCommand);
    int LoadAssignedExperts(CString* error);
    int LoadAppealDecision(CString* error);

    CConnectionDB* connection;
    CAppealDecision* decision = nullptr;
    std::vector<std::unique_ptr<ExpertInfo>> experts;
    long windowType;
    const CAppeal* appeal = nullptr;
    int readOnly;
    int noExpert = 0;
    int noDecisionData = 0;
    int technicalError = 0;

protected:
    /// Without a connection, or without the record of its window type, nothing is shown (-1).
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    /// A start that failed (its text shown) ends with IDCANCEL without showing the dialog.
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnTechnicalError();
    void OnSelchangeExpert();
    void FillExpertCombo();
    void OnSearchExpert();
    int CheckExpertInfo(const CString& surname, const CString& name, const CString& secondName,
                        const CString& code, CString* error);

private:
    QLineEdit* Edit(UINT id) const;
    QComboBox* Experts() const;
    /// The expert of the combo's selection; null without one.
    const ExpertInfo* SelectedExpert() const;
    /// The refusal of a second row for the appeal.
    CString AlreadyEnteredText() const;
};
