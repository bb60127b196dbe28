// The appeal list with a few appeals of the fixture region; the selection opens first.
#include "AppealUtils.h"
#include "CAppealMultiInputDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealMultiInputDlg) {
    for (long condition : {10L, 11L, 12L})
        context.Appeal(AppealUtils::AppealOnResult, condition);
    auto dialog = std::make_unique<CAppealMultiInputDlg>(nullptr);
    dialog->SetWindowType(context.WindowType());
    dialog->SetScheme(&context.Scheme());
    dialog->SetRegionArray(&context.Register());
    dialog->SetConnectionDB(&context.Connection());
    dialog->SetSettings(&context.Settings());
    dialog->SetClient(&context.Client());
    return dialog;
}
