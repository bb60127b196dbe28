// The confirmation of a fixture appeal whose data were entered.
#include "AppealUtils.h"
#include "CAppealSubmitDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealSubmitDlg) {
    auto dialog = std::make_unique<CAppealSubmitDlg>(nullptr);
    dialog->SetWindowType(context.WindowType());
    dialog->SetAppeal(context.Appeal(AppealUtils::AppealOnResult, 12));
    dialog->SetScheme(&context.Scheme());
    dialog->SetRegionArray(&context.Register());
    dialog->SetConnectionDB(&context.Connection());
    dialog->SetSettings(&context.Settings());
    return dialog;
}
