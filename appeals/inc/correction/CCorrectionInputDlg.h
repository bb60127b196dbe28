#pragma once

// Entering a correction's data: appendices added on its page and comments added to its thread,
// each stored at once.
#include "CCorrection.h"
#include "CCorrectionBaseDlg.h"
#include "QorControlACExport.h"

namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CCorrectionInputDlg : public CCorrectionBaseDlg {
public:
    enum : UINT { IDD = 29007, IdChangeComment = 29039 };

    explicit CCorrectionInputDlg(QWidget* parent = nullptr);
    ~CCorrectionInputDlg() override;

    /// Required, all four.
    CCorrection* correction = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CConnectionDB* connection = nullptr;

    void OnChangeComment();

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void _CreatePages() override;
};
