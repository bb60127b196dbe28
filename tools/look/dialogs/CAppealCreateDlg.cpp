// The creation of an appeal, recheck or review on the fixture region, for the window type given.
#include "CAppeal.h"
#include "CAppealCreateDlg.h"
#include "CHumanTest.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealCreateDlg) {
    auto dialog = std::make_unique<CAppealCreateDlg>(nullptr);
    dialog->SetWindowType(context.WindowType());
    dialog->appeal = context.Keep(std::make_unique<CAppeal>());
    dialog->humanTest = context.Keep(std::make_unique<CHumanTest>());
    dialog->scheme = &context.Scheme();
    dialog->regionArray = &context.Register();
    dialog->connection = &context.Connection();
    return dialog;
}
