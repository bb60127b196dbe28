#pragma once

// A cancellation at one of its steps: its results (checked ones cancelled in the database), its
// appended files and its comment thread; the input is completed from here. The window type
// chooses the caption and the buttons shown.
#include <memory>
#include <vector>

#include "AppealFrame.h"
#include "CChat.h"
#include "CDialog.h"
#include "CResizeDialog.h"
#include "QorControlACExport.h"

class CCancellation;
class CCancellationAppendix;
class CConnectionDB;
class CReportCtrl;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

enum tagCancellationInputDlgType : int {
    CancellationDebug = -2,
    CancellationUnknown = -1,
    CancellationView = 0,
    CancellationInput = 1,
    CancellationConfirm = 2,
};

inline constexpr UINT IDC_CID_SELECT_ALL = 1001;
inline constexpr UINT IDC_CID_DESELECT_ALL = 1002;

class QOR_CONTROLAC_API CCancellationInputDlg : public CAppealDialog<CResizeDialog> {
public:
    enum : UINT {
        IDD = 15000,
        IdOpen = 3,
        IdAdd = 6,
        IdDelete = 7,
        IdAppendixLabel = 1046,
        IdParticipants = 15022,
        IdComment = 15023,
        IdAppendixes = 15025,
        IdComplete = 15026,
        IdApply = 15027,
        IdDecline = 15030,
        IdRequest = 15031,
        IdSelectAll = 5081,
        IdDeselectAll = 5082,
    };

    explicit CCancellationInputDlg(QWidget* parent = nullptr,
                                   tagCancellationInputDlgType type = CancellationUnknown);
    ~CCancellationInputDlg() override;

    void SetCancellation(CCancellation* value) { cancellation = value; }
    void SetScheme(SCHEME::CScheme* value) { scheme = value; }
    void SetRegions(RBD::CRegionArray* value) { regionArray = value; }
    void SetConnection(CConnectionDB* value) { connection = value; }

    void OnCompleteInputCID();
    void UpdateAppendixItemCID(long row, CCancellationAppendix* appendix);
    /// Fills the participant row from its record: number, participant, names, subject, exam
    /// date, comment and "отменен" once the result is cancelled.
    void UpdateItemCID(long row);
    /// The selection menu of the participant list (window types 2 and -2).
    void OnRButtonDown(const QPoint& point);

    tagCancellationInputDlgType windowType;
    CCancellation* cancellation = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CConnectionDB* connection = nullptr;
    CChat chat;
    CReportCtrl* participantList;
    CReportCtrl* appendixList;

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    /// A start that failed (its text shown) ends with IDCANCEL without showing the dialog.
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void OnSize();

    void OnOpenAppendixCID();
    void OnAddAppendixCID();
    void OnDeleteAppendixCID();
    void OnApplyCID();
    void OnDeclineCID() {}
    void OnSelectAllCID();
    void OnDeselectAllCID();

private:
    /// The participant's texts of a row, read once per row when the dialog starts.
    struct RowTexts {
        CString participantId, name, surname, subject, examDate;
    };
    int LoadRowTexts(CString* error);
    /// Reads the cancellation again, after a commit whose outcome is unknown.
    std::function<int(CString*)> ReloadCancellation();
    std::vector<RowTexts> m_rowTexts;
};

/// The dialog of one file to append, with its comment.
class QOR_CONTROLAC_API CCancellationAddAppendixDlg : public CDialog {
public:
    enum : UINT { IDD = 29008, IdFile = 29040, IdBrowse = 2012, IdComment = 5097 };
    explicit CCancellationAddAppendixDlg(QWidget* parent = nullptr);
    ~CCancellationAddAppendixDlg() override;

    std::unique_ptr<CCancellationAppendix> appendix;
    int flag = 0;
    CString text;
};
