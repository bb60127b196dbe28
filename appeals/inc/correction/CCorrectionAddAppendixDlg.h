#pragma once

// One file and its comment for a correction's new appendix.
#include "AppealFrame.h"
#include "CCorrection.h"
#include "CDialog.h"
#include "QorControlACExport.h"

class QOR_CONTROLAC_API CCorrectionAddAppendixDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 29008,
        IdFilePath = 29040,
        IdBrowse = 2012,
        IdComment = 5097,
    };
    static constexpr int CommentLimit = 2000;

    explicit CCorrectionAddAppendixDlg(QWidget* parent = nullptr);
    ~CCorrectionAddAppendixDlg() override;

    /// The record handed back after IDOK.
    CORRECTIONAPPENDIX appendix;
    /// Required: the correction the file is for.
    CCorrection* correction = nullptr;
    CString filePath;
    CString comment;

    void OnBrowse();

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override {
        return {{"correction", correction}};
    }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void _CheckFilePath(CDataExchange* pDX, CString path);
    void _CheckComment(CDataExchange* pDX, CString text);
};
