// The base of the appeal tab pages, empty, held as an appeal dialog holds a page; each page
// of its own registers the same way.
#include "AppealUtils.h"
#include "CAppealDataPage.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealDataPage) {
    auto* page =
        new CAppealDataPage(&context.Scheme(), &context.Register(), &context.Connection(), 0);
    page->SetWindowType(context.WindowType());
    return Look::HostPage(page, context.Appeal(AppealUtils::AppealOnResult, 11));
}
