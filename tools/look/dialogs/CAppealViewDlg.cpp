// Two fixture appeals to page through, a satisfied one shown first.
#include "AppealUtils.h"
#include "CAppealViewDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealViewDlg) {
    auto dialog = std::make_unique<CAppealViewDlg>(nullptr);
    auto* appeals = context.Keep(std::make_unique<CAppealArray>());
    CAppeal* shown = context.Appeal(AppealUtils::AppealOnResult, 100);
    // The array holds copies, while `shown` stays the context's own record of condition 100.
    appeals->Add(_smart_ptr_t<CAppeal>(new CAppeal(*shown)));
    appeals->Add(
        _smart_ptr_t<CAppeal>(new CAppeal(*context.Appeal(AppealUtils::AppealOnProcedure, 101))));
    dialog->SetWindowType(context.WindowType());
    dialog->SetAppealArray(appeals);
    // The dialog starts on the context's record, not on the array's copy of it.
    dialog->SetAppeal(shown);
    dialog->SetScheme(&context.Scheme());
    dialog->SetRegionArray(&context.Register());
    dialog->SetConnectionDB(&context.Connection());
    dialog->SetSettings(&context.Settings());
    return dialog;
}
