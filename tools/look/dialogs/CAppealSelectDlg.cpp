// The appeal list's filter on the fixture region, for the window type given.
#include "AppealFrame.h"
#include "CAppealSelectDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealSelectDlg) {
    auto dialog = std::make_unique<CAppealSelectDlg>(nullptr);
    dialog->scheme = &context.Scheme();
    dialog->regionArray = &context.Register();
    dialog->windowType = context.WindowType();
    dialog->selector.SetRegionCode(context.Region().withAreas);
    dialog->selector.SetAppealTypeMask(AppealFrame::WindowTypeMask(context.WindowType()));
    return dialog;
}
