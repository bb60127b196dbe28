#pragma once

// The files attached to one object of the appeals system (appeal, recheck, cancellation,
// correction, personal data, unsticking): shown, added, dropped or marked for deletion in the
// host's list, saved to a folder the operator picks and opened through a private copy. Nothing
// is written to the database here; the host stores the list afterwards.
#include "AppealFrame.h"
#include "CDialog.h"
#include "CEnum.h"
#include "CGuid.h"
#include "CObjectIdentity.h"
#include "CString.h"
#include "DatabaseAction.h"
#include "QorControlACExport.h"

class CAttachments;
class CConnectionDB;
class CReportCtrl;

class QOR_CONTROLAC_API CObjectAppendixDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 29010,
        IdList = 2028,
        IdOpen = 5034,
        IdAddSheets = 5039,
        IdMaterials = 5041,
        IdDelete = 5040,
        IdCrc = 29036,
        IdSave = 29037,
    };
    /// The buttons in the order of DisableButtons' bits (bit 0 "Открыть" to bit 6 "Закрыть").
    static constexpr UINT kButtons[7] = {IdOpen, IdAddSheets, IdMaterials, IdDelete,
                                         IdCrc,  IdSave,      IDOK};
    /// The name the private folder of opened copies is made from, under the temporary folder.
    static const char* const temporary_subfolder;

    CObjectAppendixDlg(CConnectionDB* connection, CGuid& objectId, ObjectType::Codes type,
                       QWidget* parent = nullptr);
    ~CObjectAppendixDlg() override;

    /// The host's list; read from the database for this object when not yet initiated.
    void SetAttachments(CAttachments& list);
    void SetWindowType(long windowType) { this->windowType = windowType; }
    /// Hides the buttons whose bits (the lowest 7) are set, from the next OnInitDialog on.
    void DisableButtons(unsigned long long mask) { hiddenButtons = unsigned(mask & 0x7F); }

    void OnOpenFile();
    void OnAddFile();
    void OnAdditionalFile();
    void OnDeleteFile();
    void OnCrcFile();
    void OnSaveFile();
    void OnOK() override;
    void AddFile();

    CAttachments* attachments = nullptr;
    CReportCtrl* fileList = nullptr;
    long windowType = 1;
    const CEnum::CItem* objectType = nullptr;
    CConnectionDB* connection;
    CGuid objectId;
    unsigned hiddenButtons = 0;

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;

    /// Opens the marked entry through its copy in the private folder; 0 with the error text
    /// (empty when nothing was marked).
    int PreviewFile(CString* error);
    /// Writes entry `index` as its own name into `folder` (the private folder when empty);
    /// `path` gets the file written. The old file stays whole when the write fails.
    int SaveFile(long& index, CString& folder, CString& path, CString* error);
    void UpdateFilesList();
    void UpdateFile(unsigned long& index, CString& name, const void*& data, unsigned long size,
                    Database::ActionType action);
};
