// The input dialog on a printed appeal of the interview, so "Ввод" shows too.
#include "AppealScheme.h"
#include "AppealUtils.h"
#include "CAppealInputDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealInputDlg) {
    auto dialog = std::make_unique<CAppealInputDlg>(nullptr);
    dialog->SetWindowType(context.WindowType());
    dialog->SetAppeal(
        context.Appeal(AppealUtils::AppealOnResult, 11, AppealTest::AppealScheme::InterviewExamID));
    dialog->SetScheme(&context.Scheme());
    dialog->SetRegionArray(&context.Register());
    dialog->SetConnectionDB(&context.Connection());
    dialog->SetSettings(&context.Settings());
    return dialog;
}
