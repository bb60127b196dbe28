// The commission's decision dialog, as the decision page opens it for an appeal on procedure.
#include "CAppealDecisionPage.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealAddDecisionDlg) {
    auto dialog = std::make_unique<CAppealAddDecisionDlg>();
    dialog->appeal = context.Appeal(2, 11, AppealTest::AppealScheme::LanguageExamID);
    return dialog;
}
