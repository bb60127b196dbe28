// The commission page of a fixture appeal on procedure with one protocol entered, in a plain
// dialog as the appeal input dialog's tab would hold it.
#include <QDialog>
#include <QVBoxLayout>

#include "AppealUtils.h"
#include "CAppeal.h"
#include "CConflictComissionPage.h"
#include "CDatabase.h"
#include "CException.h"
#include "Look.h"

QOR_LOOK_DIALOG(CConflictComissionPage) {
    CAppeal* appeal = context.Appeal(AppealUtils::AppealOnProcedure, 10, context.Region().examId);
    if (!appeal)
        return std::unique_ptr<QDialog>();
    try {
        context.Database().ExecuteSQL(
            "INSERT INTO dbo.ac_AppealExperts (REGION, AppealID, ExpertName, ExpertID,"
            " DecisionNumber, DecisionDate) VALUES (?, CAST(? AS uuid), '',"
            " CAST(? AS uuid), '2-АП/7', '2026-06-05')",
            {CDatabaseParam(appeal->GetREGIONCODE()),
             CDatabaseParam(appeal->GetAppealID().AsText()),
             CDatabaseParam(CGuid(CString()).AsText())});
    } catch (CException* e) {
        e->Delete();  // the page shows the appeal without its protocol
    }
    auto dialog = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(dialog.get());
    auto* page = new CConflictComissionPage(&context.Scheme(), &context.Register(),
                                            &context.Connection(), 0, appeal);
    page->SetWindowType(context.WindowType());
    page->Create(CConflictComissionPage::IDD, dialog.get());
    page->UpdatePage(appeal);
    layout->addWidget(page);
    dialog->resize(620, 220);
    return dialog;
}
