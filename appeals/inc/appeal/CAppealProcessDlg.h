#pragma once

// The decision on one appeal: the operator reads it, adds a comment and satisfies or declines
// it. Nothing is stored here: the decision code and the new thread are left in `result` for the
// host, which performs the change.
#include "CAppeal.h"
#include "CAppealBaseDlg.h"
#include "QorControlACExport.h"

class CKorvaneSettings;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CAppealProcessDlg : public CAppealBaseDlg {
public:
    enum : UINT {
        IDD = 5035,
        IdAppealIdLabel = 1007,
        IdAppealIdField = 1014,
        IdSatisfy = 5021,
        IdDecline = 5020,
        IdRequestSubmit = 5073,
        IdDetain = 5022,
        IdAbort = 15005,
    };
    enum : int { Satisfy = 100, Decline = 101, Aborted = 3 };

    explicit CAppealProcessDlg(QWidget* parent = nullptr);
    ~CAppealProcessDlg() override;

    void SetConnectionDB(CConnectionDB* value) override;
    void SetWindowType(long value) override;
    void SetSettings(CKorvaneSettings* value) { settings = value; }

    /// The decision the host reads after IDOK.
    APPEALRESULT result;
    CAppeal* appeal = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    void _CreatePages() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSatisfy();
    void OnDecline();
    void OnRequestSubmit() {}
    void OnDetain() {}
    void OnAbort();
    /// The comment check of the exchange, on `text`.
    void _CheckAppealComment(CDataExchange* pDX, CString text);

    CKorvaneSettings* settings = nullptr;

private:
    void Decide(int code);
};
