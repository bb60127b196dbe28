#pragma once

// The working list of an appeal station: appeals selected with the selection dialog, checked
// rows, and the actions on them (sheets, registering the printing, protocols, audio, decline,
// opening one appeal).
#include <vector>

#include "AppealFrame.h"
#include "CAppeal.h"
#include "CAppealSelector.h"
#include "CBlockPutter.h"
#include "CLogPutter.h"
#include "CResizeDialog.h"
#include "QorControlACExport.h"

class CConnectionDB;
class CKorvaneSettings;
class CQORClient;
class CReportCtrl;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CAppealMultiInputDlg : public CAppealDialog<CResizeDialog>,
                                               public CStoredChangeFlag {
public:
    enum : UINT {
        IDD = 5033,
        IdList = 2028,
        IdSelect = 1009,
        IdCheckAll = 5081,
        IdClearAll = 5082,
        IdPrintSheets = 5038,
        IdPrintProtocols = 5085,
        IdDecline = 5084,
        IdOpen = 5052,
        IdRegisterPrinting = 1082,
        IdSaveAudio = 1083,
    };
    /// The list's columns.
    enum Column { ColId, ColNumber, ColSchool, ColSurname, ColDocument, ColExam, ColCondition };

    explicit CAppealMultiInputDlg(QWidget* parent = nullptr);
    ~CAppealMultiInputDlg() override;

    void SetWindowType(long value) { windowType = value; }
    long GetWindowType() const { return windowType; }
    void SetScheme(SCHEME::CScheme* value) { scheme = value; }
    void SetRegionArray(RBD::CRegionArray* value) { regionArray = value; }
    void SetConnectionDB(CConnectionDB* value) { connection = value; }
    void SetSettings(CKorvaneSettings* value) { settings = value; }
    void SetClient(CQORClient* value) { client = value; }
    void SetIsModified(int value) { m_isModified = value; }

    /// Three-way order of two appeals by a column: below 0, 0 or above 0.
    static int CompareAppealRows(const CAppeal& first, const CAppeal& second, int column);

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

    /// Runs the selection dialog on `dialogSelector`; its result.
    virtual INT_PTR RunSelect(CAppealSelector& dialogSelector);
    /// Prints the sheets of `printed` through the appeals manager; `states` gets one printing
    /// state per appeal.
    virtual int PrintSheets(CAppealArray& printed, std::vector<long>& states, CString* error);
    /// Saves the recordings of `recorded` into `folder` through the appeals manager; `states`
    /// holds one state per appeal.
    virtual int SaveAudio(CAppealArray& recorded, const CString& folder, std::vector<long>& states,
                          CString* error);
    /// Prints the protocol of `appeal` of `kind` (1 an appeal's, 2 a recheck's).
    virtual int PrintProtocol(CAppeal& appeal, short kind, CString* error);
    /// Declines `appeal` by the committee and moves it to 12, inside the caller's transaction.
    virtual int DeclineAppeal(CAppeal& appeal, CString* error);
    /// Opens the view dialog on `current` among its related appeals; whether it stored a change.
    virtual int RunView(CAppealArray& related, CAppeal& current);
    /// Opens the input dialog on `current`; whether it stored a change.
    virtual int RunInput(CAppeal& current);

    void OnSelect();
    void OnCheckAll();
    void OnClearAll();
    void OnPrintSheets();
    void OnPrintProtocols();
    void OnDecline();
    void OnOpen();
    void OnRegisterPrinting();
    void OnSaveAudio();
    void OnColumnClick(int column);
    /// Places the list and the buttons on the client area.
    void OnSize();
    /// Sizes the buttons to their captions and the dialog's smallest size to the column.
    void FitButtons();

    int _LoadData(CString* error);
    void _UpdateDialog(int show);
    void _UpdateItem(int row, CAppeal* appeal);
    int _ReloadItem(int row, CString* error);

    CReportCtrl* List() const;
    /// The appeals of the checked rows still in the list whose condition passes `accept`.
    template <class Accept>
    CAppealArray Collect(Accept accept) const;
    /// Reloads and initialises one appeal with the window type's mask.
    int Reload(CAppeal& appeal, CString* error) const;
    /// Rebuilds the list and checks again the rows of `checked`.
    void Rebuild(const CAppealArray& checked);
    /// Runs an appeal dialog on `current` with the list's objects; whether it stored a change.
    template <class Dialog>
    int RunOn(Dialog& dialog, CAppeal& current);

    long windowType = 1;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CConnectionDB* connection = nullptr;
    CKorvaneSettings* settings = nullptr;
    CQORClient* client = nullptr;
    CAppealArray appeals;
    CAppealSelector selector;
    CAppealBlocker blocker;
    CAppealLogger logger;
};
