#pragma once

// Confirming a correction: further appendices collected in memory for the host, and comments
// added to the thread at once.
#include "CCorrection.h"
#include "CCorrectionBaseDlg.h"
#include "QorControlACExport.h"

namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CCorrectionSubmitDlg : public CCorrectionBaseDlg {
public:
    enum : UINT { IDD = 29009, IdChangeComment = 29039, IdSubmit = 29008 };

    explicit CCorrectionSubmitDlg(QWidget* parent = nullptr);
    ~CCorrectionSubmitDlg() override;

    /// Required, all four.
    CCorrection* correction = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CConnectionDB* connection = nullptr;

    /// The appendices added on the new-appendix page, kept with their content until the dialog
    /// is deleted; the host takes them over from here.
    const CCorrectionAppendixArray& GetNewAppendixes() const { return newAppendixes; }
    CCorrectionAppendixArray newAppendixes;

    void OnChangeComment();
    /// Stores nothing: what confirming does is the host's.
    void OnSubmit() {}

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void _CreatePages() override;
};
