#pragma once

// Paging through a list of corrections, read only, with the condition above each thread.
#include "CCorrection.h"
#include "CCorrectionBaseDlg.h"
#include "QorControlACExport.h"

namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CCorrectionViewDlg : public CCorrectionBaseDlg {
public:
    enum : UINT {
        IDD = 9,
        IdPrev = 1043,
        IdNext = 1044,
        IdIdentifier = 1004,
        IdIdentifierLabel = 1005,
    };

    explicit CCorrectionViewDlg(QWidget* parent = nullptr);
    ~CCorrectionViewDlg() override;

    /// Required (borrowed).
    CCorrectionArray* corrections = nullptr;
    /// The correction shown first; the last one when not listed or not set.
    CCorrection* current = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CConnectionDB* connection = nullptr;
    long index = 0;

    void OnPrev();
    void OnNext();

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    /// An empty list shows "Коррекция была удалена." and ends with IDCANCEL before any window.
    BOOL OnInitDialog() override;
    void _CreatePages() override;
    void _UpdateCorrection(const CCorrection* correction) override;
};
