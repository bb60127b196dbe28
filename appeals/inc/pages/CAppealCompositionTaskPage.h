#pragma once

// The result of a final composition (essay) under review: the participant's results of the same
// subject decide whether "Зачёт" or "Незачёт" is marked. The page only shows.
#include "CAppealDataPage.h"
#include "QorControlACExport.h"

class QOR_CONTROLAC_API CAppealCompositionTaskPage : public CAppealDataPage {
public:
    enum : UINT {
        IDD = 15011,
        IdPassed = 1078,
        IdFailed = 1079,
    };

    CAppealCompositionTaskPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                               CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CAppealCompositionTaskPage() override;

    void UpdatePage(const CAppeal* appeal) override;
    /// Non-zero for appeals on a result, rechecks and reviews (types 1, 3, 4, 5).
    int PageActive() override;
    CString PageName() override;
};
