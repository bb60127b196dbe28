// The decisions manager over the fixture's appeals on procedure: one waiting for its result, one
// with its result present, one declined.
#include "AppealUtils.h"
#include "CManageAppealDecisions.h"
#include "Look.h"

QOR_LOOK_DIALOG(CManageAppealDecisions) {
    namespace Scheme = AppealTest::AppealScheme;
    context.Appeal(AppealUtils::AppealOnProcedure, 0, Scheme::LanguageExamID);
    context.Appeal(AppealUtils::AppealOnProcedure, 10, Scheme::WrittenExamID);
    context.Appeal(AppealUtils::AppealOnProcedure, 101, Scheme::ComputerExamID);
    return std::make_unique<CManageAppealDecisions>(&context.Connection(), &context.Scheme(),
                                                    &context.Register());
}
