// The commission's row for a fixture appeal on a result: window type 2 with the expert search;
// any other window type asks the decision data of a procedure decision.
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CExpertSelectDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CExpertSelectDlg) {
    const long windowType = context.WindowType() == 2 ? 2 : 1;
    auto dialog = std::make_unique<CExpertSelectDlg>(nullptr, &context.Connection(), windowType, 0);
    CAppeal* appeal = context.Appeal(
        windowType == 2 ? AppealUtils::AppealOnResult : AppealUtils::AppealOnProcedure, 10,
        context.Region().examId);
    if (!appeal)
        return std::unique_ptr<CExpertSelectDlg>();
    if (windowType == 2) {
        dialog->SetAppeal(appeal);
    } else {
        auto* decision = context.Keep(std::make_unique<CAppealDecision>());
        decision->AppealID = appeal->GetAppealID();
        decision->DecisionID = appeal->GetAppealID();
        decision->REGION = appeal->GetREGIONCODE();
        decision->SubjectCode = 1;
        decision->ExamDate = "01.06.2026";
        decision->DisplayText1 = "Смирнова";
        decision->DisplayText2 = "Анна";
        decision->DisplayText3 = "Сергеевна";
        dialog->SetAppealDecision(decision);
    }
    return dialog;
}
