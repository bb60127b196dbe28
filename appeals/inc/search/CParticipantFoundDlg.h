#pragma once

// The choice among the participants a search found: one row a participant, in the array's order.
#include "AppealFrame.h"
#include "CDialog.h"
#include "CParticipant.h"
#include "CParticipantArray.h"
#include "QorControlACExport.h"

class CReportCtrl;

class QOR_CONTROLAC_API CParticipantFoundDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5025,
        IdList = 2028,
    };

    explicit CParticipantFoundDlg(QWidget* parent = nullptr);
    ~CParticipantFoundDlg() override;

    /// The participants found; the caller's, set before DoModal and never changed here.
    CParticipantArray* participants = nullptr;
    /// The one chosen (inside `participants`); null until the dialog ends with IDOK.
    CParticipant* chosen = nullptr;

protected:
    /// Without the participants DoModal shows nothing and returns -1.
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDblclkList();
    void _UpdateItem(long row, const CParticipant* participant);

private:
    CReportCtrl* List() const;
};
