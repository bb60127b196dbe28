#pragma once

// One file and its comment for a new appeal appendix.
#include "AppealFrame.h"
#include "CAppealAppendix.h"
#include "CDialog.h"
#include "CString.h"
#include "QorControlACExport.h"

class CAppeal;

class QOR_CONTROLAC_API CAppealAddAppendixDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 29008,
        IdFile = 29040,
        IdBrowse = 2012,
        IdComment = 5097,
    };
    static constexpr int kCommentLimit = 2000;

    explicit CAppealAddAppendixDlg(QWidget* parent = nullptr);
    ~CAppealAddAppendixDlg() override;

    /// The new appendix: region and appeal from `appeal`, the file's name, the comment.
    CAppealAppendix appendix;
    /// Required; set before DoModal.
    CAppeal* appeal = nullptr;
    CString filePath;
    CString comment;

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnBrowse();
    void _CheckFilePath(CDataExchange* pDX, CString path);
    void _CheckComment(CDataExchange* pDX, CString text);
};
