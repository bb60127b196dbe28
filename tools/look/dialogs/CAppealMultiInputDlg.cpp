// The appeal list with appeals of the fixture region in conditions 10, 11 and 12. The selection
// it opens with is answered with the fixture region, so the list shows rows without a hand.
#include "AppealFrame.h"
#include "AppealUtils.h"
#include "CAppealMultiInputDlg.h"
#include "Look.h"

namespace {

class LookListDlg : public CAppealMultiInputDlg {
public:
    explicit LookListDlg(long region) : m_region(region) {}

protected:
    INT_PTR RunSelect(CAppealSelector& chosen) override {
        chosen.SetRegionCode(m_region);
        chosen.SetAppealTypeMask(AppealFrame::WindowTypeMask(windowType));
        return IDOK;
    }

private:
    long m_region;
};

}  // namespace

QOR_LOOK_DIALOG(CAppealMultiInputDlg) {
    const long type =
        context.WindowType() == AppealFrame::WindowRecheck  ? AppealUtils::RegionalRecheck
        : context.WindowType() == AppealFrame::WindowReview ? AppealUtils::Composition
                                                            : AppealUtils::AppealOnResult;
    for (long condition : {10L, 11L, 12L})
        context.Appeal(type, condition);
    auto dialog = std::make_unique<LookListDlg>(context.Region().withAreas);
    dialog->SetWindowType(context.WindowType());
    dialog->SetScheme(&context.Scheme());
    dialog->SetRegionArray(&context.Register());
    dialog->SetConnectionDB(&context.Connection());
    dialog->SetSettings(&context.Settings());
    dialog->SetClient(&context.Client());
    return dialog;
}
