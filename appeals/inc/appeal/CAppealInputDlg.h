#pragma once

// Entering the results of an appeal's review once its sheets are printed: the tab pages, the
// chat, completing the input (11 to 12), the commission's decline flag and, for a final
// interview, the criteria from the interview review dialog.
#include <vector>

#include "CAppealBaseDlg.h"
#include "CAppealTask.h"

class CKorvaneSettings;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CAppealInputDlg : public CAppealBaseDlg {
public:
    enum : UINT {
        IdTypeLabel = 15003,
        IdIdLabel = 15004,
        IdAddCriteria = 29007,
        IdComplete = 29006,
    };
    /// The pages an appeal's input may have, in the order they are created.
    enum class PageKind {
        Barcode,
        Appendix,
        FinalInterviewTask,
        Task,
        Decision,
        ConflictCommission
    };

    explicit CAppealInputDlg(QWidget* parent = nullptr);

    void SetAppeal(CAppeal* value) { appeal = value; }
    void SetScheme(SCHEME::CScheme* value) { scheme = value; }
    void SetRegionArray(RBD::CRegionArray* value) { regionArray = value; }
    void SetSettings(CKorvaneSettings* value) { settings = value; }
    void SetIsSingleInput(int value) { isSingleInput = value; }

    /// The pages for a human test of `testType` and `subject`, an appeal of `appealType`, in
    /// window type `windowType`.
    static std::vector<PageKind> PagePlan(long testType, long subject, long appealType,
                                          long windowType);

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void _CreatePages() override;
    void ChangedElsewhere() override;

    /// Creates one page as a child of the dialog, with its scheme, register, connection and
    /// settings (not read-only); tests put their own pages in here.
    virtual CAppealDataPage* CreatePage(PageKind kind);
    /// Runs the interview review dialog; on IDOK `records` holds its task records.
    virtual INT_PTR RunInterviewReview(std::vector<APPEALTASK>& records);

    void OnCompleteInput();
    void OnDeclined();
    void OnAddCriteria();

    CAppeal* appeal = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CKorvaneSettings* settings = nullptr;
    int isSingleInput = 1;

private:
    /// Stores one review record in its own transaction; a task in memory changes only after
    /// the commit.
    void StoreReviewRecord(const APPEALTASK& record);
    /// The appeal's stored decline flag back on the check box.
    void ResetDeclined();
};
