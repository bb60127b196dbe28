#pragma once

// Deciding on a correction: satisfied or declined, with the thread and the new message handed
// back in `result`; the host applies it. Nothing is stored here.
#include "CCorrection.h"
#include "CCorrectionBaseDlg.h"
#include "QorControlACExport.h"

namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CCorrectionProcessDlg : public CCorrectionBaseDlg {
public:
    enum : UINT {
        IDD = 5031,
        IdSatisfy = 5021,
        IdDecline = 5020,
        IdRequestSubmit = 5073,
        IdDetain = 5022,
        IdAbort = 1006,
    };
    /// What DoModal gives after "Прервать".
    static constexpr int Aborted = 3;
    static constexpr int CommentLimit = 2048;

    explicit CCorrectionProcessDlg(QWidget* parent = nullptr);
    ~CCorrectionProcessDlg() override;

    /// The decision handed back with IDOK: 100 satisfied or 101 declined, and the thread.
    CORRECTIONRESULT result;
    /// Required, all four.
    CCorrection* correction = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CConnectionDB* connection = nullptr;

    void OnSatisfy();
    void OnDecline();
    void OnAbort();

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void _CreatePages() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void _CheckCorrectionComment(CDataExchange* pDX);
};
