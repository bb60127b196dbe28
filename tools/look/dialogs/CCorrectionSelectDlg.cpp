// The correction list's filter on the fixture region.
#include "CCorrectionSelectDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CCorrectionSelectDlg) {
    auto dialog = std::make_unique<CCorrectionSelectDlg>(nullptr);
    dialog->regionArray = &context.Register();
    dialog->selector.SetRegionCode(context.Region().withAreas);
    return dialog;
}
