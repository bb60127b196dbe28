// The decision on a fixture appeal whose data were entered.
#include "AppealUtils.h"
#include "CAppealProcessDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealProcessDlg) {
    auto dialog = std::make_unique<CAppealProcessDlg>(nullptr);
    dialog->SetWindowType(context.WindowType());
    dialog->appeal = context.Appeal(AppealUtils::AppealOnResult, 12);
    dialog->scheme = &context.Scheme();
    dialog->regionArray = &context.Register();
    dialog->SetConnectionDB(&context.Connection());
    dialog->SetSettings(&context.Settings());
    return dialog;
}
