// The changed-task dialog, as the task page opens it for an appeal on a result.
#include "CAppealAddTaskDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealAddTaskDlg) {
    auto dialog = std::make_unique<CAppealAddTaskDlg>();
    dialog->appeal = context.Appeal(1, 11, AppealTest::AppealScheme::LanguageExamID);
    dialog->windowType = context.WindowType();
    return dialog;
}
