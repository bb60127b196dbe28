#pragma once

// One appeal shown for confirmation; the operator's comment is stored at once, in the appeal's
// current condition. Files attached on the new-appendix page stay in memory until the host
// deletes the dialog; the host may take them over through GetNewAppendixes.
#include "CAppeal.h"
#include "CAppealAppendix.h"
#include "CAppealBaseDlg.h"
#include "QorControlACExport.h"
#include "_smart_array_t.h"

class CKorvaneSettings;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CAppealSubmitDlg : public CAppealBaseDlg {
public:
    enum : UINT {
        IDD = 5034,
        IdAppealIdLabel = 5123,
        IdAppealTypeLabel = 5122,
        IdChangeComment = 29039,
        IdSubmit = 15000,
    };

    explicit CAppealSubmitDlg(QWidget* parent = nullptr);
    ~CAppealSubmitDlg() override;

    void SetAppeal(CAppeal* value) { appeal = value; }
    void SetScheme(SCHEME::CScheme* value) { scheme = value; }
    void SetRegionArray(RBD::CRegionArray* value) { regionArray = value; }
    void SetSettings(CKorvaneSettings* value) { settings = value; }
    void SetWindowType(long value) override;
    void SetConnectionDB(CConnectionDB* value) override;

    /// The appendixes added on the new-appendix page, the dialog's until it is deleted.
    _smart_array_t<CAppealAppendix>& GetNewAppendixes() { return newAppendixes; }

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    void _CreatePages() override;
    BOOL OnInitDialog() override;
    void ChangedElsewhere() override;

    void OnChangeComment();
    /// Confirming has no effect here.
    void OnSubmitAppeal() {}

    CAppeal* appeal = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CKorvaneSettings* settings = nullptr;
    CAppealAppendixArray newAppendixes;
};
